// What a grid of travin's window shows of one of Mardo's tables and how it
// is edited, the same in every window: the columns the layout gives it, the
// text of each cell, the rows read a page at a time (PagedRows), following
// what other programs write to the file, and the edit of a cell from its
// start to its outcome. A window shows a presenter through its toolkit's
// grid, which implements GridDisplay over it; the grid forwards what the
// user does and draws what the presenter gives.
//
// Following the file. The presenter looks at the file once every kLookMs,
// when the window calls it back (GridDisplay::CallBackIn), and never while
// the grid is held by an operation. When another program changed the file,
// the grid follows it: it counts its rows anew and shows them all anew,
// rows added or taken away at its end so that the current cell and the
// scrolling stay. An editor open on a row that is gone is closed then, with
// kRowGoneMessage at once, followed by kEditNotStoredMessage when the user
// had typed something there. An editor on a row that is still there stays
// open, and its edit goes to its row wherever that now stands.
//
// A failed read (another program held Mardo.db longer than the busy
// timeout) leaves its rows empty on the screen. It is tried again at every
// kRetryLooks-th look, and told once, at the first look after it while the
// grid is shown; once the rows read again, a later failure is told again.
//
// Editing. BeginEdit gives the text an editor starts with and notes the
// row's key and that text; CommitEdit stores what was typed into that row,
// found by its key. A text left as it was stores nothing. An edit that
// begins with a click goes to the row clicked, even when the grid followed
// the file between the click and the edit (ClickedRow).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "importer/app/grid_cells.h"
#include "importer/app/message_kind.h"
#include "importer/app/window_layout.h"
#include "importer/core/mardo_schema.h"
#include "importer/core/record_kinds.h"
#include "importer/core/text_types.h"
#include "importer/db/mardo_database.h"
#include "importer/db/paged_rows.h"
#include "importer/db/sqlite_connection.h"

namespace kit {

// What a presenter asks of the grid that shows it. Rows and columns count
// from 0; columns are the presenter's (GridPresenter::columns).
class GridDisplay {
 public:
  virtual ~GridDisplay() = default;
  // The grid has `now` rows instead of `before`: rows added or taken away
  // at its end, the current cell and the scrolling kept.
  virtual void RowCountChanged(int before, int now) = 0;
  // Rows first to last may show other values now; an open editor keeps
  // what it holds.
  virtual void ShowRowsAnew(int first, int last) = 0;
  // The grid reads its rows anew, from its first: read() counts them; an
  // open editor closes without storing anything.
  virtual void ReadAnew(const std::function<void()>& read) = 0;
  // Closes the open editor without storing anything: the text it held, or
  // nothing when no editor was open.
  virtual std::optional<Utf8String> CloseEditor() = 0;
  // Whether the grid is on the screen (its tab is the one shown).
  virtual bool IsShown() const = 0;
  // Off: the grid is not redrawn until it is on again.
  virtual void SetRedraw(bool on) = 0;
  // A message box over the window with the icon of its kind (lines broken
  // by "\r\n"); returns once the user closed it.
  virtual void ShowMessage(MessageKind kind, const Utf8String& text) = 0;
  // Calls GridPresenter::OnCallBack once, ms milliseconds from now, from the
  // window's event loop.
  virtual void CallBackIn(int ms) = 0;
};

class GridPresenter {
 public:
  struct Column {
    std::string name;
    int width;           // in form pixels
    bool right_aligned;  // numbers
    bool money;          // shown with two decimals and grouped thousands
  };

  enum class Outcome {
    kStored,
    kUnchanged,  // the text as it was: nothing stored
    kRefused,    // the value does not fit its field, or the database refused: the editor
                 // may try again
    kRowGone,    // another program deleted the row: the editor closes
  };
  struct [[nodiscard]] EditResult {
    Outcome outcome;
    // What the user was told in a message box (lines broken by "\r\n");
    // empty when stored or unchanged.
    Utf8String message;
  };

  static constexpr int kLookMs = 500;
  static constexpr int kRetryLooks = 4;

  // REQUIRES the table of def is on connection, the connection outlives the
  // presenter. The grid's columns are those of layout found in def, in the
  // layout's order (the key and every other column stay hidden). Counts the
  // rows.
  GridPresenter(SqliteConnection& connection, const TableDef& def, const layout::Grid& layout);
  GridPresenter(const GridPresenter&) = delete;
  GridPresenter& operator=(const GridPresenter&) = delete;

  // The grid that shows the presenter from now on (nullptr: none); the
  // looks at the file start.
  void ShowIn(GridDisplay* display);

  const std::vector<Column>& columns() const { return columns_; }
  // The column of that name, or -1.
  int ColumnOf(std::string_view name) const;
  int RowCount() const;
  // A cell as the grid shows it; nothing when its row cannot be read now
  // (the cell then shows empty).
  std::optional<ShownCell> Cell(int row, int column);

  // The user clicked a row (before the click is handled); the grid's
  // current row moved.
  void Clicked(int row);
  void CurrentRowMoved(int row);
  // An editor opens on a cell: the text it starts with, or nothing when the
  // cell cannot be edited now. While an edit of that cell is under way, its
  // text as it began.
  std::optional<Utf8String> BeginEdit(int row, int column);
  // The editor of a cell closed on the text typed: stores it into the row
  // the edit began on (or the row at the cell now, when none began there).
  // A refusal is told in a message box before this returns.
  EditResult CommitEdit(int row, int column, const Utf8String& typed);
  // The editor closed without CommitEdit (Escape).
  void EditClosed() { edit_.reset(); }
  // The cell of the edit under way, as {row, column}.
  std::optional<std::pair<int, int>> EditedCell() const {
    if (!edit_) return std::nullopt;
    return std::pair{edit_->row, edit_->column};
  }

  // While an operation goes through the table: not redrawn, the file not
  // looked at. Shown again after, read anew first when read_anew (the table
  // changed meanwhile); an open editor is closed then, nothing stored.
  void Hold();
  void Show(bool read_anew);

  // The window's call-back: a look at the file.
  void OnCallBack();

  // The rows held in memory: a few pages, whatever the size of the table.
  std::size_t CachedRowCount() const { return rows_.cached_rows(); }

 private:
  // The edit under way: its cell, its row's key and the text it began with.
  struct Edit {
    int row;
    int column;
    CellValue key;
    Utf8String text;
  };

  // An edit of a cell of the row values, begun now.
  Edit EditOn(int row, int column, const PagedRows::Row& values) const;
  // The outcome of an edit, its message told.
  EditResult Told(Outcome outcome, Utf8String message);
  EditResult Stored(int row, int column, const Edit& edit, const Utf8String& typed);
  const ColumnDef& TableColumn(int column) const { return def_.columns[table_columns_[column]]; }
  bool IsColumn(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < columns_.size();
  }
  // The row at a place; nothing when it cannot be read now (a failure is
  // noted for its retry and its message).
  const PagedRows::Row* RowAt(int row);
  // A read the database refused: told and tried again on the schedule.
  void NoteFailure(const SqlError& error);
  // Counts the rows anew and shows them, the open editor's row looked at
  // first: when it is gone, the editor is closed and the user told.
  void FollowTheFile();
  // Counts the rows anew; tells the grid how many there are now, unless
  // it reads anew.
  void Recount(bool tell = true);
  // Lets what failed be read again.
  void Retry();
  void ShowEveryRowAnew();
  void Tell(const Utf8String& message);

  SqliteConnection& connection_;
  TableDef def_;
  PagedRows rows_;
  std::vector<Column> columns_;
  std::vector<std::size_t> table_columns_;  // the table's column of each grid column
  GridDisplay* display_ = nullptr;
  int shown_rows_ = 0;
  std::optional<Edit> edit_;
  ClickedRow clicked_;
  bool held_ = false;
  bool telling_ = false;  // a message box is open: the call-backs only look again later
  // Failed reads: one since the last retry (and why), the count among them;
  // the looks until the next retry; told since the rows last read. Until
  // they read again, reads do not wait for another program's lock, so that
  // the window stays responsive.
  bool read_failed_ = false;
  Utf8String failure_message_;
  bool count_failed_ = false;
  int looks_to_retry_ = 0;
  bool failure_told_ = false;
  bool retrying_ = false;
};

// The grids of the five kinds' tables, each with its presenter.
class KindGrids {
 public:
  // REQUIRES the database outlives this, its six tables open.
  explicit KindGrids(MardoDatabase& database);
  GridPresenter& Of(RecordKind kind) { return *grids_[IndexOf(kind)]; }

 private:
  std::array<std::unique_ptr<GridPresenter>, kRecordKinds.size()> grids_;
};

}  // namespace kit
