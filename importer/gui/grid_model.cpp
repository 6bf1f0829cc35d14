#include "grid_model.h"

#include <QLocale>
#include <QSqlError>

#include <climits>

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

namespace {

// How long a grid waits before it reads again what another program kept it
// from reading (the read itself has waited the busy timeout already).
constexpr int kRetryMs = 2000;

}  // namespace

GridModel::GridModel(const QSqlDatabase& db, const TableDef& def, QObject* parent)
    : QAbstractTableModel(parent), def_(def), rows_(db, def_) {
  retry_.setSingleShot(true);
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, &GridModel::RetryFailedReads);
  count_failed_ = rows_.Recount().isValid();
  if (count_failed_) retry_.start();
}

int GridModel::ColumnOf(std::string_view name) const {
  for (std::size_t i = 0; i < def_.columns.size(); ++i)
    if (def_.columns[i].name == name) return static_cast<int>(i);
  return -1;
}

QString GridModel::FieldName(int model_column) const {
  if (model_column < 0 || model_column >= columnCount()) return QString();
  return SchemaName(def_.columns[static_cast<std::size_t>(model_column)].name);
}

const ColumnDef* GridModel::Column(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this || index.column() >= columnCount()) return nullptr;
  return &def_.columns[static_cast<std::size_t>(index.column())];
}

void GridModel::Refresh() {
  beginResetModel();
  count_failed_ = rows_.Recount().isValid();
  endResetModel();
  if (count_failed_) retry_.start();
}

void GridModel::RetryFailedReads() {
  if (count_failed_) {
    Refresh();
    return;
  }
  rows_.ForgetFailedPages();
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int GridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(std::min<std::int64_t>(rows_.count(), INT_MAX));
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(def_.columns.size());
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The columns are titled by their names, the rows numbered from 1.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < columnCount())
    return FieldName(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

const QVariant* GridModel::RawValue(const QModelIndex& index) const {
  QSqlError error;
  const PagedRows::Row* row = rows_.At(index.row(), &error);
  if (!row) {
    // Shown empty for now (a grid that is painted has no one to tell), and
    // read again a while later.
    if (error.isValid() && !retry_.isActive()) retry_.start();
    return nullptr;
  }
  return &(*row)[static_cast<std::size_t>(index.column())];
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
  const ColumnDef* column = Column(index);
  if (!column) return QVariant();
  if (role == Qt::TextAlignmentRole) {
    if (column->kind == ColumnKind::kInteger || column->kind == ColumnKind::kReal)
      return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return QVariant();
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
  const QVariant* raw = RawValue(index);
  if (!raw) return QVariant();
  return role == Qt::DisplayRole ? DisplayText(*raw, *column) : EditText(*raw, *column);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!Column(index)) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (index.column() != KeyColumn()) f |= Qt::ItemIsEditable;
  return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const ColumnDef* column = Column(index);
  if (!column || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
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
  const auto column_index = static_cast<std::size_t>(index.column());
  QSqlError error;
  const PagedRows::Row* row = rows_.At(index.row(), &error);
  if (!row) {
    // The row cannot be read now, or another program removed it.
    if (error.isValid()) Report(DatabaseErrorText(error));
    return false;
  }
  // The value the cell holds already: nothing to store.
  const QVariant& old = (*row)[column_index];
  if (stored == old && stored.isNull() == old.isNull()) return true;
  error = rows_.Update(index.row(), column_index, stored);
  if (error.isValid()) {
    Report(DatabaseErrorText(error));
    return false;
  }
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return true;
}

void GridModel::Report(const QString& message) {
  if (on_error_) on_error_(message);
}

}  // namespace kit
