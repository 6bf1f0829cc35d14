// Where a run's report and JSON summary go, and their delivery in step with
// the run's commit, so that neither tells of a run that did not stay:
// - before anything changes, each target is checked (result_file.h);
// - before the commit, the report is staged: a file is written whole beside
//   its target; standard output or a device receives it now. The summary is
//   staged too, as it reads once the run is kept;
// - once the commit succeeded, both are renamed into place;
// - when the run was undone instead, the report's new file goes and the
//   older report stays; a report already on standard output or a device
//   gets a closing line saying that nothing of the run stayed. The summary
//   is then written anew, with the run's true end; where that cannot be
//   done, no older summary is left at its path to be read as this run's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/migrate/result_file.h"

namespace kit::migrate {

class RunOutputs {
 public:
  // Checks where the summary is to go: empty, or why it may not (then no
  // summary is written at all). files null: the run's files are not known
  // (a wrong command line); only a new file, a device or an earlier summary
  // of mardo-migrate is written over then.
  [[nodiscard]] std::string CheckSummary(const std::string& file, const RunFiles* files);
  // Checks where the report is to go (no file: standard output, checked by
  // report_output.h), and that it is not where the summary goes: empty, or
  // why it may not (and then neither is written).
  [[nodiscard]] std::string CheckReport(const std::optional<std::string>& file,
                                        const RunFiles& files);

  // The report, before the commit: empty, or why it could not be
  // delivered (the run must then be undone).
  [[nodiscard]] std::string StageReport(std::string_view bytes);
  // The summary as it will read once the run is kept, before the commit:
  // empty, or why it could not be written (the run must then be undone). A
  // summary for a device is held back until the end.
  [[nodiscard]] std::string StageSummary(const std::string& json);

  // After the commit: the report put in place. Empty, or what went wrong
  // (the report's file then stays under its new name, named there).
  [[nodiscard]] std::string DeliverReport();
  // After an undone run: the report staged goes; one already delivered gets
  // its closing line.
  void ReportRunUndone(std::string_view closing_line);

  // The summary at the end of the run: the staged one put in place when it
  // still tells how the run ended (as_staged), else json written whole.
  // When that fails, the older summary at its path is removed. Empty, or
  // why it failed.
  [[nodiscard]] std::string EndSummary(bool as_staged, const std::string& json);

  bool has_summary() const { return summary_.has_value(); }

 private:
  std::optional<ResultTarget> summary_;
  std::optional<ResultTarget> report_;  // none: standard output
  StagedResult staged_report_, staged_summary_;
  bool report_on_its_way_ = false;  // standard output has it
};

}  // namespace kit::migrate
