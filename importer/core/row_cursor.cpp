#include "importer/core/row_cursor.h"

#include <algorithm>
#include <bit>

#include "importer/core/field_conversion.h"

namespace kit {

namespace {

const FieldValue kNoValue = Null{};

}  // namespace

RowCursor::RowCursor(const TableDef& def, std::unique_ptr<RowStore> store)
    : def_(def), store_(std::move(store)), kept_texts_(def_.columns.size()) {
  count_ = store_->CountRows();
}

Field RowCursor::FieldOf(std::string_view name) const {
  for (std::size_t i = 0; i < def_.columns.size(); ++i)
    if (def_.columns[i].name == name) return Field(i);
  throw TableError(Utf8String("Field '" + std::string(name) + "' not found in table " + def_.name));
}

void RowCursor::Post() {
  if (state_ == State::kBrowse) return;
  TableRow& row = *row_;
  if (state_ == State::kNew) {
    ClearStale();
    row[0] = store_->Insert(row);
  } else if (!changed_.empty()) {
    std::sort(changed_.begin(), changed_.end());
    store_->Update(row, changed_);
  }
  ++changes_;
  state_ = State::kBrowse;
}

void RowCursor::Cancel() {
  if (state_ == State::kNew) {
    state_ = State::kBrowse;
    --count_;
    stale_ = 0;
    try {
      if (!store_->ReadLast(*row_)) row_.reset();
      row_reads_.reset();
    } catch (const TableError&) {
      // The rows cannot be read now (another program locks them): leave no
      // current row rather than fail while dropping one.
      row_.reset();
    }
    eof_ = !row_.has_value();
  } else if (state_ == State::kChanged) {
    state_ = State::kBrowse;
    row_ = before_edit_;
  }
}

void RowCursor::UpdateRow(std::int64_t key, const FieldChanges& changes) {
  Post();
  // The changes are made as an edit of a row that holds only the key, so
  // that the store writes only the fields set. The row changed may be the
  // current one, or one a store read ahead: the table is left at its end, as
  // a walk leaves it, and a row that failed to store is not left pending.
  row_.emplace(def_.columns.size());
  (*row_)[0] = key;
  row_reads_.reset();
  changed_.clear();
  state_ = State::kChanged;
  eof_ = true;
  try {
    for (const auto& [field, value] : changes) SetField(field, value);
    Post();
  } catch (...) {
    state_ = State::kBrowse;
    row_.reset();
    throw;
  }
  row_.reset();
}

void RowCursor::Append() {
  Post();
  const std::size_t width = def_.columns.size();
  if (!row_)
    row_.emplace(width);
  else
    row_->resize(width);  // a row a walk of some fields read has them all
  if (width <= kMaskedColumns) {
    stale_ = width == kMaskedColumns ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
  } else {
    TableRow& row = *row_;
    for (std::size_t column = 0; column < width; ++column) Clear(column, row[column]);
  }
  row_reads_.reset();
  state_ = State::kNew;
  ++count_;
  eof_ = false;
}

void RowCursor::Edit() {
  if (!row_) {
    Append();
    return;
  }
  if (state_ != State::kBrowse) return;
  before_edit_ = *row_;
  changed_.clear();
  state_ = State::kChanged;
}

void RowCursor::FailToSet(std::size_t column) const {
  if (state_ == State::kBrowse)
    throw TableError(Utf8String("Table " + def_.name + " is not in edit or append mode"));
  throw TableError(Utf8String("Field '" + def_.columns[column].name + "' cannot be modified"));
}

void RowCursor::ClearStale() {
  TableRow& row = *row_;
  for (std::uint64_t stale = stale_; stale != 0; stale &= stale - 1) {
    const auto column = static_cast<std::size_t>(std::countr_zero(stale));
    Clear(column, row[column]);
  }
  stale_ = 0;
}

std::optional<TableRow> RowCursor::pending_row() const {
  if (state_ == State::kBrowse) return std::nullopt;
  TableRow row = *row_;
  for (std::size_t column = 0; column < row.size(); ++column)
    if (IsStale(column)) row[column] = Null{};
  return row;
}

std::string& RowCursor::TakeKeptText(std::size_t column, FieldValue& slot) {
  return slot.emplace<std::string>(std::move(kept_texts_[column]));
}

void RowCursor::KeepTextAside(std::size_t column, FieldValue& slot) {
  kept_texts_[column].swap(std::get<std::string>(slot));
}

void RowCursor::NoteChanged(std::size_t column) {
  if (std::find(changed_.begin(), changed_.end(), column) == changed_.end())
    changed_.push_back(column);
}

void RowCursor::SetField(Field field, const FieldValue& value) {
  const std::size_t column = field.column();
  CheckSettable(column);
  FieldValue& slot = (*row_)[column];
  // Numbers and dates of their field's kind, most of what an import sets,
  // go straight in (such a field holds no text); the rest takes PutOther.
  const ColumnKind kind = def_.columns[column].kind;
  if (const auto* n = std::get_if<std::int64_t>(&value); n && kind == ColumnKind::kInteger)
    slot = *n;
  else if (const auto* date = std::get_if<Date>(&value); date && kind == ColumnKind::kDate)
    slot = *date;
  else if (const auto* real = std::get_if<double>(&value); real && kind == ColumnKind::kReal)
    slot = *real;
  else
    PutOther(column, slot, value);
  NoteSet(column);
}

void RowCursor::PutOther(std::size_t column, FieldValue& slot, const FieldValue& value) {
  const ColumnDef& def = def_.columns[column];
  // A value of another kind is converted before the row changes, so that
  // one that does not fit leaves it as it was.
  if (HasKindOfField(value, def.kind))
    Put(column, slot, value);
  else
    Put(column, slot, ConvertForField(value, def.kind, def.name));
}

void RowCursor::SetText(Field field, std::string_view text) {
  const std::size_t column = field.column();
  CheckSettable(column);
  FieldValue& slot = (*row_)[column];
  if (def_.columns[column].kind == ColumnKind::kText)
    PutText(column, slot, text);
  else
    PutTextOfOtherKind(column, slot, text);
  NoteSet(column);
}

void RowCursor::PutTextOfOtherKind(std::size_t column, FieldValue& slot, std::string_view text) {
  PutOther(column, slot, FieldValue(std::string(text)));
}

const FieldValue& RowCursor::GetField(Field field) {
  const std::size_t column = field.column();
  if (column >= def_.columns.size() || (row_reads_ && !(*row_reads_)[column])) FailToGet(column);
  if (!row_ || IsStale(column)) return kNoValue;
  return (*row_)[column];
}

void RowCursor::FailToGet(std::size_t column) const {
  throw TableError(Utf8String("Field '" +
                              (column < def_.columns.size() ? def_.columns[column].name : "?") +
                              "' is not read in this walk of table " + def_.name));
}

void RowCursor::ReadOnlyFields(const std::vector<Field>& fields) {
  auto reads = std::make_shared<std::vector<bool>>(def_.columns.size(), false);
  (*reads)[0] = true;
  for (const Field& field : fields) reads->at(field.column()) = true;
  std::vector<std::size_t> columns;
  for (std::size_t i = 0; i < reads->size(); ++i)
    if ((*reads)[i]) columns.push_back(i);
  store_->ReadColumns(columns);
  walk_reads_ = std::move(reads);
}

void RowCursor::AllFieldsRead() {
  if (!walk_reads_) return;
  store_->ReadColumns({});
  walk_reads_.reset();
}

void RowCursor::First() {
  Post();
  const bool had_row = row_.has_value();
  if (!had_row) row_.emplace();
  bool found = false;
  try {
    found = store_->ReadFirst(*row_);
  } catch (const TableError&) {
    if (!had_row) row_.reset();
    throw;
  }
  if (found)
    MarkRowRead();
  else
    row_.reset();
  eof_ = !found;
}

void RowCursor::Next() {
  Post();
  if (!row_) {
    eof_ = true;
    return;
  }
  if (store_->ReadNext((*row_)[0], *row_))
    MarkRowRead();
  else
    eof_ = true;
}

void RowCursor::Empty() {
  store_->RemoveAll();
  ++changes_;
  count_ = 0;
  row_.reset();
  stale_ = 0;
  state_ = State::kBrowse;
  eof_ = true;
}

std::int64_t RowCursor::CountAnew() {
  const std::int64_t counted = store_->CountRows() + (state_ == State::kNew ? 1 : 0);
  if (counted != count_) {
    count_ = counted;
    ++changes_;
  }
  return count_;
}

void RowCursor::Forget() {
  ++changes_;
  row_.reset();
  stale_ = 0;
  state_ = State::kBrowse;
  eof_ = true;
  count_ = store_->CountRows();
}

}  // namespace kit
