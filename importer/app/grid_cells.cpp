#include "importer/app/grid_cells.h"

#include <cstdio>

#include "importer/core/code_page_850.h"
#include "importer/core/dates.h"
#include "importer/core/field_conversion.h"
#include "importer/core/operation_error.h"

namespace kit {

namespace {

std::string GeneralNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// A stored value as it is, for one its column cannot read (another
// program's); a blob's bytes as if they were UTF-8.
std::string AsStored(const CellValue& cell) {
  struct Visitor {
    std::string operator()(Null) const { return {}; }
    std::string operator()(std::int64_t n) const { return std::to_string(n); }
    std::string operator()(double r) const { return GeneralNumber(r); }
    std::string operator()(const OwnedText& text) const { return text.utf8; }
    std::string operator()(const OwnedBlob& blob) const { return blob.bytes; }
  };
  return std::visit(Visitor{}, cell);
}

// The cell read as its field reads it; nothing when its column cannot.
std::optional<FieldValue> FieldOf(const CellValue& cell, const ColumnDef& column) {
  FieldValue value;
  try {
    ReadStoredValue(Viewed(cell), column.kind, column.name, value);
  } catch (const TableError&) {
    return std::nullopt;
  }
  return value;
}

// The text of a value that is no number.
Utf8String TextOf(const FieldValue& value) {
  if (const auto* date = std::get_if<Date>(&value)) return Utf8String(FormatDate(*date));
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    return Utf8String(std::to_string(*whole));
  if (const auto* bytes = std::get_if<std::string>(&value)) return Utf8String(Cp850Text(*bytes));
  return {};
}

// The message for a typed text that cannot be stored, naming the character.
Utf8String NotInCodePageMessage(char32_t missing) {
  std::string shown;
  AppendUtf8(shown, missing);
  char code[16];
  std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(missing));
  return Utf8String("Het teken \"" + shown + "\" (U+" + code +
                    ") bestaat niet in de tekenset van Kolvander (codetabel 850) en kan niet "
                    "bewaard worden.\r\nDe oude waarde blijft staan.");
}

}  // namespace

ShownCell ShownCellOf(const CellValue& cell, const ColumnDef& column, bool money) {
  if (std::holds_alternative<Null>(cell)) return {};
  if (const auto* text = std::get_if<OwnedText>(&cell); text && column.kind == ColumnKind::kText)
    return {ShownCell::Kind::kText, Utf8String(text->utf8), 0};
  const std::optional<FieldValue> value = FieldOf(cell, column);
  if (!value) return {ShownCell::Kind::kText, Utf8String(AsStored(cell)), 0};
  if (const auto* real = std::get_if<double>(&*value))
    return {money ? ShownCell::Kind::kMoney : ShownCell::Kind::kNumber, {}, *real};
  return {ShownCell::Kind::kText, TextOf(*value), 0};
}

Utf8String EditorTextOf(const CellValue& cell, const ColumnDef& column) {
  if (std::holds_alternative<Null>(cell)) return {};
  if (const auto* text = std::get_if<OwnedText>(&cell); text && column.kind == ColumnKind::kText)
    return Utf8String(text->utf8);
  const std::optional<FieldValue> value = FieldOf(cell, column);
  if (!value) return Utf8String(AsStored(cell));
  if (const auto* real = std::get_if<double>(&*value)) return Utf8String(GeneralNumber(*real));
  return TextOf(*value);
}

bool AlignsRight(const ColumnDef& column) {
  return column.kind == ColumnKind::kInteger || column.kind == ColumnKind::kReal;
}

CellEdit EditOf(const Utf8String& typed, const ColumnDef& column) {
  // What the user types becomes bytes of the legacy character set; a
  // character outside it is refused and the cell keeps its old value.
  char32_t missing = 0;
  const std::optional<std::string> bytes = Utf8ToCp850(typed.utf8(), &missing);
  if (!bytes) return {std::nullopt, NotInCodePageMessage(missing)};
  try {
    return {ConvertForField(*bytes, column.kind, column.name), {}};
  } catch (const TableError& e) {
    return {std::nullopt, e.message()};
  }
}

Utf8String RowGoneMessage(bool edit_lost) {
  Utf8String message(kRowGoneMessage);
  if (edit_lost) message.AddLine(Utf8String(kEditNotStoredMessage));
  return message;
}

void ClickedRow::Clicked(std::int64_t place, const Row* shown) {
  if (shown == nullptr || shown->empty()) {
    place_ = -1;
    return;
  }
  place_ = place;
  row_ = *shown;
}

void ClickedRow::MovedTo(std::int64_t place) {
  if (place != place_) place_ = -1;
}

const ClickedRow::Row* ClickedRow::RowToEdit(std::int64_t place, const Row* now) const {
  if (place != place_) return now;
  const bool same_row = now != nullptr && !now->empty() && now->front() == row_.front();
  return same_row ? now : &row_;
}

}  // namespace kit
