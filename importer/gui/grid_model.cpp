#include "grid_model.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include "dates.h"
#include "field_conversion.h"
#include "legacy_text.h"
#include "operation_error.h"
#include "sql_error.h"
#include "sql_values.h"

namespace kit {

QString MoneyText(double value, const QLocale& locale) {
  QLocale grouped = locale;
  grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return grouped.toString(value, 'f', 2);
}

GridModel::GridModel(const QSqlDatabase& db, const TableDef& def, QObject* parent)
    : QSqlTableModel(parent, db), def_(def) {
  setTable(SchemaName(def_.name));
  setEditStrategy(QSqlTableModel::OnFieldChange);
  setSort(KeyColumn(), Qt::AscendingOrder);
}

int GridModel::ColumnOf(std::string_view name) const { return fieldIndex(SchemaName(name)); }

const ColumnDef* GridModel::Column(int model_column) const {
  const QString name = record().fieldName(model_column);
  for (const ColumnDef& column : def_.columns)
    if (SchemaName(column.name) == name) return &column;
  return nullptr;
}

QString GridModel::DisplayText(const QVariant& raw, const ColumnDef& column) const {
  if (raw.isNull()) return QString();
  try {
    const FieldValue value = FromSqlValue(raw, column.kind, column.name);
    if (auto* date = std::get_if<Date>(&value)) return LegacyText(FormatDate(*date));
    if (auto* real = std::get_if<double>(&value); real && money_columns_.count(column.name))
      return MoneyText(*real, QLocale());
    if (auto* real = std::get_if<double>(&value)) return QLocale().toString(*real, 'g', 15);
    if (auto* whole = std::get_if<std::int64_t>(&value)) return QString::number(*whole);
    if (auto* text = std::get_if<std::string>(&value)) return LegacyText(*text);
  } catch (const TableError&) {
    // Another program stored something this column cannot read: show it as is.
  }
  return raw.toString();
}

QString GridModel::EditText(const QVariant& raw, const ColumnDef& column) const {
  if (raw.isNull()) return QString();
  try {
    const FieldValue value = FromSqlValue(raw, column.kind, column.name);
    if (auto* date = std::get_if<Date>(&value)) return LegacyText(FormatDate(*date));
    if (auto* real = std::get_if<double>(&value)) return QString::number(*real, 'g', 15);
    if (auto* whole = std::get_if<std::int64_t>(&value)) return QString::number(*whole);
    if (auto* text = std::get_if<std::string>(&value)) return LegacyText(*text);
  } catch (const TableError&) {
  }
  return raw.toString();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  const ColumnDef* column = index.isValid() ? Column(index.column()) : nullptr;
  if (column && role == Qt::TextAlignmentRole &&
      (column->kind == ColumnKind::kInteger || column->kind == ColumnKind::kReal))
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  if (!column || (role != Qt::DisplayRole && role != Qt::EditRole))
    return QSqlTableModel::data(index, role);
  const QVariant raw = QSqlTableModel::data(index, Qt::EditRole);
  return role == Qt::DisplayRole ? DisplayText(raw, *column) : EditText(raw, *column);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QSqlTableModel::flags(index);
  if (index.isValid() && index.column() == KeyColumn()) f &= ~Qt::ItemIsEditable;
  return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const ColumnDef* column = index.isValid() ? Column(index.column()) : nullptr;
  if (!column || role != Qt::EditRole || index.column() == KeyColumn())
    return QSqlTableModel::setData(index, value, role);
  QVariant stored;
  try {
    // What the user types becomes bytes of the legacy character set; a
    // character outside it is refused and the cell keeps its old value.
    char32_t missing = 0;
    std::optional<std::string> typed = ExactLegacyBytes(value.toString(), &missing);
    if (!typed) {
      Report(NotInCodePageMessage(missing));
      return false;
    }
    stored = ToSqlValue(ConvertForField(*typed, column->kind, column->name));
  } catch (const TableError& e) {
    Report(LegacyText(e.what()));
    return false;
  }
  if (QSqlTableModel::setData(index, stored, Qt::EditRole)) return true;
  const QSqlError error = lastError();
  revertAll();
  Report(DatabaseErrorText(error));
  return false;
}

void GridModel::Report(const QString& message) {
  if (on_error_) on_error_(message);
}

}  // namespace kit
