/*
 * Translates between a grid's presenter and Qt's model and view. Qt's questions about rows, cells
 * and edits become calls on the presenter, and what the presenter asks of its display becomes
 * model signals or calls on the view. The presenter knows this model from the constructor to the
 * destructor, so it must outlive it. The view and the message handler are set separately, and
 * calls that need them do nothing while they are missing.
 */
#include "importer/gui/grid_model.h"

#include <QLocale>
#include <QString>

#include "importer/gui/grid_view.h"
#include "importer/qt_text/legacy_text.h"

namespace kit {

QString MoneyText(double value, const QLocale& locale) {
  QLocale grouped = locale;
  // Some locales, such as the C locale, leave out group separators; clearing the option brings
  // them back. In US English 1234.5 becomes 1,234.50.
  grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return grouped.toString(value, 'f', 2);
}

namespace {

QString DisplayText(const ShownCell& shown) {
  switch (shown.kind) {
    case ShownCell::Kind::kMoney:
      return MoneyText(shown.number, QLocale());
    case ShownCell::Kind::kNumber:
      // At most 15 significant digits hide the rounding noise of a double: 0.1 + 0.2 shows as 0.3.
      return QLocale().toString(shown.number, 'g', 15);
    case ShownCell::Kind::kText:
      break;
  }
  return QtText(shown.text);
}

}  // namespace

GridModel::GridModel(GridPresenter& presenter, QObject* parent)
    : QAbstractTableModel(parent), presenter_(presenter) {
  // Each CallBackIn leads to one OnCallBack at most; the presenter has to ask again for another.
  call_back_.setSingleShot(true);
  connect(&call_back_, &QTimer::timeout, this, [this] { presenter_.OnCallBack(); });
  presenter_.ShowIn(this);
}

// Detaches first, so that the presenter is not left with a display that no longer exists.
GridModel::~GridModel() { presenter_.ShowIn(nullptr); }

QString GridModel::FieldName(int column) const {
  if (column < 0 || column >= columnCount()) return QString();
  return QString::fromStdString(presenter_.columns()[static_cast<std::size_t>(column)].name);
}

// The row is not checked here; it goes to the presenter as it is.
bool GridModel::IsCell(const QModelIndex& index) const {
  return index.isValid() && index.model() == this && index.column() < columnCount();
}

int GridModel::rowCount(const QModelIndex& parent) const {
  // A table has no rows below a cell, so a valid parent gives 0, here and in columnCount.
  return parent.isValid() ? 0 : presenter_.RowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(presenter_.columns().size());
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The columns are titled by their names, the rows numbered from 1.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < columnCount())
    return FieldName(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!IsCell(index)) return QVariant();
  const GridPresenter::Column& column =
      presenter_.columns()[static_cast<std::size_t>(index.column())];
  if (role == Qt::TextAlignmentRole) {
    if (column.right_aligned)
      return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return QVariant();
  }
  if (role == Qt::DisplayRole) {
    const std::optional<ShownCell> shown = presenter_.Cell(index.row(), index.column());
    return shown ? QVariant(DisplayText(*shown)) : QVariant();
  }
  // This role is more than a read: it begins an edit in the presenter. Code that only wants a
  // cell's value should ask for DisplayRole.
  if (role == Qt::EditRole) {
    // Asked when an editor opens on the cell.
    const std::optional<Utf8String> text = presenter_.BeginEdit(index.row(), index.column());
    return text ? QVariant(QtText(*text)) : QVariant();
  }
  return QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!IsCell(index)) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!IsCell(index) || role != Qt::EditRole) return false;
  const GridPresenter::EditResult result =
      presenter_.CommitEdit(index.row(), index.column(), Utf8Of(value.toString()));
  // An unchanged value counts as success, other outcomes as refusal. No dataChanged is sent from
  // here; ShowRowsAnew does that.
  return result.outcome == GridPresenter::Outcome::kStored ||
         result.outcome == GridPresenter::Outcome::kUnchanged;
}

// --- GridDisplay ------------------------------------------------------------

void GridModel::RowCountChanged(int before, int now) {
  // Rows come and go at the end: from 10 to 13 inserts rows 10 to 12, from 13 to 10 removes them.
  // Equal counts send nothing.
  if (now > before) {
    beginInsertRows(QModelIndex(), before, now - 1);
    endInsertRows();
  } else if (now < before) {
    beginRemoveRows(QModelIndex(), now, before - 1);
    endRemoveRows();
  }
}

void GridModel::ShowRowsAnew(int first, int last) {
  const int last_column = columnCount() - 1;
  if (first > last || last_column < 0) return;
  // A view sets an open editor anew from the row now at its place; the
  // editor keeps what it holds instead, and its edit goes to its own row.
  const auto edited = presenter_.EditedCell();
  if (!edited || edited->first < first || edited->first > last) {
    Q_EMIT dataChanged(index(first, 0), index(last, last_column));
    return;
  }
  // Up to four blocks surround the edited cell. For rows 2 to 8 of five columns with the edit at
  // row 4, column 2, they are rows 2 to 3, row 4 columns 0 to 1, row 4 columns 3 to 4, and rows 5
  // to 8.
  const auto [row, column] = *edited;
  if (row > first) Q_EMIT dataChanged(index(first, 0), index(row - 1, last_column));
  if (column > 0) Q_EMIT dataChanged(index(row, 0), index(row, column - 1));
  if (column < last_column) Q_EMIT dataChanged(index(row, column + 1), index(row, last_column));
  if (row < last) Q_EMIT dataChanged(index(row + 1, 0), index(last, last_column));
}

void GridModel::ReadAnew(const std::function<void()>& read) {
  beginResetModel();  // which closes every editor
  read();
  endResetModel();
}

// Nothing means that no editor was open; an empty string means that one was open and blank.
std::optional<Utf8String> GridModel::CloseEditor() {
  if (!view_) return std::nullopt;
  const std::optional<QString> text = view_->CloseOpenEditor();
  if (!text) return std::nullopt;
  return Utf8Of(*text);
}

bool GridModel::IsShown() const { return view_ && view_->isVisible(); }

void GridModel::SetRedraw(bool on) {
  if (view_) view_->setUpdatesEnabled(on);
}

void GridModel::ShowMessage(MessageKind kind, const Utf8String& text) {
  if (on_message_) on_message_(kind, QtText(text));
}

// Starting a running timer restarts it, so a newer request replaces a pending one.
void GridModel::CallBackIn(int ms) { call_back_.start(ms); }

}  // namespace kit
