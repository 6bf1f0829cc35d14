#include "grid_model.h"

#include <QLocale>
#include <QString>
#include <climits>

#include "grid_cells.h"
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

int ShownCount(std::int64_t rows) {
  return static_cast<int>(std::min<std::int64_t>(rows, INT_MAX));
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

void GridModel::Clicked(int row) {
  // The rows as the grid shows them: the file is not asked here.
  clicked_.Clicked(row, rows_.At(row, nullptr));
}

void GridModel::CurrentRowMoved(int row) { clicked_.MovedTo(row); }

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
  const ShownCell shown = ShownCellOf(raw, column, money_columns_.count(column.name) > 0);
  switch (shown.kind) {
    case ShownCell::Kind::kMoney:
      return MoneyText(shown.number, QLocale());
    case ShownCell::Kind::kNumber:
      return QLocale().toString(shown.number, 'g', 15);
    case ShownCell::Kind::kText:
      break;
  }
  return Utf8(shown.text);
}

QString GridModel::EditText(const CellValue& raw, const ColumnDef& column) const {
  return Utf8(EditorTextOf(raw, column));
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  const ColumnDef* column = Column(index);
  if (!column) return QVariant();
  if (role == Qt::TextAlignmentRole) {
    if (AlignsRight(*column))
      return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return QVariant();
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
  const CellValue* raw = RawValue(index);
  if (!raw) return QVariant();
  if (role == Qt::DisplayRole) return DisplayText(*raw, *column);
  // An editor opens: it edits the row the user clicked there, which the
  // click's reading may have moved from this place.
  const auto* row = clicked_.RowToEdit(index.row(), rows_.At(index.row(), nullptr));
  const QString text = EditText((*row)[static_cast<std::size_t>(index.column())], *column);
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
  clicked_.Spend();
  if (!origin || origin->row != index.row() || origin->column != index.column()) {
    SqlError error;
    const PagedRows::Row* row = rows_.At(index.row(), &error);
    if (!row) {
      // The row cannot be read now, or another program removed it.
      if (error) {
        Report(QString::fromStdString(DatabaseErrorText(error)));
      } else {
        Report(Utf8(kRowGoneMessage));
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
  const CellEdit edit = EditOf(typed.toStdString(), *column);
  if (!edit.value) {
    Report(Utf8(edit.refusal));
    return false;
  }
  SqlError error;
  switch (rows_.Update(index.row(), origin->key, column_index, *edit.value, &error)) {
    case PagedRows::Edit::kStored: {
      Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
      // The row clicked may have moved from the place edited: it shows its
      // new value at its own place, once the editor has closed.
      const PagedRows::Row* there = rows_.At(index.row(), nullptr);
      if (there == nullptr || there->front() != origin->key)
        QMetaObject::invokeMethod(this, &GridModel::ShowEveryRowAnew, Qt::QueuedConnection);
      return true;
    }
    case PagedRows::Edit::kRowGone:
      Report(Utf8(kRowGoneMessage));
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
