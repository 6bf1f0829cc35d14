/*
 * Runs a row check from one of two sources, picked once in the constructor: a walk of the table or
 * findings gathered earlier. Run reports, repairs and moves on through helpers that branch on
 * findings_. Nothing rewinds the position, so an object serves one Run.
 */
#include "importer/core/row_check.h"

namespace kit {

RowCheck::RowCheck(Table& table, const std::vector<Field>& fields_read,
                   ImportFindings* found_on_import)
    : table_(table),
      findings_(found_on_import ? found_on_import->ForTheWholeTable() : nullptr),
      rows_(table.RowCount()) {
  if (findings_) {
    next_ = findings_->begin();
    return;
  }
  reading_.emplace(table_, fields_read);
  table_.First();
}

bool RowCheck::Run(ReportSink& report, ImportProgress& progress, LineAt line_at,
                   const Check& check) {
  bool found = false;
  // Once at least: a walk of an empty table checks a row without values.
  do {
    const RowFinding* finding = FindingOfThisRow(check);
    if (finding && line_at == LineAt::kBeforeStep) report.AddFinding(*finding->found);
    progress.Step();
    if (finding && line_at == LineAt::kAfterStep) report.AddFinding(*finding->found);
    // Jumps to the loop condition, so MoveToNext still runs for a sound row.
    if (!finding) continue;
    Repair(*finding);
    found = true;
  } while (MoveToNext());
  return found;
}

const RowFinding* RowCheck::FindingOfThisRow(const Check& check) {
  if (!findings_) {
    walked_ = check(table_);
    return walked_.found ? &walked_ : nullptr;
  }
  // Relies on findings in ascending row order: with rows 3 and 7 found, rows 1 and 2 give null,
  // and Repair of 3 moves next_ to 7.
  if (next_ == findings_->end() || next_->row != row_) return nullptr;
  return &next_->found;
}

void RowCheck::Repair(const RowFinding& finding) {
  if (!findings_) {
    // Stored when the walk moves on.
    table_.Edit();
    for (const auto& [repaired, value] : finding.repairs) table_.SetField(repaired, value);
    return;
  }
  table_.UpdateRow(next_->key, finding.repairs);
  ++next_;
}

bool RowCheck::MoveToNext() {
  if (!findings_) {
    table_.Next();
    return !table_.Eof();
  }
  // With rows_ 0 this ends the run after one pass, like a walk of an empty table.
  return ++row_ <= rows_;
}

}  // namespace kit
