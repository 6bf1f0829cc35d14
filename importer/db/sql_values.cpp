#include "sql_values.h"

#include "dates.h"
#include "field_conversion.h"
#include "legacy_text.h"
#include "operation_error.h"

namespace kit {

namespace {

// Years 1..9999 keep the ISO form at exactly four digits.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// Digits at [from, from + count) as a number, or -1.
int Digits(QStringView text, qsizetype from, qsizetype count) {
  int value = 0;
  for (qsizetype i = from; i < from + count; ++i) {
    const QChar c = text[i];
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

}  // namespace

QString IsoDate(Date date) {
  const CivilDate civil = CivilFromDate(date);
  // Written digit by digit: every stored date passes here, and QString::arg
  // costs more than the rest of storing it.
  if (civil.year >= kFirstYear && civil.year <= kLastYear) {
    QString text(10, u'-');
    QChar* out = text.data();
    auto put = [out](int at, int value, int digits) {
      for (int i = at + digits - 1; i >= at; --i, value /= 10) out[i] = QChar(u'0' + value % 10);
    };
    put(0, civil.year, 4);
    put(5, civil.month, 2);
    put(8, civil.day, 2);
    return text;
  }
  return QStringLiteral("%1-%2-%3")
      .arg(civil.year, 4, 10, QLatin1Char('0'))
      .arg(civil.month, 2, 10, QLatin1Char('0'))
      .arg(civil.day, 2, 10, QLatin1Char('0'));
}

std::optional<Date> DateFromIso(QStringView text) {
  if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return std::nullopt;
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  // A field that is no number gives -1, which no date has.
  return CheckedDateFromCivil(year, month, day);
}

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
      std::string bytes = LegacyBytes(text);
      // What the rule gives a text for a text field, without copying it.
      if (kind == ColumnKind::kText) {
        if (bytes.empty()) return Null{};
        return bytes;
      }
      raw = std::move(bytes);
      break;
    }
  }
  return ConvertForField(raw, kind, field);
}

}  // namespace kit
