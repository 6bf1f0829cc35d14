// The model behind one grid: the rows of one of Mardo's tables, edited in
// place. Rows are read a page at a time as the grid shows them (never all at
// once, PagedRows), and no read stays open while the window waits for
// input, so other programs can write Mardo.db while the grid shows it.
// Edits are stored at once, and every row is found by its hidden "Key", so
// an edit changes exactly the row it was made in, even when two rows hold
// the same values. Refresh shows the table anew after it changed.
//
// The model's columns are those of the table, in its order, the key first.
//
// Rows another program inserts, changes or deletes show at the grid's next
// read: the cached rows are used only while the file is unchanged
// (PagedRows::FileChanged), asked once in each turn of the event loop that
// reads.
//
// Values are shown as the program shows them: dates "dd/mm/yyyy", texts as
// they are stored, and the columns given a money format "###,##0.00"
// (thousands grouped, two decimals, the system's separators). A cell's
// editor starts with its text; a text left as it was stores nothing. What
// the user types is converted by the rule every value follows into a field
// (ConvertForField); a value that does not fit is refused with a message,
// and so is an edit of a row another program deleted. An edit that begins
// with a click goes to the row the user clicked, even when that click made
// the grid read anew and another row came to its place (ClickedRow; the
// view tells of its clicks, grid_view.h).
#pragma once

#include <QAbstractTableModel>
#include <QTimer>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "grid_cells.h"
#include "mardo_schema.h"
#include "paged_rows.h"

namespace kit {

class GridModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // REQUIRES the table is on connection with the columns of def, and
  // connection outlives the model. Counts its rows.
  GridModel(SqliteConnection& connection, const TableDef& def, QObject* parent = nullptr);

  // Columns shown with two decimals and grouped thousands.
  void SetMoneyColumns(std::set<std::string> names) { money_columns_ = std::move(names); }
  // Where a refused edit is reported.
  void SetErrorHandler(std::function<void(const QString&)> handler) {
    on_error_ = std::move(handler);
  }

  int KeyColumn() const { return ColumnOf(kKeyColumn); }
  // The model column of a table column, or -1.
  int ColumnOf(std::string_view name) const;
  // The name of the table column in a model column.
  QString FieldName(int model_column) const;

  // Shows the table anew: counts its rows again and forgets those read.
  void Refresh();
  // The user clicked a row (told before the click is handled, so before it
  // can make the grid read anything); the grid's current row moved.
  void Clicked(int row);
  void CurrentRowMoved(int row);
  // The rows held in memory: a few pages, whatever the size of the table.
  std::size_t CachedRowCount() const { return rows_.cached_rows(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const ColumnDef* Column(const QModelIndex& index) const;
  // The value of a cell as the database holds it; nothing when its row
  // cannot be read now.
  const CellValue* RawValue(const QModelIndex& index) const;
  // Once in each turn of the event loop that reads: when another program
  // changed the file, the grid follows it at the end of the turn.
  void NoticeChangesOfTheFile() const;
  // Counts the rows anew and shows them, keeping the current cell where
  // the rows still reach it.
  void FollowTheFile();
  // The same, once the events now waiting are handled (never while the
  // views are painting or an editor is closing).
  void FollowTheFileLater() const;
  // Tells the views that every row may show other values now.
  void ShowEveryRowAnew();
  QString DisplayText(const CellValue& raw, const ColumnDef& column) const;
  QString EditText(const CellValue& raw, const ColumnDef& column) const;
  void Report(const QString& message);
  // Reads again, a while after a read failed, what could not be read.
  void RetryFailedReads();

  TableDef def_;
  // The cell whose editor opened last (its text was asked for editing): the
  // key of its row and the text it opened with, so that its edit goes to
  // that row even when rows moved meanwhile.
  struct EditOrigin {
    int row = -1, column = -1;
    CellValue key;
    QString text;
  };
  mutable std::optional<EditOrigin> edit_origin_;
  // The row shown where the user clicked last.
  mutable ClickedRow clicked_;
  // Filled as the grid asks for rows, also by the const data().
  mutable PagedRows rows_;
  // The rows the views know of: changed only between the signals that tell them.
  int shown_rows_ = 0;
  bool count_failed_ = false;
  mutable bool file_asked_ = false;
  mutable QTimer retry_;
  std::set<std::string> money_columns_;
  std::function<void(const QString&)> on_error_;
};

// "###,##0.00": thousands grouped and two decimals, with the locale's
// separators.
QString MoneyText(double value, const QLocale& locale);

}  // namespace kit
