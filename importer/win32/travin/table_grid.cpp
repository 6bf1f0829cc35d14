/*
 * Joins a grid's presenter to a virtual list view in both directions. The view asks here for
 * columns, cells and edits, which the presenter supplies; the presenter's requests to redraw, read
 * anew or show a message are passed to the view or a message box. Text is UTF-8 on the presenter's
 * side and UTF-16 on the view's, and numbers take the user's locale on the way. The presenter
 * knows this object from the end of its constructor until its destructor.
 */
#include "importer/win32/travin/table_grid.h"

#include <windows.h>

#include <cstdio>
#include <string_view>
#include <utility>

#include "importer/win32/boxes.h"
#include "importer/win32/travin/legacy_wide.h"
#include "transfer/file_names.h"

namespace kit::travin {
namespace {

std::wstring LocaleText(LCTYPE item) {
  wchar_t text[16] = L"";
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, text, 16);
  return text;
}

// The grouping of LOCALE_SGROUPING ("3;0", "3;2;0") as NUMBERFMTW wants it.
UINT Grouping() {
  UINT grouping = 0;
  // Strings the digits together without the zeros: "3;0" gives 3, groups of three throughout, and
  // "3;2;0" gives 32, a group of three and then groups of two.
  for (wchar_t c : LocaleText(LOCALE_SGROUPING)) {
    if (c >= L'1' && c <= L'9') grouping = grouping * 10 + static_cast<UINT>(c - L'0');
  }
  return grouping;
}

}  // namespace

std::wstring NumberText(double number, bool money) {
  char plain[64];
  // 1234.5 becomes "1234.50" as money and "1234.5" as a number. From 1e15 up, "%.15g" switches to
  // an exponent.
  std::snprintf(plain, sizeof plain, money ? "%.2f" : "%.15g", number);
  const std::string_view digits(plain);
  std::wstring decimal = LocaleText(LOCALE_SDECIMAL), thousand = LocaleText(LOCALE_STHOUSAND);
  const std::size_t point = digits.find('.');
  // The "n" catches both "nan" and "inf". GetNumberFormatEx takes only digits, a minus sign and a
  // point, so these texts must not reach it.
  if (digits.find_first_of("eEn") != std::string_view::npos) {
    // An exponent or no number: only the decimal sign is the locale's.
    std::wstring text = Utf8Wide(digits);
    if (point != std::string_view::npos) text.replace(point, 1, decimal);
    return text;
  }
  NUMBERFMTW format{};
  // As many decimals as the text has, so that formatting neither rounds nor pads: "1234.5" has 6
  // characters with the point at 4, which leaves 1.
  format.NumDigits =
      point == std::string_view::npos ? 0 : static_cast<UINT>(digits.size() - point - 1);
  format.LeadingZero = 1;
  format.Grouping = Grouping();
  format.lpDecimalSep = decimal.data();
  format.lpThousandSep = thousand.data();
  format.NegativeOrder = 1;  // "-1.1"
  std::wstring value = Utf8Wide(digits);
  wchar_t text[128] = L"";
  // If the system refuses, the plain digits are shown rather than an empty cell.
  if (GetNumberFormatEx(LOCALE_NAME_USER_DEFAULT, 0, value.c_str(), &format, text, 128) == 0)
    return value;
  return text;
}

// view_ is declared last, so the presenter and the title are in place when it receives them.
// ShowIn follows in the body because the presenter's calls to this display go through view_.
TableGrid::TableGrid(HWND list_view, GridPresenter& presenter, std::wstring message_title)
    : list_view_(list_view),
      presenter_(presenter),
      message_title_(std::move(message_title)),
      view_(list_view, *this, message_title_) {
  presenter_.ShowIn(this);
}

TableGrid::~TableGrid() { presenter_.ShowIn(nullptr); }

std::vector<win32::GridColumn> TableGrid::Columns() {
  std::vector<win32::GridColumn> columns;
  for (const GridPresenter::Column& column : presenter_.columns())
    columns.push_back({Utf8Wide(column.name), column.width, column.right_aligned});
  return columns;
}

std::wstring TableGrid::CellText(int row, int column) {
  const std::optional<ShownCell> shown = presenter_.Cell(row, column);
  if (!shown) return {};
  switch (shown->kind) {
    case ShownCell::Kind::kMoney:
      return NumberText(shown->number, true);
    case ShownCell::Kind::kNumber:
      return NumberText(shown->number, false);
    case ShownCell::Kind::kText:
      break;
  }
  return Wide(shown->text);
}

std::wstring TableGrid::EditorText(int row, int column) {
  // This and BeginEdit both call the presenter's BeginEdit, so it can run more than once for a
  // single edit.
  return Wide(presenter_.BeginEdit(row, column).value_or(Utf8String()));
}

bool TableGrid::BeginEdit(int row, int column) {
  return presenter_.BeginEdit(row, column).has_value();
}

win32::EditAnswer TableGrid::CommitEdit(int row, int column, std::wstring_view text) {
  const GridPresenter::EditResult result =
      presenter_.CommitEdit(row, column, Utf8String(Utf8FromWideShown(text)));
  // The presenter has told the user why, if anything went wrong.
  return {result.outcome != GridPresenter::Outcome::kRefused, {}};
}

void TableGrid::RowCountChanged(int, int) { view_.ShowRowCount(); }

void TableGrid::ShowRowsAnew(int, int) { view_.Redraw(); }

void TableGrid::ReadAnew(const std::function<void()>& read) {
  // The open editor is closed before its rows can change under it, and its text is dropped;
  // CloseEditor is the way to get that text back.
  view_.TakeEditor();
  read();
  view_.Refresh();
}

std::optional<Utf8String> TableGrid::CloseEditor() {
  const std::optional<std::wstring> text = view_.TakeEditor();
  if (!text) return std::nullopt;
  return Utf8String(Utf8FromWideShown(*text));
}

bool TableGrid::IsShown() const { return IsWindowVisible(list_view_) != FALSE; }

void TableGrid::ShowMessage(MessageKind kind, const Utf8String& text) {
  // The list view sits deep inside the form, so the top-level window is looked up to own the box.
  win32::ShowMessage(GetAncestor(list_view_, GA_ROOT), kind, message_title_,
                     BoxLineBreaks(Wide(text)));
}

}  // namespace kit::travin
