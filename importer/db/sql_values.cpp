#include "importer/db/sql_values.h"

#include <array>

#include "importer/core/code_page_850.h"
#include "importer/core/dates.h"
#include "importer/core/field_conversion.h"
#include "importer/core/operation_error.h"

namespace kit {

namespace {

// Digits at [from, from + count) as a number, or -1.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A year beyond 0000-9999 (which Kolvander's dates never reach) as
// ISO 8601 writes it: at least four digits, a sign when negative.
std::string IsoDateOutsideFourDigitYears(const CivilDate& civil) {
  auto padded = [](int value, std::size_t digits) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return (value < 0 ? "-" : "") + text;
  };
  return padded(civil.year, 4) + '-' + padded(civil.month, 2) + '-' + padded(civil.day, 2);
}

}  // namespace

void WriteIsoDate(Date date, std::string& out) {
  // Every stored date passes here, and making its text costs more than the
  // rest of storing it; the dates of an import fall on a few thousand days,
  // so the text of each day is kept once made (per thread: no locks).
  struct DayText {
    std::int32_t day = 0;
    bool made = false;
    char text[10];
  };
  thread_local std::array<DayText, 4096> made_texts;
  DayText& kept = made_texts[static_cast<std::uint32_t>(date.day) % made_texts.size()];
  if (kept.made && kept.day == date.day) {
    out.assign(kept.text, sizeof kept.text);
    return;
  }
  const CivilDate civil = CivilFromDate(date);
  if (civil.year < kFirstYear || civil.year > kLastYear) {
    out = IsoDateOutsideFourDigitYears(civil);
    return;
  }
  auto put = [&kept](int at, int value, int digits) {
    for (int i = at + digits - 1; i >= at; --i, value /= 10)
      kept.text[i] = static_cast<char>('0' + value % 10);
  };
  put(0, civil.year, 4);
  kept.text[4] = '-';
  put(5, civil.month, 2);
  kept.text[7] = '-';
  put(8, civil.day, 2);
  kept.day = date.day;
  kept.made = true;
  out.assign(kept.text, sizeof kept.text);
}

std::string IsoDate(Date date) {
  std::string text;
  WriteIsoDate(date, text);
  return text;
}

std::optional<Date> DateFromIso(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  // A field that is no number gives -1, which no date has.
  return CheckedDateFromCivil(year, month, day);
}

namespace {

// A stored text, as bytes of the code page, for its field: a text field
// takes it as it is (the empty text is Null), any other its field's rule.
FieldValue FromStoredText(std::string bytes, ColumnKind kind, std::string_view field) {
  if (kind != ColumnKind::kText) return ConvertForField(std::move(bytes), kind, field);
  if (bytes.empty()) return Null{};
  return bytes;
}

}  // namespace

namespace {

// A value in another form than the field's own, by the one rule.
FieldValue FromStoredValue(const StoredValue& value, ColumnKind kind, std::string_view field) {
  FieldValue raw;
  if (std::holds_alternative<Null>(value)) return Null{};
  if (const auto* n = std::get_if<std::int64_t>(&value)) {
    raw = *n;
  } else if (const auto* r = std::get_if<double>(&value)) {
    raw = *r;
  } else if (const auto* blob = std::get_if<BlobBytes>(&value)) {
    raw = std::string(blob->bytes);
  } else {
    const std::string_view utf8 = std::get<Utf8Text>(value).utf8;
    if (kind == ColumnKind::kDate) {
      if (auto date = DateFromIso(utf8)) return *date;
    }
    // A character Kolvander's code page lacks reads as "?"; the row keeps it
    // unless a rule rewrites the field.
    return FromStoredText(Utf8ToCp850OrQuestionMarks(utf8), kind, field);
  }
  return ConvertForField(std::move(raw), kind, field);
}

}  // namespace

void ReadStoredValue(const StoredValue& value, ColumnKind kind, std::string_view field,
                     FieldValue& out) {
  // The forms SQLite gives for values this kit stored, each already of its
  // field's kind; anything else takes the one rule of FromStoredValue.
  switch (kind) {
    case ColumnKind::kText:
      if (const auto* text = std::get_if<Utf8Text>(&value)) {
        auto* bytes = std::get_if<std::string>(&out);
        if (!bytes) bytes = &out.emplace<std::string>();
        WriteUtf8AsCp850OrQuestionMarks(text->utf8, *bytes);
        if (bytes->empty()) out = Null{};
        return;
      }
      break;
    case ColumnKind::kInteger:
      if (const auto* n = std::get_if<std::int64_t>(&value)) {
        out = *n;
        return;
      }
      break;
    case ColumnKind::kReal:
      if (const auto* r = std::get_if<double>(&value)) {
        out = *r;
        return;
      }
      break;
    case ColumnKind::kDate:
      if (const auto* text = std::get_if<Utf8Text>(&value)) {
        if (auto date = DateFromIso(text->utf8)) {
          out = *date;
          return;
        }
      }
      break;
  }
  if (std::holds_alternative<Null>(value)) {
    out = Null{};
    return;
  }
  out = FromStoredValue(value, kind, field);
}

CellValue Owned(const StoredValue& value) {
  struct Visitor {
    CellValue operator()(Null) const { return Null{}; }
    CellValue operator()(std::int64_t n) const { return n; }
    CellValue operator()(double r) const { return r; }
    CellValue operator()(Utf8Text text) const { return OwnedText{std::string(text.utf8)}; }
    CellValue operator()(BlobBytes blob) const { return OwnedBlob{std::string(blob.bytes)}; }
  };
  return std::visit(Visitor{}, value);
}

StoredValue Viewed(const CellValue& cell) {
  struct Visitor {
    StoredValue operator()(Null) const { return Null{}; }
    StoredValue operator()(std::int64_t n) const { return n; }
    StoredValue operator()(double r) const { return r; }
    StoredValue operator()(const OwnedText& text) const { return Utf8Text{text.utf8}; }
    StoredValue operator()(const OwnedBlob& blob) const { return BlobBytes{blob.bytes}; }
  };
  return std::visit(Visitor{}, cell);
}

}  // namespace kit
