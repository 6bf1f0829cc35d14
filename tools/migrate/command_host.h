// What the imports and checks use of mardo-migrate: the settings given on
// the command line, the tables of Mardo.db (the database layer travin uses),
// the report kept as lines, message boxes as lines on standard error, and
// the counts of the summary.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "import_host.h"
#include "mardo_database.h"
#include "progress_line.h"
#include "record_kinds.h"
#include "summary.h"

namespace kit::migrate {

struct CommandSettings {
  std::string folder;  // the Kolvander folder as given (a file name)
  int where_no = 0;    // 1 .. kWhereItems.size()
  int when_no = 0;     // 1 .. kWhenItems.size()
  std::string term;
};

class CommandHost final : public ImportHost {
 public:
  CommandHost(MardoDatabase& database, CommandSettings settings, ProgressLine& progress);

  void AddReportLine(std::string_view line) override;
  void SetProgressMinimum(int) override {}
  void SetProgressMaximum(int) override {}
  void SetProgressPosition(int) override {}
  void StepProgress() override {}
  std::string FolderText() override;
  std::string FolderPath() override { return settings_.folder; }
  std::string WhereText() override;
  int WhereNo() override { return settings_.where_no; }
  std::string WhenText() override;
  int WhenNo() override { return settings_.when_no; }
  std::string TermText() override { return settings_.term; }
  Table& TableOf(RecordKind kind) override;
  void ShowMessage(std::string_view text) override;
  void RefreshButtons(RecordKind) override {}
  void BeginWork() override { database_.BeginWork(); }
  void CommitWork() override { database_.CommitWork(); }
  void RollBackWork() override;
  void TransferFileAt(std::string_view file_name, std::int64_t records_read,
                      std::int64_t record_count) override;

  // Ends the summary of the kind under way; stopped: the automatic import
  // stopped there on an error.
  void EndKinds(bool stopped);

  // The report's lines, as legacy bytes.
  const std::vector<std::string>& report() const { return report_; }
  const std::vector<KindSummary>& kinds() const { return kinds_; }
  // Whether a message was shown (an import that stopped, or a missing file).
  bool showed_message() const { return showed_message_; }
  // Whether an import was undone whole (a full disk, a failing disk).
  bool work_undone() const { return work_undone_; }
  // Nothing of the run stays in Mardo.db: no kind keeps rows or repairs.
  void UndoKinds();

 private:
  using Clock = std::chrono::steady_clock;
  void EndKind();

  MardoDatabase& database_;
  CommandSettings settings_;
  ProgressLine& progress_;
  std::vector<std::string> report_;
  std::vector<KindSummary> kinds_;
  const RecordKindInfo* current_ = nullptr;
  std::int64_t rows_before_ = 0;
  Clock::time_point started_{};
  bool showed_message_ = false;
  bool work_undone_ = false;
};

}  // namespace kit::migrate
