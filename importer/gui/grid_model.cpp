#include "grid_model.h"

#include <QLocale>
#include <QString>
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

const char kRowGoneMessage[] =
    "Deze rij bestaat niet meer in Mardo.db: een ander programma heeft ze verwijderd.\r\n"
    "De wijziging is niet bewaard.";

int ShownCount(std::int64_t rows) {
  return static_cast<int>(std::min<std::int64_t>(rows, INT_MAX));
}

// A stored value as it is, for one its column cannot read (another
// program's).
QString AsStored(const CellValue& cell) {
  struct Visitor {
    QString operator()(Null) const { return QString(); }
    QString operator()(std::int64_t n) const { return QString::number(n); }
    QString operator()(double r) const { return QString::number(r, 'g', 15); }
    QString operator()(const OwnedText& text) const { return QString::fromStdString(text.utf8); }
    QString operator()(const OwnedBlob& blob) const { return QString::fromStdString(blob.bytes); }
  };
  return std::visit(Visitor{}, cell);
}

// The cell's text, shown (display) or in its editor: a stored text as it
// is, any other value as its field reads it.
QString CellText(const CellValue& cell, const ColumnDef& column, bool display,
                 const std::set<std::string>& money_columns) {
  if (std::holds_alternative<Null>(cell)) return QString();
  if (const auto* text = std::get_if<OwnedText>(&cell); text && column.kind == ColumnKind::kText)
    return QString::fromStdString(text->utf8);
  FieldValue value;
  try {
    ReadStoredValue(Viewed(cell), column.kind, column.name, value);
  } catch (const TableError&) {
    return AsStored(cell);
  }
  if (auto* date = std::get_if<Date>(&value)) return LegacyText(FormatDate(*date));
  if (auto* real = std::get_if<double>(&value)) {
    if (!display) return QString::number(*real, 'g', 15);
    if (money_columns.count(column.name)) return MoneyText(*real, QLocale());
    return QLocale().toString(*real, 'g', 15);
  }
  if (auto* whole = std::get_if<std::int64_t>(&value)) return QString::number(*whole);
  if (auto* bytes = std::get_if<std::string>(&value)) return LegacyText(*bytes);
  return QString();
}

}  // namespace

GridModel::GridModel(SqliteConnection& connection, const TableDef& def, QObject* parent)
    : QAbstractTableModel(parent), def_(def), rows_(connection, def_) {
  retry_.setSingleShot(true);
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, &GridModel::RetryFailedReads);
  count_failed_ = static_cast<bool>(rows_.Recount());
  shown_rows_ = ShownCount(rows_.count());
  if (count_failed_) retry_.start();
}

int GridModel::ColumnOf(std::string_view name) const {
  for (std::size_t i = 0; i < def_.columns.size(); ++i)
    if (def_.columns[i].name == name) return static_cast<int>(i);
  return -1;
}

QString GridModel::FieldName(int model_column) const {
  if (model_column < 0 || model_column >= columnCount()) return QString();
  return QString::fromStdString(def_.columns[static_cast<std::size_t>(model_column)].name);
}

const ColumnDef* GridModel::Column(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this || index.column() >= columnCount()) return nullptr;
  return &def_.columns[static_cast<std::size_t>(index.column())];
}

void GridModel::Refresh() {
  beginResetModel();
  edit_origin_.reset();  // a reset closes every editor
  count_failed_ = static_cast<bool>(rows_.Recount());
  shown_rows_ = ShownCount(rows_.count());
  endResetModel();
  if (count_failed_) retry_.start();
}

void GridModel::FollowTheFileLater() const {
  QMetaObject::invokeMethod(const_cast<GridModel*>(this), &GridModel::FollowTheFile,
                            Qt::QueuedConnection);
}

void GridModel::FollowTheFile() {
  count_failed_ = static_cast<bool>(rows_.Recount());
  const int counted = ShownCount(rows_.count());
  // Rows are told as added or removed at the end: the current cell and the
  // scrolling stay where they are, and every row is shown anew below.
  if (counted > shown_rows_) {
    beginInsertRows(QModelIndex(), shown_rows_, counted - 1);
    shown_rows_ = counted;
    endInsertRows();
  } else if (counted < shown_rows_) {
    beginRemoveRows(QModelIndex(), counted, shown_rows_ - 1);
    shown_rows_ = counted;
    endRemoveRows();
  }
  ShowEveryRowAnew();
  if (count_failed_) retry_.start();
}

void GridModel::ShowEveryRowAnew() {
  const int last_row = shown_rows_ - 1, last_column = columnCount() - 1;
  if (last_row < 0) return;
  // A view sets an open editor anew from the row now at its place; the
  // editor keeps what it holds instead, and its edit goes to its own row.
  const bool editing = edit_origin_ && edit_origin_->row <= last_row;
  if (!editing) {
    Q_EMIT dataChanged(index(0, 0), index(last_row, last_column));
    return;
  }
  const int row = edit_origin_->row, column = edit_origin_->column;
  if (row > 0) Q_EMIT dataChanged(index(0, 0), index(row - 1, last_column));
  if (column > 0) Q_EMIT dataChanged(index(row, 0), index(row, column - 1));
  if (column < last_column) Q_EMIT dataChanged(index(row, column + 1), index(row, last_column));
  if (row < last_row) Q_EMIT dataChanged(index(row + 1, 0), index(last_row, last_column));
}

void GridModel::RetryFailedReads() {
  if (count_failed_) {
    Refresh();
    return;
  }
  rows_.ForgetFailedPages();
  ShowEveryRowAnew();
}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_rows_;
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

void GridModel::NoticeChangesOfTheFile() const {
  if (file_asked_) return;
  file_asked_ = true;
  // Both run once the events of this turn are handled.
  QMetaObject::invokeMethod(
      const_cast<GridModel*>(this), [this] { file_asked_ = false; }, Qt::QueuedConnection);
  if (rows_.FileChanged()) FollowTheFileLater();
}

const CellValue* GridModel::RawValue(const QModelIndex& index) const {
  NoticeChangesOfTheFile();
  SqlError error;
  const PagedRows::Row* row = rows_.At(index.row(), &error);
  if (!row) {
    // Shown empty for now (a grid that is painted has no one to tell), and
    // read again a while later.
    if (error && !retry_.isActive()) retry_.start();
    return nullptr;
  }
  return &(*row)[static_cast<std::size_t>(index.column())];
}

QString GridModel::DisplayText(const CellValue& raw, const ColumnDef& column) const {
  return CellText(raw, column, true, money_columns_);
}

QString GridModel::EditText(const CellValue& raw, const ColumnDef& column) const {
  return CellText(raw, column, false, money_columns_);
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
  const CellValue* raw = RawValue(index);
  if (!raw) return QVariant();
  if (role == Qt::DisplayRole) return DisplayText(*raw, *column);
  const QString text = EditText(*raw, *column);
  const auto* row = rows_.At(index.row(), nullptr);
  edit_origin_ = EditOrigin{index.row(), index.column(), row->front(), text};
  return text;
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
  const auto column_index = static_cast<std::size_t>(index.column());
  // The row the editor opened on, else the row at the cell's place now.
  std::optional<EditOrigin> origin;
  origin.swap(edit_origin_);
  if (!origin || origin->row != index.row() || origin->column != index.column()) {
    SqlError error;
    const PagedRows::Row* row = rows_.At(index.row(), &error);
    if (!row) {
      // The row cannot be read now, or another program removed it.
      if (error) {
        Report(QString::fromStdString(DatabaseErrorText(error)));
      } else {
        Report(QString::fromLatin1(kRowGoneMessage));
        FollowTheFileLater();
      }
      return false;
    }
    origin = EditOrigin{index.row(), index.column(), row->front(),
                        EditText((*row)[column_index], *column)};
  }
  // The editor closed on the text it opened with: nothing to store.
  const QString typed = value.toString();
  if (typed == origin->text) return true;
  FieldValue stored;
  try {
    // What the user types becomes bytes of the legacy character set; a
    // character outside it is refused and the cell keeps its old value.
    char32_t missing = 0;
    std::optional<std::string> bytes = ExactLegacyBytes(typed, &missing);
    if (!bytes) {
      Report(NotInCodePageMessage(missing));
      return false;
    }
    stored = ConvertForField(*bytes, column->kind, column->name);
  } catch (const TableError& e) {
    Report(LegacyText(e.what()));
    return false;
  }
  SqlError error;
  switch (rows_.Update(index.row(), origin->key, column_index, stored, &error)) {
    case PagedRows::Edit::kStored:
      Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
      return true;
    case PagedRows::Edit::kRowGone:
      Report(QString::fromLatin1(kRowGoneMessage));
      // Read anew once the editor has closed.
      FollowTheFileLater();
      return false;
    case PagedRows::Edit::kFailed:
      break;
  }
  Report(QString::fromStdString(DatabaseErrorText(error)));
  return false;
}

void GridModel::Report(const QString& message) {
  if (on_error_) on_error_(message);
}

}  // namespace kit
