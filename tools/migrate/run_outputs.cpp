/*
 * Takes a run's report and summary from the check of their targets through staging to their final
 * place; the steps that can fail return an empty string or the message to tell. The checks fill
 * summary_ and report_, on which the later calls act, so they come first, and the summary's before
 * the report's, which compares the two. Staging belongs before the commit, DeliverReport or
 * ReportRunUndone after it, and EndSummary last.
 */
#include "tools/migrate/run_outputs.h"

#include <fstream>

#include "tools/migrate/platform_io.h"
#include "tools/migrate/report_output.h"
#include "transfer/file_names.h"

namespace kit::migrate {

namespace {

// Whether the file at path is a summary that mardo-migrate wrote.
bool IsAnEarlierSummary(const std::string& path) {
  // SummaryJson begins its text with exactly the 46 bytes compared below, so reading 64 is enough;
  // a change to its first two members or their layout must be made here too. A file that cannot be
  // opened gives no bytes and counts as not ours.
  std::ifstream file(FileSystemPath(path), std::ios::binary);
  std::string start(64, '\0');
  file.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(file.gcount()));
  return start.starts_with("{\n  \"schema\": 1,\n  \"program\": \"mardo-migrate\",");
}

}  // namespace

std::string RunOutputs::CheckSummary(const std::string& file, const RunFiles* files) {
  std::string problem;
  summary_ = FindTarget(file, files, "the summary", &problem);
  // Which files the run will use is not known: nothing but a summary is
  // replaced.
  if (summary_ && !files && summary_->exists && !IsAnEarlierSummary(summary_->file)) {
    problem = "the summary is not written to " + file +
              ": it is a file that mardo-migrate did not write, and the command line is too "
              "wrong to tell whether it belongs to the run";
    summary_.reset();
  }
  return problem;
}

std::string RunOutputs::CheckReport(const std::optional<std::string>& file, const RunFiles& files) {
  if (!file) return "";
  std::string problem;
  report_ = FindTarget(*file, &files, "the report", &problem);
  if (report_ && summary_ && SameTarget(*report_, *summary_)) {
    problem = "the summary cannot go to " + summary_->named + ": it is the report";
    // With summary_ emptied as well, StageSummary and EndSummary do nothing and return empty.
    report_.reset();
    summary_.reset();
  }
  return problem;
}

std::string RunOutputs::StageReport(std::string_view bytes) {
  if (!report_) {
    // Set before the write, so that output that breaks off halfway still gets its closing line.
    report_on_its_way_ = true;
    return DeliverToStandardOutput(bytes);
  }
  return staged_report_.Stage(*report_, bytes, "the report");
}

std::string RunOutputs::StageSummary(const std::string& json) {
  if (!summary_ || summary_->device) return "";
  return staged_summary_.Stage(*summary_, json, "the summary");
}

std::string RunOutputs::DeliverReport() {
  std::string problem = staged_report_.Deliver();
  // The staged summary does not tell of that.
  if (!problem.empty()) staged_summary_.Discard();
  return problem;
}

void RunOutputs::ReportRunUndone(std::string_view closing_line) {
  std::string line = "\n";
  line.append(closing_line).append("\n");
  // What cannot be written there now is not told: the run's end is.
  if (!report_ && report_on_its_way_) {
    [[maybe_unused]] const std::string ignored = DeliverToStandardOutput(line);
  } else if (report_ && report_->device && staged_report_.staged()) {
    [[maybe_unused]] const std::string ignored = staged_report_.Append(line, "the report");
  }
  // Comes last, because a device has to stay open for the closing line above.
  staged_report_.Discard();
}

std::string RunOutputs::EndSummary(bool as_staged, const std::string& json) {
  if (!summary_) return "";
  std::string problem;
  // StageSummary holds a device back, so a device takes the second branch even when as_staged is
  // true.
  if (as_staged && staged_summary_.staged()) {
    problem = staged_summary_.Deliver();
  } else {
    problem = staged_summary_.Stage(*summary_, json, "the summary");
    if (problem.empty()) problem = staged_summary_.Deliver();
  }
  if (!problem.empty() && !summary_->device) platform::RemoveFile(summary_->file);
  return problem;
}

}  // namespace kit::migrate
