// What an import or check may use of the window: the report, the progress
// bar, the settings, the tables, message boxes and the button-state refresh.
// The window implements it; tests implement it with a fake.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "record_kinds.h"
#include "table.h"

namespace kit {

class ImportHost {
 public:
  virtual ~ImportHost() = default;

  // The report: appends one whole line at its end (an empty text appends an
  // empty line). Texts are byte strings of the legacy character set.
  virtual void AddReportLine(std::string_view line) = 0;

  // The progress bar (starts at minimum 0, maximum 100, position 0, step 1).
  // A minimum above the maximum is accepted: the bar then shows nothing.
  virtual void SetProgressMinimum(int value) = 0;
  virtual void SetProgressMaximum(int value) = 0;
  virtual void SetProgressPosition(int value) = 0;
  virtual void StepProgress() = 0;

  // The settings of the window, as texts; item numbers count from 1, 0 when
  // nothing is picked.
  virtual std::string FolderText() = 0;  // "Map van Kolvander?", for messages
  // The same folder as the file system names it (the platform's file-name
  // encoding, not the legacy character set): what files are opened by.
  virtual std::string FolderPath() = 0;
  virtual std::string WhereText() = 0;  // "Waar"
  virtual int WhereNo() = 0;
  virtual std::string WhenText() = 0;  // "Wanneer"
  virtual int WhenNo() = 0;
  virtual std::string TermText() = 0;  // "Termijn"

  // The table of a kind (Customers, Parts, ...).
  virtual Table& TableOf(RecordKind kind) = 0;

  // A plain message box; returns when the user has closed it.
  virtual void ShowMessage(std::string_view text) = 0;

  // Enables or disables the buttons of a kind's tab from its table's row count.
  virtual void RefreshButtons(RecordKind kind) = 0;

  // The unit of work of one import or check: its rows reach the database in
  // one transaction. Commit stores what was done; a crash before it leaves
  // the tables as they were. RollBackWork ends it with nothing of it stored
  // (also when the database has undone it already); it does not throw.
  virtual void BeginWork() = 0;
  virtual void CommitWork() = 0;
  virtual void RollBackWork() = 0;

  // Where an import stands in its transfer file (file_name as the kinds
  // table names it): told once the file was opened (records_read 0;
  // record_count -1 when it could not be opened) and after each record is
  // read. For a command that shows its own progress and summary; the window
  // has its progress bar and ignores it.
  virtual void TransferFileAt(std::string_view /*file_name*/, std::int64_t /*records_read*/,
                              std::int64_t /*record_count*/) {}
};

}  // namespace kit
