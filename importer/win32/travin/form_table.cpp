/*
 * Turns the window's layout into a flat list of control descriptions, before any control exists.
 * The constructor runs WalkWindow, which calls the overrides below; they add their controls
 * through Add and leave behind what later calls read: the form's size, the current panel, the
 * current page and its caption. So the order matters: the window comes before its panels, the top
 * panel before the page control, a page before its panel, and that panel before the grid or text
 * area under it. Afterwards the table is only read, by object name, layout entry or control ID.
 */
#include "importer/win32/travin/form_table.h"

#include "importer/win32/travin/legacy_wide.h"

namespace kit::travin {
namespace {

using win32::ControlDescription;
using win32::ControlKind;
using win32::FormRect;

// IDs rise from here without gaps, so a control's index in controls_ is its ID minus kFirstId,
// which FontOf relies on. It also leaves 0 free to mean the form as a parent and "none" from a
// lookup.
constexpr int kFirstId = 100;

FormRect RectOf(const layout::Rect& place) {
  return {place.left, place.top, place.width, place.height};
}

// A label is as large as its caption: about 6 form pixels a character in
// the form's font, one line high.
FormRect LabelRect(const layout::Label& label) {
  // A caption of 10 characters gives a width of 10 * 6 + 8 = 68.
  return {label.left, label.top, static_cast<int>(std::string_view(label.caption).size()) * 6 + 8,
          13};
}

}  // namespace

// The walk runs in the body because its calls fill the members at once, so these must be
// initialised by then.
FormTable::FormTable() { WalkWindow(*this); }

void FormTable::SetUpWindow(const layout::Window& window) {
  font_ = {Keep(LegacyWide(window.font.family)), window.font.point_size};
  form_width_ = window.client_width;
  form_height_ = window.client_height;
  progress_bar_height_ = window.progress_bar_height;
}

void FormTable::AddPanel(const layout::Panel& panel, std::string_view accessible_name) {
  // The top panel lies in the form, each other one along the top of its page.
  const bool on_page = !pages_.empty();
  const int width = on_page ? page_width_ : form_width_;
  // Parent 0 is the form. The ID kept here becomes the parent of the labels, fields, pick lists
  // and buttons told until the next panel.
  panel_id_ = Add(on_page ? pages_.back().page_id : 0, ControlKind::kPanel, panel.name,
                  accessible_name, {0, 0, width, panel.height})
                  .id;
  panel_height_ = panel.height;
  if (on_page) {
    pages_.back().panel_id = panel_id_;
  } else {
    top_panel_height_ = panel.height;
  }
}

void FormTable::AddLabel(const layout::Label& label) {
  Add(panel_id_, ControlKind::kLabel, label.name, label.caption, LabelRect(label));
}

void FormTable::AddField(const layout::Edit& edit) {
  AddLabel(edit.label);
  // The reference outlives the Keep below, since that grows texts_ and not controls_; another Add
  // in between could leave it dangling.
  ControlDescription& field =
      Add(panel_id_, ControlKind::kEdit, edit.name, edit.label.caption, RectOf(edit.place));
  field.text = Keep(LegacyWide(edit.text));
  // The key is the entry's address, so a lookup needs the layout's own object and not a copy. The
  // kind belongs to it because an object and its first member can share an address.
  made_[{&edit, field.kind}] = field.id;
}

void FormTable::AddPickList(const layout::PickList& list) {
  AddLabel(list.label);
  std::vector<std::wstring_view>& items = items_.emplace_back();
  // The vector is filled before combo.items is set from it, as growing it later could move the
  // items away.
  for (std::string_view item : list.items) items.push_back(Keep(LegacyWide(item)));
  ControlDescription& combo =
      Add(panel_id_, ControlKind::kComboList, list.name, list.label.caption, RectOf(list.place));
  combo.items = items;
  made_[{&list, combo.kind}] = combo.id;
}

void FormTable::AddButton(const layout::Button& button) {
  const int id =
      Add(panel_id_, ControlKind::kButton, button.name, button.caption, RectOf(button.place)).id;
  made_[{&button, ControlKind::kButton}] = id;
  buttons_[id] = &button;
}

void FormTable::AddPageControl(const char* name) {
  const int top = top_panel_height_;
  // With a form 500 high, a top panel of 60 and a progress bar of 20, the tab control gets 420 and
  // page_height_ becomes 392.
  const int height = form_height_ - top - progress_bar_height_;
  page_control_id_ = Add(0, ControlKind::kTabControl, name, "", {0, top, form_width_, height}).id;
  // A tab page's own size follows from its tab control; its contents are
  // stretched to it when the form is made (form_window.cpp). These are the
  // page's size at 96 DPI with the system's tab height, near enough.
  page_width_ = form_width_ - 8;
  page_height_ = height - 28;
}

void FormTable::AddPage(const layout::Page& page, std::string_view caption) {
  const int id = Add(page_control_id_, ControlKind::kTabPage, page.name, caption, {}).id;
  made_[{&page, ControlKind::kTabPage}] = id;
  // The two zeros are the panel's and the filler's IDs, set by AddPanel and AddFiller when the
  // walk reaches them.
  pages_.push_back({&page, id, 0, 0});
  // Only a view is held, so the caption must live until AddGrid has read it.
  page_caption_ = caption;
}

ControlDescription& FormTable::AddFiller(ControlKind kind, const char* name,
                                         std::string_view caption) {
  // Takes what the panel leaves of the page. The page's panel must be added first, or
  // panel_height_ is still that of an earlier panel.
  ControlDescription& filler = Add(pages_.back().page_id, kind, name, caption,
                                   {0, panel_height_, page_width_, page_height_ - panel_height_});
  pages_.back().filler_id = filler.id;
  return filler;
}

void FormTable::AddGrid(RecordKind, const layout::Grid& grid) {
  // A grid is announced by its tab's caption.
  AddFiller(ControlKind::kListView, grid.name, page_caption_);
}

void FormTable::AddTextArea(const layout::TextTab& tab, const layout::Font& font,
                            std::span<const char* const> lines) {
  std::wstring text;
  for (const char* line : lines) {
    if (!text.empty()) text += L"\r\n";
    text += LegacyWide(line);
  }
  ControlDescription& area = AddFiller(ControlKind::kTextArea, tab.area_name, tab.caption);
  area.font = {Keep(LegacyWide(font.family)), font.point_size};
  area.text = Keep(std::move(text));
  made_[{&tab, area.kind}] = area.id;
}

void FormTable::AddProgressBar(const char* name, const char* accessible_name, int height) {
  progress_bar_id_ = Add(0, ControlKind::kProgressBar, name, accessible_name,
                         {0, form_height_ - height, form_width_, height})
                         .id;
}

void FormTable::ShowAtStart(const layout::Page& page) { start_page_ = &page; }

ControlDescription& FormTable::Add(int parent_id, ControlKind kind, std::string_view name,
                                   std::string_view caption, FormRect rect) {
  // The first control gets 100, the second 101. Controls may therefore only be appended: removing
  // or reordering them would break the link between ID and index.
  const int id = kFirstId + static_cast<int>(controls_.size());
  const std::wstring& wide_name = Keep(LegacyWide(name));
  const std::wstring& wide_caption = Keep(LegacyWide(caption));
  return controls_.emplace_back(
      ControlDescription{id, parent_id, kind, wide_name, wide_caption, rect, {}, {}, {}});
}

int FormTable::Made(const void* entry, ControlKind kind) const {
  const auto found = made_.find({entry, kind});
  return found == made_.end() ? 0 : found->second;
}

int FormTable::IdOf(std::string_view name) const {
  const std::wstring wide = LegacyWide(name);
  // Should two controls share a name, the one told first is found.
  for (const ControlDescription& control : controls_)
    if (control.name == wide) return control.id;
  return 0;
}

win32::FontDescription FormTable::FontOf(const layout::TextTab& tab) const {
  // For a tab without an area IdOf gives 0, and 0 - 100 turns into a huge index, at which at()
  // throws std::out_of_range.
  return controls_.at(static_cast<std::size_t>(IdOf(tab) - kFirstId)).font;
}

const layout::Button* FormTable::ButtonOf(int id) const {
  const auto found = buttons_.find(id);
  return found == buttons_.end() ? nullptr : found->second;
}

const FormTable& TheFormTable() {
  // Built on the first call and kept until the program ends, so the IDs and the texts its
  // descriptions point into stay valid for all users.
  static const FormTable table;
  return table;
}

}  // namespace kit::travin
