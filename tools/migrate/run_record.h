// What a run of mardo-migrate did, gathered as it goes, for the JSON
// summary a script reads: the folders, the times, how it ended and where,
// what it told, and the figures of the conversion and of each kind.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "importer/core/text_types.h"
#include "prep/preparation_run.h"
#include "tools/migrate/summary.h"

namespace kit::migrate {

struct RunRecord {
  bool dry_run = false;
  // As given on the command line; nothing when the command line was wrong.
  std::optional<std::string> kolvander_folder, mardo_folder, transfer_folder;
  std::optional<std::string> mardo_db;                    // its path, once it was opened
  std::optional<std::string> backup;                      // the copy made before the run
  std::string started, ended;                             // local times, RFC 3339
  std::chrono::steady_clock::time_point clock_started{};  // for wall_seconds
  double wall_seconds = 0;
  int exit_code = 0;
  // The step the run stopped in ("settings", "database", ...); empty when
  // it went to its end.
  std::string stopped_in;
  bool undone = false;               // nothing of the run stays in Mardo.db
  std::vector<Utf8String> messages;  // what it told on standard error
  std::vector<prep::PassFigures> conversion;
  std::vector<KindSummary> kinds;
};

// Writes text and a line end on standard error.
void Print(const std::string& text);
// Tells text on standard error, and keeps it for the JSON summary.
void Tell(RunRecord& run, const Utf8String& text);

// The local time now, as strftime writes it with format (without %z, which
// not every C runtime writes as an offset).
std::string LocalTimeNow(const char* format);
// The local time now, as RFC 3339 ("2026-12-25T14:05:09+01:00").
std::string LocalTimeStamp();

// The record as the JSON summary, schema 1 (summary.schema.json, made by
// the build from summary.schema.json.in: summary_schema.h), UTF-8 with a
// line end at the end. Bytes of a folder name that are not UTF-8 are
// written as U+FFFD.
std::string SummaryJson(const RunRecord& record);

}  // namespace kit::migrate
