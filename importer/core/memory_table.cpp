/*
 * Keeps rows in a vector with one current position, and state_ tells whether the current row is
 * stored, new or being changed. Append and Edit open a row, SetField writes straight into it, and
 * Post or Cancel closes it. Append, First and Next post an open row before they move, so a failed
 * store stops them with the position unchanged.
 */
#include "memory_table.h"

#include "field_conversion.h"

namespace kit {

MemoryTable::MemoryTable(const TableDef& def) : def_(def) {}

std::size_t MemoryTable::Column(std::string_view field) const {
  for (std::size_t i = 0; i < def_.columns.size(); ++i)
    if (def_.columns[i].name == field) return i;
  throw TableError("Field '" + std::string(field) + "' not found in table " + def_.name);
}

FieldValue MemoryTable::Value(std::size_t row, std::string_view field) const {
  return rows_.at(row)[Column(field)];
}

std::vector<FieldValue> MemoryTable::ColumnValues(std::string_view field) const {
  const std::size_t col = Column(field);
  std::vector<FieldValue> values;
  values.reserve(rows_.size());
  for (const auto& row : rows_) values.push_back(row[col]);
  return values;
}

void MemoryTable::Post() {
  if (state_ == State::kBrowse) return;
  if (fail_next_store_) {
    // Cleared before the throw, so just one store fails. state_ is left alone: the row stays open
    // and can be posted again or cancelled.
    fail_next_store_ = false;
    throw TableError("the table refused the row");
  }
  state_ = State::kBrowse;
}

void MemoryTable::Cancel() {
  if (state_ == State::kNew) {
    // A new row is the last one, so no other row shifts. Its key is not given out again.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*current_));
    current_ = rows_.empty() ? std::nullopt : std::optional<std::size_t>(rows_.size() - 1);
    eof_ = rows_.empty();
  } else if (state_ == State::kChanged) {
    rows_[*current_] = before_edit_;
  }
  state_ = State::kBrowse;
}

void MemoryTable::Append() {
  Post();
  std::vector<FieldValue> row(def_.columns.size());
  row[0] = next_key_++;  // the hidden key
  rows_.push_back(std::move(row));
  current_ = rows_.size() - 1;
  state_ = State::kNew;
  eof_ = false;
}

void MemoryTable::Edit() {
  if (!current_) {
    Append();
    return;
  }
  // An open row keeps its first saved copy, so Cancel undoes every change since the Edit that
  // opened it.
  if (state_ != State::kBrowse) return;
  before_edit_ = rows_[*current_];
  state_ = State::kChanged;
}

void MemoryTable::SetField(std::string_view field, const FieldValue& value) {
  std::size_t col = Column(field);
  if (!current_ || state_ == State::kBrowse)
    throw TableError("Table " + def_.name + " is not in edit or append mode");
  // When the conversion throws, the field keeps its old value.
  rows_[*current_][col] = ConvertForField(value, def_.columns[col].kind, field);
}

FieldValue MemoryTable::GetField(std::string_view field) {
  std::size_t col = Column(field);
  if (!current_) return Null{};
  return rows_[*current_][col];
}

void MemoryTable::First() {
  Post();
  current_ = rows_.empty() ? std::nullopt : std::optional<std::size_t>(0);
  eof_ = rows_.empty();
}

void MemoryTable::Next() {
  Post();
  if (!current_) {
    eof_ = true;
    return;
  }
  // At the last row the position stays and only eof_ changes, so GetField still reads that row.
  if (*current_ + 1 < rows_.size())
    ++*current_;
  else
    eof_ = true;
}

void MemoryTable::Empty() {
  // next_key_ runs on, so rows added later get keys not used before.
  rows_.clear();
  current_.reset();
  state_ = State::kBrowse;
  eof_ = true;
}

}  // namespace kit
