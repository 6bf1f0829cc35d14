// travin's window as data: every control's object name, caption, place and
// size in the form's pixels, the grids' columns, the pick lists' items, the
// tabs in their order and the fonts. Both windows build themselves from it
// through one walk (window_walk.h); neither lists the controls again.
//
// The object names are the form's own ("EdiPre", "ButOmvC", "GrdCus"): how
// screen readers, the tests and the tools meet the controls. A control's
// accessible name is its caption unless the table gives one.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "importer/core/record_kinds.h"

namespace kit::layout {

struct Rect {
  int left;
  int top;
  int width;
  int height;
};

struct Font {
  const char* family;
  int point_size;
};

// A raised panel along the full width; an empty name leaves it unnamed.
struct Panel {
  const char* name;
  int height;
};

// A tab page of the page control, with its panel along its top.
struct Page {
  const char* name;
  Panel panel;
};

// A label: its top left corner; it is as large as its caption.
struct Label {
  const char* name;
  const char* caption;
  int left;
  int top;
};

struct Button {
  const char* name;
  const char* caption;
  Rect place;
};

// A single-line edit field under its label, named by it.
struct Edit {
  const char* name;
  Label label;
  const char* text;  // at start
  Rect place;
};

// A drop-down list that allows only its items, under its label and named
// by it; nothing is picked at start. An item's number is its position,
// counting from 1.
struct PickList {
  const char* name;
  Label label;
  std::span<const std::string_view> items;
  Rect place;
};

// The width of a grid's column, in form pixels, unless the grid's widths
// give it another (ColumnWidth).
inline constexpr int kColumnWidth = 100;

// A column shown narrower or wider than kColumnWidth.
struct ColumnWidth {
  const char* column;
  int width;
};

// A grid on a kind's table and its data source; it shows columns in this
// order, the key and every other column hidden.
struct Grid {
  const char* name;
  const char* source_name;
  std::span<const char* const> columns;
  std::span<const ColumnWidth> widths;
  std::span<const char* const> money_columns;  // shown as amounts
};

// A kind's tab: its page, its panel of buttons and its grid. Its caption
// is the kind's tab_caption (kRecordKinds); its check button is there only
// when the kind has a check.
struct KindTab {
  RecordKind kind;
  Page page;
  Button import;
  Button empty;
  Button check;
  Grid grid;
};

// A tab of a text area under its panel, which holds the area's print
// button ("Automatic", "Help"). The area is named by the tab's caption.
struct TextTab {
  Page page;  // an unnamed panel is announced by the tab's caption
  const char* caption;
  Button print;
  const char* area_name;
};

struct Window {
  const char* name;
  const char* caption;
  int client_width;
  int client_height;
  // Where the window moves when it is first shown.
  int activated_left;
  int activated_top;
  Font font;         // every control's
  Font report_font;  // the report area's
  // Along the top: the Kolvander folder.
  Panel folder_panel;
  Edit folder;
  // The page control between the top panel and the progress bar, its tabs
  // in this order: the five kinds (in the order of kRecordKinds), then the
  // report, then the help text, which is shown at start.
  const char* tabs_name;
  std::span<const KindTab> kind_tabs;
  TextTab report_tab;
  Button import_all;  // on the report tab's panel, before its print button
  TextTab help_tab;
  // The three settings every imported customer gets, on the panel of the
  // tab "Klanten".
  PickList where;
  PickList when;
  Edit term;
  // Along the bottom.
  const char* progress_bar_name;
  const char* progress_bar_accessible_name;
  int progress_bar_height;
};

// travin's one window, the form "ForOmv".
const Window& TheWindow();

// The tab of a kind.
const KindTab& TabOf(RecordKind kind);

// The caption of the window's plain message boxes: the program's name.
inline constexpr const char* kMessageCaption = "Travin";

}  // namespace kit::layout
