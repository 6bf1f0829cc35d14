// What the imports and checks use of mardo-migrate: the settings given on
// the command line, the tables of Mardo.db (the database layer travin uses),
// the report kept as lines, message boxes as lines on standard error, and
// where each import stands in its transfer file for the progress line and
// the counts of the summary. It has no progress bar. Which import runs it
// learns from the automatic import (RunImports), the findings from the
// imports and checks that raise them (AddFinding).
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "importer/core/import_host.h"
#include "importer/core/record_kinds.h"
#include "importer/core/travin_texts.h"
#include "importer/db/mardo_database.h"
#include "tools/migrate/progress_line.h"
#include "tools/migrate/summary.h"

namespace kit::migrate {

class CommandHost final : public ReportSink,
                          public ImportProgress,
                          public ImportTables,
                          public MessageBoxes {
 public:
  CommandHost(MardoDatabase& database, ImportSettings settings, ProgressLine& progress);

  // What the imports get of the command: every part, with the settings of
  // the command line.
  ImportHost ForImports() { return {{*this, *this, *this}, settings_, *this}; }

  void AddLine(const Cp850Text& line) override;
  void AddFinding(const Finding& finding) override;
  Table& TableOf(RecordKind kind) override;
  void Show(const Utf8String& text) override;
  using MessageBoxes::Show;
  void BeginWork() override { database_.BeginWork(); }
  void CommitWork() override { database_.CommitWork(); }
  void RollBackWork() override;
  // Each record and each row checked: where a stop ends the import.
  void Step() override;
  void TransferFileAt(std::string_view file_name, std::int64_t records_read,
                      std::int64_t record_count) override;

  // The automatic import with the settings of the command line, each kind's
  // import counted in the summary of its kind; returns false when it
  // stopped on an error, where the summary of that kind tells so.
  bool RunImports();

  // The report's lines, as legacy text.
  const std::vector<Cp850Text>& report() const { return report_; }
  const std::vector<KindSummary>& kinds() const { return kinds_; }
  // Whether a message was shown (an import that stopped, or a missing file).
  bool showed_message() const { return !messages_.empty(); }
  // The messages shown.
  const std::vector<Utf8String>& messages() const { return messages_; }
  // Whether an import was undone whole (a full disk, a failing disk).
  bool work_undone() const { return work_undone_; }
  // Nothing of the run stays in Mardo.db: no kind keeps rows or repairs.
  void UndoKinds();

 private:
  using Clock = std::chrono::steady_clock;
  // The figures of the kind under way: begun when its import opens its
  // transfer file, ended when the import ends.
  void BeginFigures(std::int64_t record_count);
  void EndFigures();

  MardoDatabase& database_;
  ImportSettings settings_;
  ProgressLine& progress_;
  std::vector<Cp850Text> report_;
  std::vector<KindSummary> kinds_;
  const RecordKindInfo* current_ = nullptr;  // the kind whose import runs
  bool counting_ = false;                    // its figures have begun
  std::int64_t rows_before_ = 0;
  Clock::time_point started_{};
  std::vector<Utf8String> messages_;
  bool work_undone_ = false;
};

}  // namespace kit::migrate
