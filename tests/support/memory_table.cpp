/*
 * Keeps a table's rows in memory behind the RowCursor interface and lets a test make a store fail.
 * The cursor owns the MemoryRows, while MemoryTable keeps a plain pointer to the same object to
 * reach its switches and rows. Column 0 of a row holds its key, and the searches rely on the rows
 * staying in key order.
 */
#include "tests/support/memory_table.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace kit {

// The rows in a vector in key order; keys count up from 1 and are never
// given twice.
class MemoryRows final : public RowStore {
 public:
  std::int64_t CountRows() override { return static_cast<std::int64_t>(rows_.size()); }
  bool ReadFirst(TableRow& row) override {
    if (rows_.empty()) return false;
    row = rows_.front();
    return true;
  }
  bool ReadNext(const FieldValue& key, TableRow& row) override {
    // Finds the first row with a greater key: among keys 1, 2 and 3, key 2 leads to 3, and key 3
    // to no row.
    const auto after =
        std::upper_bound(rows_.begin(), rows_.end(), KeyOf(key),
                         [](std::int64_t k, const TableRow& r) { return k < KeyOf(r[0]); });
    if (after == rows_.end()) return false;
    row = *after;
    return true;
  }
  bool ReadLast(TableRow& row) override {
    if (rows_.empty()) return false;
    row = rows_.back();
    return true;
  }
  std::int64_t Insert(const TableRow& row) override {
    // Refusing comes before a key is taken, so a refused row uses up no key and changes nothing.
    Refuse();
    const std::int64_t key = next_key_++;
    rows_.push_back(row);
    rows_.back()[0] = key;
    return key;
  }
  void Update(const TableRow& row, const std::vector<std::size_t>& columns) override {
    Refuse();
    const std::int64_t key = KeyOf(row[0]);
    const auto at =
        std::lower_bound(rows_.begin(), rows_.end(), key,
                         [](const TableRow& r, std::int64_t k) { return KeyOf(r[0]) < k; });
    // lower_bound may stop at a row with a higher key, hence the second test. An unknown key
    // changes nothing.
    if (at == rows_.end() || KeyOf((*at)[0]) != key) return;
    for (std::size_t column : columns) (*at)[column] = row[column];
  }
  // Rows in memory are given whole: the cursor keeps a walk to its fields.
  void ReadColumns(const std::vector<std::size_t>&) override {}
  // next_key_ is kept: after three inserts and a clearing, the next row gets key 4.
  void RemoveAll() override { rows_.clear(); }
  bool ReadsBackAsSet() override { return reads_back_as_set; }

  const std::vector<TableRow>& stored() const { return rows_; }
  bool fail_next_store = false;
  bool reads_back_as_set = true;  // rows are kept as they were given

 private:
  static std::int64_t KeyOf(const FieldValue& key) { return std::get<std::int64_t>(key); }
  void Refuse() {
    if (!fail_next_store) return;
    // Lowered before the throw, so only one store fails and a retry goes through.
    fail_next_store = false;
    throw TableError(Utf8String("the table refused the row"));
  }

  std::vector<TableRow> rows_;
  std::int64_t next_key_ = 1;
};

MemoryTable::MemoryTable(const TableDef& def) : MemoryTable(def, new MemoryRows) {}

// Takes the pointer as a parameter so that it can go both to the base, which owns it, and to
// rows_.
MemoryTable::MemoryTable(const TableDef& def, MemoryRows* rows)
    : RowCursor(def, std::unique_ptr<RowStore>(rows)), rows_(rows) {}

void MemoryTable::FailNextStore() { rows_->fail_next_store = true; }

void MemoryTable::ClaimNotToReadBackAsSet() { rows_->reads_back_as_set = false; }

// Shows the table as if the cursor's pending row were already stored: a new one goes last, a
// changed one replaces the row with its key. Only the copy is altered.
std::vector<TableRow> MemoryTable::rows() const {
  std::vector<TableRow> all = rows_->stored();
  if (const std::optional<TableRow> pending = pending_row()) {
    if (pending_is_new()) {
      all.push_back(*pending);
    } else {
      for (TableRow& row : all)
        if (row[0] == (*pending)[0]) row = *pending;
    }
  }
  return all;
}

FieldValue MemoryTable::Value(std::size_t row, std::string_view field) const {
  // at() throws when the row number is past the end.
  return rows().at(row)[FieldOf(field).column()];
}

std::vector<FieldValue> MemoryTable::ColumnValues(std::string_view field) const {
  const std::size_t column = FieldOf(field).column();
  std::vector<FieldValue> values;
  for (const TableRow& row : rows()) values.push_back(row[column]);
  return values;
}

}  // namespace kit
