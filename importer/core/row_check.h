// The one driver of a check that tests a table row by row (the customer and
// subscription checks): it reports each row's line, steps the bar once per
// row and repairs the row, whichever way the rows come.
//
// The rows come from a walk of the table, tested one by one, or, after an
// import, from the findings it gathered as it stored them, when those stand
// for the whole table (ImportFindings::ForTheWholeTable): only the rows found
// are repaired then, by key, and no row is read back. Both ways give the same
// report, steps and rows, because both go through Run.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "importer/core/import_findings.h"
#include "importer/core/import_progress.h"
#include "importer/core/report_sink.h"
#include "importer/core/table.h"

namespace kit {

// Whether a check reports a row's line before the row's step of the bar or
// after it.
enum class LineAt { kBeforeStep, kAfterStep };

class RowCheck {
 public:
  // What the check finds in the current row of the table it is given (a
  // walk of an empty table has no current row: every field reads Null).
  using Check = std::function<RowFinding(Table&)>;

  // Takes the findings of found_on_import (may be null) when they stand for
  // the whole table; else begins a walk of table that reads fields_read.
  RowCheck(Table& table, const std::vector<Field>& fields_read, ImportFindings* found_on_import);

  // Checks every row in order: a row with a finding gets its line, at
  // line_at, and its repairs; every row steps the bar once. A walk checks an
  // empty table once, as a row without values. Returns whether any row had a
  // finding.
  bool Run(ReportSink& report, ImportProgress& progress, LineAt line_at, const Check& check);

 private:
  // The finding of the row the run is at; null when the row is sound.
  const RowFinding* FindingOfThisRow(const Check& check);
  void Repair(const RowFinding& finding);
  // Moves to the next row; false past the last.
  bool MoveToNext();

  Table& table_;
  const std::vector<ImportFindings::Finding>* findings_;  // null: the table is walked
  std::optional<FieldsRead> reading_;                     // while walking
  RowFinding walked_;                                     // of the row walked last
  std::int64_t row_ = 1;                                  // counted from 1, as findings are
  std::int64_t rows_;
  std::vector<ImportFindings::Finding>::const_iterator next_;  // the next finding
};

}  // namespace kit
