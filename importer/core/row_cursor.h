// The contract of Table (table.h), kept once: the current row, its state
// (browsed, new, changed), the end mark and the row count. Where the rows
// are kept is left to a RowStore: in memory for the tests, in Mardo.db for
// travin.
//
// The current row holds its values in column order, the key first. A new row
// has a Null key until it is stored; the store gives it its key then.
//
// An import appends row after row into the same current row. Append clears
// nothing: each field keeps the value of the row before, read as Null until
// it is set, and the fields not set are made Null only when the row is
// stored. A text is assigned into the room of the text before (a field
// emptied keeps that room aside for its next text), so that setting a field
// makes and frees no string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "importer/core/field_value.h"
#include "importer/core/mardo_schema.h"
#include "importer/core/table.h"

namespace kit {

using TableRow = std::vector<FieldValue>;

// The rows of one table in key order. Every failure throws TableError.
class RowStore {
 public:
  virtual ~RowStore() = default;

  virtual std::int64_t CountRows() = 0;
  // Reads into row the row with the lowest key, the one with the next
  // higher key than key (which may be a value of row), and the one with the
  // highest key; false when there is none. row's room is reused: a walk
  // reads thousands of rows into the same one. When there is none, and when
  // a row's value does not fit its field (which throws), row stays as it
  // was and so does the walk.
  virtual bool ReadFirst(TableRow& row) = 0;
  virtual bool ReadNext(const FieldValue& key, TableRow& row) = 0;
  virtual bool ReadLast(TableRow& row) = 0;
  // Stores a new row (its key Null) and returns the key it was given.
  virtual std::int64_t Insert(const TableRow& row) = 0;
  // Stores the values of columns (ascending, not the key) of a changed row
  // in the row with its key; its other columns stay as they are.
  virtual void Update(const TableRow& row, const std::vector<std::size_t>& columns) = 0;
  virtual void RemoveAll() = 0;
  // Table::ReadsBackAsSet, for the rows this store keeps.
  virtual bool ReadsBackAsSet() = 0;
  // From now on ReadFirst and ReadNext need to give only the values of
  // columns (ascending, the key first; empty: every column); a store may
  // leave the others Null. ReadLast always gives every column.
  virtual void ReadColumns(const std::vector<std::size_t>& columns) = 0;
};

class RowCursor : public Table {
 public:
  // Counts the rows of store; throws TableError when it cannot.
  RowCursor(const TableDef& def, std::unique_ptr<RowStore> store);

  const std::string& name() const final { return def_.name; }
  std::int64_t RowCount() final { return count_; }
  // Counts the stored rows again and keeps that count (a new row not yet
  // stored included): another program may have stored or removed rows since
  // they were counted. Inside a unit of work, which holds the write lock,
  // the count stays true until it ends. A count that moved is a change of
  // the rows (changes()). Throws TableError when the rows cannot be counted.
  std::int64_t CountAnew();
  void Append() final;
  void Edit() final;
  Field FieldOf(std::string_view name) const final;
  using Table::GetField;
  using Table::SetField;
  void SetField(Field field, const FieldValue& value) final;
  void SetText(Field field, std::string_view text) final;
  const FieldValue& GetField(Field field) final;
  void ReadOnlyFields(const std::vector<Field>& fields) final;
  void AllFieldsRead() final;
  void First() final;
  void Next() final;
  bool Eof() const final { return eof_; }
  void Post() final;
  void Cancel() final;
  void UpdateRow(std::int64_t key, const FieldChanges& changes) final;
  bool ReadsBackAsSet() final { return store_->ReadsBackAsSet(); }
  void Empty() final;

  const TableDef& def() const { return def_; }

  // Raised whenever this table changed its rows (a row stored, the table
  // emptied), forgot what it knew of them (Forget) or found their count
  // moved (CountAnew): a grid showing the table needs to read it anew only
  // when this moved.
  std::uint64_t changes() const { return changes_; }

 protected:
  // Forgets the current row and counts the rows again.
  void Forget();
  // The current row when it is new or changed and not stored yet.
  std::optional<TableRow> pending_row() const;
  bool pending_is_new() const { return state_ == State::kNew; }

 private:
  // After First or Next read a row: it holds the columns the walk reads.
  void MarkRowRead() {
    if (row_reads_ != walk_reads_) row_reads_ = walk_reads_;  // copied only when they changed
  }
  // Every field an import sets passes through these: the common cases are
  // inline, the rare ones out of line.
  //
  // Throws TableError unless column (not the key) may be set now: the row
  // is new (a row is current then) or in edit mode.
  void CheckSettable(std::size_t column) const {
    if (state_ == State::kBrowse || column == 0) FailToSet(column);
  }
  [[noreturn, gnu::noinline]] void FailToSet(std::size_t column) const;
  // Throws TableError: column is not a field, or not read in this walk.
  [[noreturn, gnu::noinline]] void FailToGet(std::size_t column) const;
  // value, of column's kind, into slot, the value of column: a text into
  // the room it had. A field holds values of its own kind only, so a text
  // is replaced only by a text or by Null.
  void Put(std::size_t column, FieldValue& slot, const FieldValue& value) {
    if (const auto* n = std::get_if<std::int64_t>(&value))
      slot.emplace<std::int64_t>(*n);
    else if (const auto* text = std::get_if<std::string>(&value))
      PutText(column, slot, *text);
    else if (const auto* date = std::get_if<Date>(&value))
      slot.emplace<Date>(*date);
    else if (const auto* real = std::get_if<double>(&value))
      slot.emplace<double>(*real);
    else
      Clear(column, slot);
  }
  // text into slot, in the room of the text it held or column kept aside;
  // the empty text is Null.
  void PutText(std::size_t column, FieldValue& slot, std::string_view text) {
    if (text.empty()) {
      Clear(column, slot);
      return;
    }
    auto* held = std::get_if<std::string>(&slot);
    if (!held) held = &TakeKeptText(column, slot);
    held->assign(text.data(), text.size());  // text may be held itself
  }
  // slot, the value of column, made Null; a text's room is kept aside.
  void Clear(std::size_t column, FieldValue& slot) {
    if (std::holds_alternative<std::string>(slot)) KeepTextAside(column, slot);
    slot = Null{};
  }
  void KeepTextAside(std::size_t column, FieldValue& slot);
  // slot, the value of column, made the text column kept aside.
  std::string& TakeKeptText(std::size_t column, FieldValue& slot);
  // SetField of a text, of Null or of a value to convert: out of line, so
  // that the numbers and dates SetField puts in directly cost no more.
  [[gnu::noinline]] void PutOther(std::size_t column, FieldValue& slot, const FieldValue& value);
  // SetText into a field of another kind: the text converted as SetField converts it.
  [[gnu::noinline]] void PutTextOfOtherKind(std::size_t column, FieldValue& slot,
                                            std::string_view text);
  // After column was set: Append clears it, Post stores it.
  void NoteSet(std::size_t column) {
    if (column < kMaskedColumns) stale_ &= ~(std::uint64_t{1} << column);
    if (state_ == State::kChanged) NoteChanged(column);
  }
  void NoteChanged(std::size_t column);

  TableDef def_;
  std::unique_ptr<RowStore> store_;
  std::int64_t count_ = 0;
  // The current row; nothing when there is none.
  std::optional<TableRow> row_;
  TableRow before_edit_;
  enum class State { kBrowse, kNew, kChanged } state_ = State::kBrowse;
  // The columns set since Edit, in the order first set.
  std::vector<std::size_t> changed_;
  bool eof_ = true;
  // The columns First and Next read (ReadOnlyFields), and those the current
  // row holds, by column; null for every column. A row read shares the
  // marks of the walk that read it.
  using ColumnMarks = std::shared_ptr<const std::vector<bool>>;
  ColumnMarks walk_reads_;
  ColumnMarks row_reads_;
  std::uint64_t changes_ = 0;
  // The fields of a new row that still hold the values of the row before
  // (bit i for column i): they read as Null, and ClearStale makes them Null
  // before the row is stored. Only a new row not yet stored has any; one of
  // more columns than the mask holds is cleared whole by Append instead.
  std::uint64_t stale_ = 0;
  static constexpr std::size_t kMaskedColumns = 64;
  bool IsStale(std::size_t column) const {
    return column < kMaskedColumns && (stale_ >> column & 1) != 0;
  }
  void ClearStale();
  // The room of the text each column held last, while it holds none.
  std::vector<std::string> kept_texts_;
};

}  // namespace kit
