#include "row_cursor.h"

#include "field_conversion.h"

namespace kit {

RowCursor::RowCursor(const TableDef& def, std::unique_ptr<RowStore> store)
    : def_(def), store_(std::move(store)) {
  count_ = store_->CountRows();
}

std::size_t RowCursor::Column(std::string_view field) const {
  // The imports name the fields of a row mostly in the table's order: look
  // from the one after the last found first.
  const std::size_t n = def_.columns.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (last_column_ + 1 + k) % n;
    if (def_.columns[i].name == field) {
      last_column_ = i;
      return i;
    }
  }
  throw TableError("Field '" + std::string(field) + "' not found in table " + def_.name);
}

void RowCursor::Post() {
  if (state_ == State::kBrowse) return;
  TableRow& row = *row_;
  if (state_ == State::kNew)
    row[0] = store_->Insert(row);
  else
    store_->Update(row);
  ++changes_;
  state_ = State::kBrowse;
}

void RowCursor::Cancel() {
  if (state_ == State::kNew) {
    state_ = State::kBrowse;
    --count_;
    try {
      row_ = store_->ReadLast();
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

void RowCursor::Append() {
  Post();
  if (row_)
    row_->assign(def_.columns.size(), Null{});  // the room of the row before, reused
  else
    row_ = TableRow(def_.columns.size());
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
  state_ = State::kChanged;
}

void RowCursor::SetField(std::string_view field, const FieldValue& value) {
  const std::size_t column = Column(field);
  if (!row_ || state_ == State::kBrowse)
    throw TableError("Table " + def_.name + " is not in edit or append mode");
  if (column == 0) throw TableError("Field '" + std::string(field) + "' cannot be modified");
  (*row_)[column] = ConvertForField(value, def_.columns[column].kind, field);
}

FieldValue RowCursor::GetField(std::string_view field) {
  const std::size_t column = Column(field);
  if (!row_) return Null{};
  return (*row_)[column];
}

void RowCursor::First() {
  Post();
  row_ = store_->ReadFirst();
  eof_ = !row_.has_value();
}

void RowCursor::Next() {
  Post();
  if (!row_) {
    eof_ = true;
    return;
  }
  if (std::optional<TableRow> next = store_->ReadNext((*row_)[0]))
    row_ = std::move(next);
  else
    eof_ = true;
}

void RowCursor::Empty() {
  store_->RemoveAll();
  ++changes_;
  count_ = 0;
  row_.reset();
  state_ = State::kBrowse;
  eof_ = true;
}

void RowCursor::SuspendDisplay() {
  if (suspended_++ == 0 && display_hook_) display_hook_(true);
}

void RowCursor::ResumeDisplay() {
  if (suspended_ == 0) return;
  if (--suspended_ == 0 && display_hook_) display_hook_(false);
}

void RowCursor::EndDisplaySuspension() {
  if (suspended_ == 0) return;
  suspended_ = 1;
  ResumeDisplay();
}

void RowCursor::Forget() {
  ++changes_;
  row_.reset();
  state_ = State::kBrowse;
  eof_ = true;
  count_ = store_->CountRows();
}

}  // namespace kit
