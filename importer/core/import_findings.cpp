/*
 * Collects what a check finds while an import fills the table, so that the rows need not be read
 * again. For each row the import calls Append, sets the fields and may call Found, which holds the
 * finding until the next Append, Post or ForTheWholeTable stores the row and learns its key.
 */
#include "importer/core/import_findings.h"

#include <utility>
#include <variant>

#include "importer/core/dates.h"
#include "importer/core/mardo_schema.h"

namespace kit {

ImportFindings::ImportFindings(Table& table, std::size_t most_kept)
    : table_(table),
      key_(table.FieldOf(kKeyColumn)),
      most_kept_(most_kept),
      keeping_(table.RowCount() == 0 && table.ReadsBackAsSet()) {}

void ImportFindings::Append() {
  // Must precede the table's Append: the current row and appended_ still belong to the row the
  // pending finding is about.
  StoreRowWithFinding();
  table_.Append();
  ++appended_;
}

void ImportFindings::Post() {
  StoreRowWithFinding();
  table_.Post();
}

void ImportFindings::StoreRowWithFinding() {
  if (!keeping_ || appended_ == 0 || (first_key_ && !pending_)) return;
  table_.Post();
  const std::int64_t key = std::get<std::int64_t>(table_.GetField(key_));
  if (!first_key_) first_key_ = key;
  if (!pending_) return;
  findings_.push_back({appended_, key, std::move(*pending_)});
  pending_.reset();
}

void ImportFindings::Found(RowFinding finding) {
  if (!keeping_ || !finding.found) return;
  if (findings_.size() >= most_kept_) {
    GiveUp();
    return;
  }
  pending_ = std::move(finding);
}

bool ImportFindings::ReadsBackAs(const FieldValue& value) {
  const Date* date = std::get_if<Date>(&value);
  return !date || HasFourDigitYear(*date);
}

void ImportFindings::GiveUp() {
  keeping_ = false;
  pending_.reset();
  // The swap releases the memory, which clear() would keep as capacity.
  std::vector<Finding>().swap(findings_);
}

const std::vector<ImportFindings::Finding>* ImportFindings::ForTheWholeTable() {
  if (!keeping_ || appended_ == 0) return nullptr;
  StoreRowWithFinding();
  // Every row stored before this import has a lower key than its first.
  FieldsRead keys(table_, {});
  table_.First();
  // An equal first key shows that no older row stands before the import's; the equal count, that
  // none was added or removed since.
  if (table_.Eof() || table_.GetField(key_) != FieldValue(*first_key_) ||
      table_.RowCount() != appended_)
    return nullptr;
  return &findings_;
}

}  // namespace kit
