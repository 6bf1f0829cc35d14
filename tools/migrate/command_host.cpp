/*
 * Keeps the books of the imports while they run. RunImports sets current_ for each kind; while it
 * is set, findings count under that kind, and a transfer file reported at record 0 starts its row
 * count and clock. EndFigures closes them when a file is opened again or the import ends. Step,
 * Show and TransferFileAt each check for a stop before anything else.
 */
#include "tools/migrate/command_host.h"

#include <cstdio>
#include <utility>

#include "importer/core/code_page_850.h"
#include "importer/core/line_breaks.h"
#include "importer/core/travin_texts.h"
#include "importer/core/workflow.h"
#include "tools/migrate/platform_io.h"
#include "tools/migrate/stop_signals.h"

namespace kit::migrate {

CommandHost::CommandHost(MardoDatabase& database, ImportSettings settings, ProgressLine& progress)
    : database_(database), settings_(std::move(settings)), progress_(progress) {
  // One summary for each row of kRecordKinds, in that order, as the other methods look a kind up
  // by IndexOf. A kind that does not run has its entry too.
  for (const RecordKindInfo& kind : kRecordKinds) {
    KindSummary summary;
    summary.kind = kind.kind;
    summary.title = kind.report_title;
    kinds_.push_back(std::move(summary));
  }
}

void CommandHost::AddLine(const Cp850Text& line) { report_.push_back(line); }

void CommandHost::AddFinding(const Finding& finding) {
  report_.emplace_back(LineOf(finding));
  // Outside an import the finding still stands in the report, but counts for no kind.
  if (!current_) return;
  KindSummary& summary = kinds_[IndexOf(current_->kind)];
  ++summary.findings;
  ++summary.findings_by_kind[std::string(finding.kind->id)];
}

bool CommandHost::RunImports() {
  const ImportHost host = ForImports();
  return RunAutomaticImport(host.settings, host.messages, [&](const RecordKindInfo& kind) {
    current_ = &kind;
    const bool ended = RunImport(host, kind);
    // An import that stopped before it opened its transfer file has no
    // figures to mark.
    if (!ended && counting_) kinds_[IndexOf(kind.kind)].stopped = true;
    // Comes after the test above, as it clears counting_, and before current_ is cleared, as it
    // finds the summary and the table through current_.
    EndFigures();
    current_ = nullptr;
    return ended;
  });
}

Table& CommandHost::TableOf(RecordKind kind) { return database_.table(InfoOf(kind).table_name); }

void CommandHost::Show(const Utf8String& text) {
  // An operation that failed because a stop interrupted it says no more.
  ThrowIfStopped();
  progress_.End();
  messages_.emplace_back(DisplayLineBreaks(text.utf8()));
  platform::WriteStandardError(messages_.back().utf8() + '\n');
}

void CommandHost::RollBackWork() {
  database_.RollBackWork();
  work_undone_ = true;
}

void CommandHost::UndoKinds() {
  for (KindSummary& summary : kinds_)
    if (summary.ran) summary.undone = true;
}

void CommandHost::Step() { ThrowIfStopped(); }

void CommandHost::TransferFileAt(std::string_view /*file_name*/, std::int64_t records_read,
                                 std::int64_t record_count) {
  ThrowIfStopped();
  if (records_read == 0) {
    // The import under way opens its transfer file.
    EndFigures();
    BeginFigures(record_count);
  }
  // counting_ also guards current_, which is null outside an import. A negative record_count shows
  // no progress.
  if (!counting_ || record_count < 0) return;
  kinds_[IndexOf(current_->kind)].records_read = records_read;
  progress_.Show(std::string(current_->report_title), records_read, record_count);
}

void CommandHost::BeginFigures(std::int64_t record_count) {
  if (!current_) return;
  KindSummary& summary = kinds_[IndexOf(current_->kind)];
  summary.ran = true;
  summary.record_count = record_count;
  // Rows already in the table are subtracted at the end: 120 before and 150 after make 30
  // imported.
  rows_before_ = TableOf(current_->kind).RowCount();
  started_ = Clock::now();
  counting_ = true;
}

void CommandHost::EndFigures() {
  if (!counting_) return;
  KindSummary& summary = kinds_[IndexOf(current_->kind)];
  summary.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
  summary.rows_imported = TableOf(current_->kind).RowCount() - rows_before_;
  progress_.End();
  counting_ = false;
}

}  // namespace kit::migrate
