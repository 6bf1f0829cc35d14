// travin's window (the form "ForOmv") as the native window's control
// descriptions (controls.h), made by the walk of the window's layout
// (window_walk.h): every control, in the order the walk tells them, with a
// control ID of its own. The IDs follow from that order alone, so that
// another program (the tests) finds a control by its object name through
// ControlId. The form's client area is the layout's; the page control
// fills what the folder panel and the progress bar leave, and each page's
// grid or text area what its panel leaves.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "importer/app/window_layout.h"
#include "importer/app/window_walk.h"
#include "importer/win32/controls.h"

namespace kit::travin {

class FormTable final : private WindowBuilder {
 public:
  FormTable();
  FormTable(const FormTable&) = delete;
  FormTable& operator=(const FormTable&) = delete;

  const std::vector<win32::ControlDescription>& controls() const { return controls_; }
  // The layout's font, which every control has unless its description names
  // another (CreateControls).
  win32::FontDescription font() const { return font_; }
  // The control ID of the control of that object name; 0 when there is none.
  int IdOf(std::string_view name) const;

  // The control ID of the control made of a layout's entry; 0 when the walk
  // made none of it.
  int IdOf(const layout::Button& button) const {
    return Made(&button, win32::ControlKind::kButton);
  }
  int IdOf(const layout::Edit& edit) const { return Made(&edit, win32::ControlKind::kEdit); }
  int IdOf(const layout::PickList& list) const {
    return Made(&list, win32::ControlKind::kComboList);
  }
  int IdOf(const layout::Page& page) const { return Made(&page, win32::ControlKind::kTabPage); }
  // A text tab's area.
  int IdOf(const layout::TextTab& tab) const { return Made(&tab, win32::ControlKind::kTextArea); }
  // The font of a text tab's area, in which it is printed too.
  win32::FontDescription FontOf(const layout::TextTab& tab) const;
  // The button of a control ID; nullptr when it is none.
  const layout::Button* ButtonOf(int id) const;

  // A tab page, the panel along its top and the grid or text area under it.
  struct PageControls {
    const layout::Page* page;
    int page_id;
    int panel_id;
    int filler_id;
  };
  // Every tab page, in the page control's order.
  const std::vector<PageControls>& pages() const { return pages_; }
  int page_control_id() const { return page_control_id_; }
  int progress_bar_id() const { return progress_bar_id_; }
  const layout::Page& start_page() const { return *start_page_; }

 private:
  // WindowBuilder.
  void SetUpWindow(const layout::Window& window) override;
  void AddPanel(const layout::Panel& panel, std::string_view accessible_name) override;
  void AddField(const layout::Edit& edit) override;
  void AddPickList(const layout::PickList& list) override;
  void AddButton(const layout::Button& button) override;
  void AddPageControl(const char* name) override;
  void AddPage(const layout::Page& page, std::string_view caption) override;
  void AddGrid(RecordKind kind, const layout::Grid& grid) override;
  void AddTextArea(const layout::TextTab& tab, const layout::Font& font,
                   std::span<const char* const> lines) override;
  void AddProgressBar(const char* name, const char* accessible_name, int height) override;
  void ShowAtStart(const layout::Page& page) override;

  // A control's description, added inside parent_id with the next ID; the
  // texts are copied. Valid until the next one is added.
  win32::ControlDescription& Add(int parent_id, win32::ControlKind kind, std::string_view name,
                                 std::string_view caption, win32::FormRect rect);
  const std::wstring& Keep(std::wstring text) { return texts_.emplace_back(std::move(text)); }
  // The label of an edit or a pick list, on the panel told last.
  void AddLabel(const layout::Label& label);
  // A grid or a text area under the panel of the page told last.
  win32::ControlDescription& AddFiller(win32::ControlKind kind, const char* name,
                                       std::string_view caption);
  int Made(const void* entry, win32::ControlKind kind) const;

  // The texts and items the descriptions point into; a deque keeps them in place.
  std::deque<std::wstring> texts_;
  std::deque<std::vector<std::wstring_view>> items_;
  std::vector<win32::ControlDescription> controls_;
  win32::FontDescription font_;
  // The ID of the control made of each layout's entry, by the entry and
  // the kind of control.
  std::map<std::pair<const void*, win32::ControlKind>, int> made_;
  std::map<int, const layout::Button*> buttons_;
  std::vector<PageControls> pages_;
  int page_control_id_ = 0;
  int progress_bar_id_ = 0;
  const layout::Page* start_page_ = nullptr;

  // Where the walk is: the form's size, the place of the pages, the page and
  // the panel told last.
  int form_width_ = 0;
  int form_height_ = 0;
  int progress_bar_height_ = 0;
  int top_panel_height_ = 0;
  int page_width_ = 0;
  int page_height_ = 0;
  int panel_id_ = 0;
  int panel_height_ = 0;
  std::string_view page_caption_;
};

// The form's table, made once.
const FormTable& TheFormTable();

// The control ID of an object name of the layout ("ButOmvC"); 0 if none.
inline int ControlId(std::string_view name) { return TheFormTable().IdOf(name); }

}  // namespace kit::travin
