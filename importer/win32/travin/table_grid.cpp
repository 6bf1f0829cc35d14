#include "table_grid.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string_view>

#include "file_names.h"
#include "grid_cells.h"
#include "legacy_wide.h"
#include "sql_error.h"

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
  for (wchar_t c : LocaleText(LOCALE_SGROUPING)) {
    if (c >= L'1' && c <= L'9') grouping = grouping * 10 + static_cast<UINT>(c - L'0');
  }
  return grouping;
}

}  // namespace

std::wstring NumberText(double number, bool money) {
  char plain[64];
  std::snprintf(plain, sizeof plain, money ? "%.2f" : "%.15g", number);
  const std::string_view digits(plain);
  std::wstring decimal = LocaleText(LOCALE_SDECIMAL), thousand = LocaleText(LOCALE_STHOUSAND);
  const std::size_t point = digits.find('.');
  if (digits.find_first_of("eEn") != std::string_view::npos) {
    // An exponent or no number: only the decimal sign is the locale's.
    std::wstring text = Utf8Wide(digits);
    if (point != std::string_view::npos) text.replace(point, 1, decimal);
    return text;
  }
  NUMBERFMTW format{};
  format.NumDigits =
      point == std::string_view::npos ? 0 : static_cast<UINT>(digits.size() - point - 1);
  format.LeadingZero = 1;
  format.Grouping = Grouping();
  format.lpDecimalSep = decimal.data();
  format.lpThousandSep = thousand.data();
  format.NegativeOrder = 1;  // "-1.1"
  const std::wstring value = Utf8Wide(digits);
  wchar_t text[128] = L"";
  if (GetNumberFormatEx(LOCALE_NAME_USER_DEFAULT, 0, value.c_str(), &format, text, 128) == 0)
    return value;
  return text;
}

TableGrid::TableGrid(SqliteConnection& connection, const TableDef& def, const layout::Grid& layout)
    : def_(def), rows_(connection, def_) {
  for (const char* name : layout.columns) {
    const auto column = std::find_if(def_.columns.begin(), def_.columns.end(),
                                     [name](const ColumnDef& c) { return c.name == name; });
    if (column == def_.columns.end()) continue;
    shown_.push_back(static_cast<std::size_t>(column - def_.columns.begin()));
    int width = layout::kColumnWidth;
    for (const layout::ColumnWidth& w : layout.widths)
      if (column->name == w.column) width = w.width;
    widths_.push_back(width);
    money_.push_back(std::any_of(layout.money_columns.begin(), layout.money_columns.end(),
                                 [&](const char* money) { return column->name == money; }));
  }
  rows_.Recount();
}

std::vector<win32::GridColumn> TableGrid::Columns() {
  std::vector<win32::GridColumn> columns;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const ColumnDef& column = def_.columns[shown_[i]];
    columns.push_back({Utf8Wide(column.name), widths_[i], AlignsRight(column)});
  }
  return columns;
}

int TableGrid::RowCount() {
  return static_cast<int>(std::min<std::int64_t>(rows_.count(), INT_MAX));
}

const CellValue* TableGrid::Value(int row, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= shown_.size()) return nullptr;
  const PagedRows::Row* values = rows_.At(row, nullptr);
  return values != nullptr ? &(*values)[shown_[static_cast<std::size_t>(column)]] : nullptr;
}

std::wstring TableGrid::CellText(int row, int column) {
  const CellValue* value = Value(row, column);
  if (value == nullptr) return {};
  const auto index = static_cast<std::size_t>(column);
  const ShownCell shown = ShownCellOf(*value, def_.columns[shown_[index]], money_[index]);
  switch (shown.kind) {
    case ShownCell::Kind::kMoney:
      return NumberText(shown.number, true);
    case ShownCell::Kind::kNumber:
      return NumberText(shown.number, false);
    case ShownCell::Kind::kText:
      break;
  }
  return Utf8Wide(shown.text);
}

std::wstring TableGrid::EditorText(int row, int column) {
  // The edit begun there may be of the row clicked, no longer at this place.
  if (origin_ && origin_->row == row && origin_->column == column) return origin_->text;
  const CellValue* value = Value(row, column);
  if (value == nullptr) return {};
  return Utf8Wide(EditorTextOf(*value, def_.columns[shown_[static_cast<std::size_t>(column)]]));
}

void TableGrid::Clicked(int row) { clicked_.Clicked(row, rows_.At(row, nullptr)); }

void TableGrid::CurrentRowMoved(int row) { clicked_.MovedTo(row); }

bool TableGrid::BeginEdit(int row, int column) {
  origin_.reset();
  if (column < 0 || static_cast<std::size_t>(column) >= shown_.size()) return false;
  const PagedRows::Row* values = clicked_.RowToEdit(row, rows_.At(row, nullptr));
  // The edit box keeps the row from here on; a later edit is of its place.
  clicked_.Spend();
  if (values == nullptr) return false;
  const std::size_t table_column = shown_[static_cast<std::size_t>(column)];
  origin_ = EditOrigin{row, column, values->front(),
                       Utf8Wide(EditorTextOf((*values)[table_column], def_.columns[table_column]))};
  return true;
}

std::wstring TableGrid::CommitEdit(int row, int column, std::wstring_view text) {
  if (!origin_ || origin_->row != row || origin_->column != column) return {};
  // The editor closed on the text it opened with: nothing to store.
  if (text == origin_->text) return {};
  const std::size_t table_column = shown_[static_cast<std::size_t>(column)];
  const CellEdit edit = EditOf(Utf8FromWideShown(text), def_.columns[table_column]);
  if (!edit.value) return Utf8Wide(edit.refusal);
  SqlError error;
  switch (rows_.Update(row, origin_->key, table_column, *edit.value, &error)) {
    case PagedRows::Edit::kStored:
      origin_.reset();
      return {};
    case PagedRows::Edit::kRowGone:
      return BoxLineBreaks(Utf8Wide(kRowGoneMessage));
    case PagedRows::Edit::kFailed:
      break;
  }
  return Utf8Wide(DatabaseErrorText(error));
}

}  // namespace kit::travin
