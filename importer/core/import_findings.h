// A check made on each row as an import stores it, so that the check after
// the import need not read every row back: what it found, row by row.
//
// The findings stand for the check's walk of the table only when the rows
// the import stored are all the table holds and read back as they were set
// (Table::ReadsBackAsSet); otherwise the check walks the table, as it always
// may. Either way the check's driver (RowCheck, row_check.h) reports and
// repairs the rows, and only after the import has stored every row: an
// import that stops leaves its rows as it read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "importer/core/field_value.h"
#include "importer/core/finding_lines.h"
#include "importer/core/table.h"

namespace kit {

// What a check finds in one row: the finding the report tells (none: the
// row is sound) and the fields it repairs.
struct RowFinding {
  std::optional<Finding> found;
  FieldChanges repairs;
};

class ImportFindings {
 public:
  // Findings are kept for at most this many rows, so that memory stays small
  // however many rows a check would repair; beyond it the check walks.
  static constexpr std::size_t kMostKept = 65536;

  // Keeps findings only when table holds no row yet and reads back as set.
  explicit ImportFindings(Table& table, std::size_t most_kept = kMostKept);

  // In place of the table's Append and Post. A row with a finding, and the
  // first row, are stored here by Post, where Append would store them
  // anyway, to learn their keys.
  void Append();
  void Post();
  // What the check found in the row just appended and filled. It must have
  // tested only values that read back as set (ReadsBackAs).
  void Found(RowFinding finding);
  // Whether the table gives value back as it was set: any value but a date
  // outside the four-digit years.
  static bool ReadsBackAs(const FieldValue& value);
  // The row holds a value the check tests that may not read back as set:
  // the check walks the table.
  void GiveUp();

  struct Finding {
    std::int64_t row;  // counted from 1 in the order the rows were stored
    std::int64_t key;
    RowFinding found;
  };
  // Where the check's walk would read its first row: the findings in row
  // order when they stand for a walk of the whole table as it is now, else
  // nullptr. Reads the table's first key to know.
  const std::vector<Finding>* ForTheWholeTable();

 private:
  // Stores the row appended last when its key is wanted.
  void StoreRowWithFinding();

  Table& table_;
  const Field key_;
  const std::size_t most_kept_;
  bool keeping_;
  std::int64_t appended_ = 0;
  std::optional<std::int64_t> first_key_;
  std::optional<RowFinding> pending_;  // of the row appended last
  std::vector<Finding> findings_;
};

}  // namespace kit
