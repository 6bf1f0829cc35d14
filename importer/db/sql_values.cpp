#include "sql_values.h"

#include <array>

#include "code_page_850.h"
#include "dates.h"
#include "field_conversion.h"
#include "legacy_text.h"
#include "operation_error.h"

namespace kit {

namespace {

char32_t CodeAt(QStringView text, std::size_t i) { return text[static_cast<qsizetype>(i)].unicode(); }
char32_t CodeAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// Digits at [from, from + count) as a number, or -1.
template <typename Text>
int Digits(const Text& text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    const char32_t c = CodeAt(text, i);
    if (c < U'0' || c > U'9') return -1;
    value = value * 10 + static_cast<int>(c - U'0');
  }
  return value;
}

// A text of ten characters (UTF-16 units or UTF-8 bytes: any that is not
// ASCII is no digit and no "-" either way) as a date.
template <typename Text>
std::optional<Date> DateFromIsoText(const Text& text) {
  auto at = [&text](std::size_t i) { return CodeAt(text, i); };
  if (text.size() != 10 || at(4) != U'-' || at(7) != U'-') return std::nullopt;
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  // A field that is no number gives -1, which no date has.
  return CheckedDateFromCivil(year, month, day);
}

}  // namespace

namespace {

QString IsoDateOutsideFourDigitYears(const CivilDate& civil) {
  return QStringLiteral("%1-%2-%3")
      .arg(civil.year, 4, 10, QLatin1Char('0'))
      .arg(civil.month, 2, 10, QLatin1Char('0'))
      .arg(civil.day, 2, 10, QLatin1Char('0'));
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
    out = IsoDateOutsideFourDigitYears(civil).toStdString();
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

QString IsoDate(Date date) {
  std::string text;
  WriteIsoDate(date, text);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<Date> DateFromIso(QStringView text) { return DateFromIsoText(text); }

std::optional<Date> DateFromIso(std::string_view utf8) { return DateFromIsoText(utf8); }

QString SchemaName(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QVariant ToSqlValue(const FieldValue& value) {
  struct Visitor {
    QVariant operator()(Null) const { return QVariant(); }
    QVariant operator()(std::int64_t n) const { return QVariant::fromValue<qlonglong>(n); }
    QVariant operator()(double r) const { return QVariant(r); }
    QVariant operator()(Date d) const { return QVariant(IsoDate(d)); }
    QVariant operator()(const std::string& s) const {
      return s.empty() ? QVariant() : QVariant(LegacyText(s));
    }
  };
  return std::visit(Visitor{}, value);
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

FieldValue FromSqlValue(const QVariant& value, ColumnKind kind, std::string_view field) {
  if (value.isNull()) return Null{};
  FieldValue raw;
  switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
      raw = static_cast<std::int64_t>(value.toLongLong());
      break;
    case QMetaType::ULongLong:
      raw = static_cast<double>(value.toULongLong());
      break;
    case QMetaType::Double:
      raw = value.toDouble();
      break;
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      raw = std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      break;
    }
    default: {
      const QString text = value.toString();
      if (kind == ColumnKind::kDate) {
        if (auto date = DateFromIso(text)) return *date;
      }
      // A character another program stored that Kolvander's code page
      // lacks reads as "?"; the row keeps it unless a rule rewrites the field.
      return FromStoredText(LegacyBytes(text), kind, field);
    }
  }
  return ConvertForField(std::move(raw), kind, field);
}

namespace {

// The same as FromSqlValue, for a value read through SQLite's C API.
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
    // As FromSqlValue: a character Kolvander's code page lacks reads as "?".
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

}  // namespace kit
