#include "form_table.h"

#include "legacy_wide.h"
#include "record_kinds.h"
#include "window_layout.h"

namespace kit::travin {
namespace {

using win32::ControlKind;
using win32::FormRect;

constexpr int kFirstId = 100;

FormRect RectOf(const layout::Rect& place) {
  return {place.left, place.top, place.width, place.height};
}

// A label is as large as its caption: about 6 form pixels a character in
// the form's font, one line high.
FormRect LabelRect(const layout::Label& label) {
  return {label.left, label.top, static_cast<int>(std::string_view(label.caption).size()) * 6 + 8,
          13};
}

}  // namespace

FormTable::FormTable() {
  const layout::Window& form = layout::TheWindow();
  font_ = {texts_.emplace_back(LegacyWide(form.font.family)), form.font.point_size};
  const int form_width = form.client_width;
  const int form_height = form.client_height;
  const int tabs_top = form.folder_panel.height;
  const int tabs_height = form_height - tabs_top - form.progress_bar_height;
  // A tab page's own size follows from its tab control; its contents are
  // stretched to it when the form is made (form_window.cpp). These are the
  // page's size at 96 DPI with the system's tab height, near enough.
  const int page_width = form_width - 8;
  const int page_height = tabs_height - 28;

  const int folder_panel = Add(0, ControlKind::kPanel, form.folder_panel.name, "",
                               {0, 0, form_width, form.folder_panel.height});
  Add(folder_panel, ControlKind::kLabel, form.folder.label.name, form.folder.label.caption,
      LabelRect(form.folder.label));
  Add(folder_panel, ControlKind::kEdit, form.folder.name, form.folder.text,
      RectOf(form.folder.place));

  const int tabs =
      Add(0, ControlKind::kTabControl, form.tabs_name, "", {0, tabs_top, form_width, tabs_height});
  const auto add_page = [&](const char* page_name, std::string_view caption,
                            const layout::Panel& panel_layout, int& panel) {
    const int page = Add(tabs, ControlKind::kTabPage, page_name, caption, {});
    // An unnamed panel is announced by its tab's caption (a panel shows no
    // caption of its own).
    const bool named = *panel_layout.name != '\0';
    panel = Add(page, ControlKind::kPanel, panel_layout.name, named ? "" : caption,
                {0, 0, page_width, panel_layout.height});
    return page;
  };
  const auto add_button = [&](int panel, const layout::Button& button) {
    Add(panel, ControlKind::kButton, button.name, button.caption, RectOf(button.place));
  };

  for (const layout::KindTab& tab : form.kind_tabs) {
    const RecordKindInfo& info = InfoOf(tab.kind);
    int panel = 0;
    const int page = add_page(tab.page_name, info.tab_caption, tab.panel, panel);
    if (tab.kind == RecordKind::kCustomers) {
      for (const layout::PickList* list : {&form.where, &form.when}) {
        Add(panel, ControlKind::kLabel, list->label.name, list->label.caption,
            LabelRect(list->label));
        Add(panel, ControlKind::kComboList, list->name, "", RectOf(list->place));
      }
      Add(panel, ControlKind::kLabel, form.term.label.name, form.term.label.caption,
          LabelRect(form.term.label));
      Add(panel, ControlKind::kEdit, form.term.name, form.term.text, RectOf(form.term.place));
    }
    add_button(panel, tab.import);
    add_button(panel, tab.empty);
    if (info.check) add_button(panel, tab.check);
    Add(page, ControlKind::kListView, tab.grid.name, "",
        {0, tab.panel.height, page_width, page_height - tab.panel.height});
  }

  const auto add_text_tab = [&](const layout::TextTab& tab, const layout::Button* first_button,
                                win32::FontDescription font) {
    int panel = 0;
    const int page = add_page(tab.page_name, tab.caption, tab.panel, panel);
    if (first_button != nullptr) add_button(panel, *first_button);
    add_button(panel, tab.print);
    Add(page, ControlKind::kTextArea, tab.area_name, "",
        {0, tab.panel.height, page_width, page_height - tab.panel.height}, font);
  };
  const std::wstring& report_family = texts_.emplace_back(LegacyWide(form.report_font.family));
  add_text_tab(form.report_tab, &form.import_all, {report_family, form.report_font.point_size});
  add_text_tab(form.help_tab, nullptr, {});

  Add(0, ControlKind::kProgressBar, form.progress_bar_name, "",
      {0, form_height - form.progress_bar_height, form_width, form.progress_bar_height});
}

int FormTable::Add(int parent_id, ControlKind kind, std::string_view name, std::string_view caption,
                   FormRect rect, win32::FontDescription font) {
  const int id = kFirstId + static_cast<int>(controls_.size());
  const std::wstring& wide_name = texts_.emplace_back(LegacyWide(name));
  const std::wstring& wide_caption = texts_.emplace_back(LegacyWide(caption));
  controls_.push_back({id, parent_id, kind, wide_name, wide_caption, rect, font});
  return id;
}

int FormTable::IdOf(std::string_view name) const {
  const std::wstring wide = LegacyWide(name);
  for (const win32::ControlDescription& control : controls_)
    if (control.name == wide) return control.id;
  return 0;
}

const FormTable& TheFormTable() {
  static const FormTable table;
  return table;
}

}  // namespace kit::travin
