/*
 * Stands between a table's rows in the database and the grid that displays them: it supplies
 * cells, carries an edit from its start to its storage, and follows changes of the file. BeginEdit
 * keeps the row's key and starting text in edit_, and CommitEdit stores by that key, so the edit
 * reaches its row even if another now stands at the place. A callback that books itself again
 * looks for changes and retries failed reads. A read that fails while cells are fetched is only
 * noted; the callback tells the user.
 */
#include "importer/app/grid_presenter.h"

#include <algorithm>
#include <climits>

#include "importer/db/sql_error.h"

namespace kit {

namespace {

// The grid counts in int, so a larger count is cut, not wrapped: 3,000,000,000 rows show as
// 2,147,483,647.
int ShownCount(std::int64_t rows) {
  return static_cast<int>(std::clamp<std::int64_t>(rows, 0, INT_MAX));
}

bool Named(const char* name, std::span<const char* const> names) {
  return std::any_of(names.begin(), names.end(),
                     [name](const char* n) { return std::string_view(n) == name; });
}

}  // namespace

GridPresenter::GridPresenter(SqliteConnection& connection, const TableDef& def,
                             const layout::Grid& layout)
    : connection_(connection), def_(def), rows_(connection, def_) {
  for (const char* name : layout.columns) {
    const auto column = std::find_if(def_.columns.begin(), def_.columns.end(),
                                     [name](const ColumnDef& c) { return c.name == name; });
    // A layout column the table lacks is left out of both lists, which must stay parallel: for A,
    // X, B without X in the table, grid column 1 is B in columns_ and in table_columns_.
    if (column == def_.columns.end()) continue;
    int width = layout::kColumnWidth;
    for (const layout::ColumnWidth& w : layout.widths)
      if (column->name == w.column) width = w.width;
    columns_.push_back(
        {column->name, width, AlignsRight(*column), Named(name, layout.money_columns)});
    table_columns_.push_back(static_cast<std::size_t>(column - def_.columns.begin()));
  }
  Recount();
}

void GridPresenter::ShowIn(GridDisplay* display) {
  display_ = display;
  if (display_) display_->CallBackIn(kLookMs);
}

int GridPresenter::ColumnOf(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].name == name) return static_cast<int>(i);
  return -1;
}

int GridPresenter::RowCount() const { return shown_rows_; }

void GridPresenter::NoteFailure(const SqlError& error) {
  // Only the first failure starts the countdown; if later ones did too, a grid that keeps asking
  // for cells would put the retry off again and again.
  if (!read_failed_) looks_to_retry_ = kRetryLooks;
  read_failed_ = true;
  retrying_ = true;
  failure_message_ = DatabaseErrorText(error);
}

const PagedRows::Row* GridPresenter::RowAt(int row) {
  std::optional<NoWaitForLocks> no_wait;
  // After a failure, reads do not wait for locks, so a locked file cannot hold up the grid at
  // every cell; this lasts until the function returns.
  if (retrying_) no_wait.emplace(connection_);
  SqlError error;
  const PagedRows::Row* values = rows_.At(row, &error);
  // No values and no error means there is no row at that place, which is not a failure.
  if (!values && error) NoteFailure(error);
  return values;
}

std::optional<ShownCell> GridPresenter::Cell(int row, int column) {
  if (!IsColumn(column)) return std::nullopt;
  const PagedRows::Row* values = RowAt(row);
  if (!values) return std::nullopt;
  const auto index = static_cast<std::size_t>(column);
  return ShownCellOf((*values)[table_columns_[index]], TableColumn(column), columns_[index].money);
}

void GridPresenter::Clicked(int row) {
  // The rows as the grid shows them: nothing is read for a click.
  clicked_.Clicked(row, rows_.At(row, nullptr));
}

void GridPresenter::CurrentRowMoved(int row) { clicked_.MovedTo(row); }

GridPresenter::Edit GridPresenter::EditOn(int row, int column, const PagedRows::Row& values) const {
  const std::size_t table_column = table_columns_[static_cast<std::size_t>(column)];
  // The key is the row's first value; the text comes from the table's column, whose index can
  // differ from the grid's.
  return {row, column, values.front(),
          EditorTextOf(values[table_column], def_.columns[table_column])};
}

std::optional<Utf8String> GridPresenter::BeginEdit(int row, int column) {
  // Asked again for the cell being edited, it gives the same text and keeps the key, whatever row
  // stands there now.
  if (edit_ && edit_->row == row && edit_->column == column) return edit_->text;
  edit_.reset();
  if (!IsColumn(column)) return std::nullopt;
  // The row the user clicked there, which the grid's following may have
  // moved from this place.
  const PagedRows::Row* values = clicked_.RowToEdit(row, RowAt(row));
  // The editor keeps the row from here on; a later edit is of its place.
  clicked_.Spend();
  if (!values) return std::nullopt;
  edit_ = EditOn(row, column, *values);
  return edit_->text;
}

GridPresenter::EditResult GridPresenter::Told(Outcome outcome, Utf8String message) {
  if (!message.empty() && display_) Tell(message);
  return {outcome, std::move(message)};
}

GridPresenter::EditResult GridPresenter::CommitEdit(int row, int column, const Utf8String& typed) {
  if (!IsColumn(column)) return {Outcome::kUnchanged, {}};
  std::optional<Edit> edit;
  // Taken out of edit_ first, so the edit is over on every path but a refusal by Stored, which
  // puts it back.
  edit.swap(edit_);
  clicked_.Spend();
  if (!edit || edit->row != row || edit->column != column) {
    // No edit began at this cell: it is of the row there now.
    SqlError error;
    // Read directly, not through RowAt: a failure here is told at once as the refusal of this edit
    // and starts no retry.
    const PagedRows::Row* values = rows_.At(row, &error);
    if (!values) {
      if (error) return Told(Outcome::kRefused, DatabaseErrorText(error));
      return Told(Outcome::kRowGone, Utf8String(kRowGoneMessage));
    }
    edit = EditOn(row, column, *values);
  }
  // Unchanged text is not stored, which also spares digits the editor does not show:
  // 0.30000000000000004 is edited as "0.3", and storing that would change the value.
  if (typed == edit->text) return {Outcome::kUnchanged, {}};
  EditResult result = Stored(row, column, *edit, typed);
  // After a refusal, the editor may try again.
  if (result.outcome == Outcome::kRefused) edit_ = std::move(edit);
  return result;
}

GridPresenter::EditResult GridPresenter::Stored(int row, int column, const Edit& edit,
                                                const Utf8String& typed) {
  const CellEdit value = EditOf(typed, TableColumn(column));
  if (!value.value) return Told(Outcome::kRefused, value.refusal);
  const std::size_t table_column = table_columns_[static_cast<std::size_t>(column)];
  SqlError error;
  // The row is found by the key from the start of the edit; the place alone could name another row
  // by now.
  switch (rows_.Update(row, edit.key, table_column, *value.value, &error)) {
    case PagedRows::Edit::kStored:
      // The row edited may stand elsewhere than the cell (the row clicked).
      ShowEveryRowAnew();
      return {Outcome::kStored, {}};
    // The message says that the edit is lost, since CommitEdit has already returned for text that
    // did not change.
    case PagedRows::Edit::kRowGone:
      return Told(Outcome::kRowGone, RowGoneMessage(true));
    case PagedRows::Edit::kFailed:
      break;
  }
  return Told(Outcome::kRefused, DatabaseErrorText(error));
}

void GridPresenter::Hold() {
  held_ = true;
  if (display_) display_->SetRedraw(false);
}

// Redrawing is switched on last, after the rows have been read anew. Reading anew also drops an
// edit under way.
void GridPresenter::Show(bool read_anew) {
  held_ = false;
  if (read_anew) {
    edit_.reset();
    if (display_)
      display_->ReadAnew([this] { Recount(false); });
    else
      Recount();
  }
  if (display_) display_->SetRedraw(true);
}

void GridPresenter::Recount(bool tell) {
  std::optional<NoWaitForLocks> no_wait;
  if (retrying_) no_wait.emplace(connection_);
  // Kept apart from read_failed_, so that Retry counts again only when the count itself failed.
  count_failed_ = false;
  if (SqlError error = rows_.Recount()) {
    count_failed_ = true;
    NoteFailure(error);
  }
  const int before = shown_rows_;
  shown_rows_ = ShownCount(rows_.count());
  if (tell && display_ && before != shown_rows_) display_->RowCountChanged(before, shown_rows_);
}

void GridPresenter::ShowEveryRowAnew() {
  if (display_ && shown_rows_ > 0) display_->ShowRowsAnew(0, shown_rows_ - 1);
}

void GridPresenter::FollowTheFile() {
  std::optional<Utf8String> typed;
  if (edit_) {
    SqlError error;
    if (rows_.HoldsKey(edit_->key, &error) == false) {
      // Closed before the rows are shown anew, which would close it without a word.
      typed = display_->CloseEditor();
      if (!typed) edit_.reset();  // no editor was open
    }
  }
  // Cleared before the reads below, so that a failure among them starts a full countdown of its
  // own.
  read_failed_ = false;
  Recount();
  ShowEveryRowAnew();
  if (!typed) return;
  // Compared with the text the editor began with: "12" changed to "15" adds the line that the edit
  // is not stored, "12" left alone does not.
  const bool changed = *typed != edit_->text;
  edit_.reset();
  Tell(RowGoneMessage(changed));
}

void GridPresenter::Retry() {
  read_failed_ = false;
  // Pages that failed are forgotten before the rows are shown anew, so that the display's requests
  // read them again. retrying_ stays set, so these reads do not wait for locks either.
  rows_.ForgetFailedPages();
  if (count_failed_) Recount();
  ShowEveryRowAnew();
}

void GridPresenter::OnCallBack() {
  if (!display_) return;
  // Booked before anything else, so that the early return below does not end the looks.
  display_->CallBackIn(kLookMs);
  // Nothing is read while the grid is held or a message is open; a callback that comes during a
  // message would otherwise change the rows or open a second one.
  if (held_ || telling_) return;
  if (rows_.FileChanged()) {
    FollowTheFile();  // every page read anew, those that failed too
  } else if (read_failed_) {
    // With kRetryLooks at 3, the count goes 2, 1, 0 and the third look retries.
    if (--looks_to_retry_ <= 0) Retry();
  } else if (retrying_) {
    // The rows read again since the last retry.
    retrying_ = false;
    // A look has found no new failure since the retry, so the trouble is over: reads may wait for
    // locks again and the next failure is told. Until then, repeated failures stay silent.
    failure_told_ = false;
  }
  // A failure in a hidden grid waits until the grid is shown. The flag is set before the message
  // opens, so it is told once.
  if (read_failed_ && !failure_told_ && display_->IsShown()) {
    failure_told_ = true;
    Tell(failure_message_);
  }
}

void GridPresenter::Tell(const Utf8String& message) {
  // The former value is put back, not false, so that a message within another does not let the
  // looks resume while the outer one is open.
  const bool telling = telling_;
  telling_ = true;
  // A refused edit, a row gone, a read that failed: each is a warning.
  display_->ShowMessage(MessageKind::kWarning, message);
  telling_ = telling;
}

KindGrids::KindGrids(MardoDatabase& database) {
  for (const RecordKindInfo& info : kRecordKinds) {
    // Each presenter goes to the slot of its kind's index, not to the next free one, so the order
    // of kRecordKinds does not matter.
    grids_[IndexOf(info.kind)] = std::make_unique<GridPresenter>(
        database.connection(), database.table(info.table_name).def(),
        layout::TabOf(info.kind).grid);
  }
}

}  // namespace kit
