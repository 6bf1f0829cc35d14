// The one walk of travin's window: it goes through the layout
// (window_layout.h) and tells a builder each part of the window, in the
// order the parts are made. What lies on which panel, and in which order,
// is decided here alone: a window implements WindowBuilder in its
// toolkit's words (widgets in layouts, control descriptions with their
// rectangles), builds itself by WalkWindow and lists no control itself.
//
// The parts come in this order, each lying where the list shows it:
//
//   SetUpWindow                  the window itself
//   AddPanel                     along the top of the window
//     AddField                   on that panel
//   AddPageControl               under the top panel, down to the progress bar
//   then, for each tab in the page control's order:
//     AddPage                    a tab page of the page control
//     AddPanel                   along the top of that page
//       AddPickList, AddField,   on that panel
//       AddButton
//     AddGrid or AddTextArea     filling the page under its panel
//   AddProgressBar               along the bottom of the window
//   ShowAtStart                  the tab page shown first
//
// Every part is told once. The entries told are the layout's own, so a
// builder may keep them as the handles of the controls it made
// (window_view.h).
#pragma once

#include <span>
#include <string_view>

#include "importer/app/window_layout.h"
#include "importer/core/record_kinds.h"

namespace kit {

class WindowBuilder {
 public:
  virtual ~WindowBuilder() = default;

  // Its caption, the size of its client area and every control's font.
  virtual void SetUpWindow(const layout::Window& window) = 0;
  // A raised panel, which screen readers announce by accessible_name (a
  // panel shows no caption).
  virtual void AddPanel(const layout::Panel& panel, std::string_view accessible_name) = 0;
  // An edit field under its label, with its text at start.
  virtual void AddField(const layout::Edit& edit) = 0;
  // A pick list under its label, with its items, nothing picked.
  virtual void AddPickList(const layout::PickList& list) = 0;
  // A button; its click goes to the workbench's OnClicked (workbench.h).
  virtual void AddButton(const layout::Button& button) = 0;
  virtual void AddPageControl(const char* name) = 0;
  // A tab page, with the caption of its tab.
  virtual void AddPage(const layout::Page& page, std::string_view caption) = 0;
  // A kind's grid on its table.
  virtual void AddGrid(RecordKind kind, const layout::Grid& grid) = 0;
  // A text tab's area in that font, holding those lines at start (none:
  // empty), each its own line.
  virtual void AddTextArea(const layout::TextTab& tab, const layout::Font& font,
                           std::span<const char* const> lines) = 0;
  virtual void AddProgressBar(const char* name, const char* accessible_name, int height) = 0;
  virtual void ShowAtStart(const layout::Page& page) = 0;
};

// Tells the builder every part of layout::TheWindow().
void WalkWindow(WindowBuilder& builder);

}  // namespace kit
