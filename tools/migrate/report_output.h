// Where mardo-migrate's report goes, and delivering it whole: the report is
// the only record of what the checks repaired, so the run is kept only once
// the report has arrived.
//
// A report file is written to a new file beside its target, flushed to disk
// and renamed over the target only when whole; the new file is created
// without following a link, and the rename replaces a link at the target's
// name instead of writing through it. Standard output counts as delivered
// only when every write succeeded.
#pragma once

#include <string>
#include <string_view>

namespace kit::migrate {

// The files of one run that a report must never replace.
struct RunFiles {
  std::string kolvander_folder;  // the folder as given (a file name with DOS separators allowed)
  std::string mardo_folder;
  std::string transfer_folder;  // alike; empty: the Kolvander folder holds the transfer files
};

// What the report functions below write is named in their messages as
// what: "the report", "the summary".

// Why the report may not go to path: it is Mardo.db, its journal, the Mardo
// folder, the Kolvander folder, the transfer folder or a file in one of them
// (by file identity, so links and ".." are caught too). Empty when it may.
// Changes nothing.
std::string ReportClash(const std::string& path, const RunFiles& files, std::string_view what);

// Why a report file could not be written at path (its folder is missing or
// read-only, or path is a folder), tried by creating a file beside it and
// removing it again. Empty when it can.
std::string ReportFileProblem(const std::string& path, std::string_view what);

// Writes text to path whole, as described above. Empty, or the reason the
// file could not be written; then path is as it was.
std::string DeliverReportFile(const std::string& path, std::string_view text,
                              std::string_view what);

// Notes, before anything else opens a file, whether standard output is open,
// and puts /dev/null where it is closed, so that no file opened later takes
// its place and receives the report. Call first in main.
void GuardStandardOutput();

// Why the report cannot go to standard output at all (it was closed when
// the command started). Empty when it can.
std::string StandardOutputProblem();

// Writes text to standard output. Empty, or the reason not all of it was
// taken (a closed pipe, a full disk ...).
std::string DeliverToStandardOutput(std::string_view text);

}  // namespace kit::migrate
