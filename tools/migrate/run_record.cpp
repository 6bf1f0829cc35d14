/*
 * Tells messages on standard error while keeping them in the run's record, and turns that record
 * into the JSON summary. The small helpers each return a finished piece of JSON text; PassJson and
 * KindJson build one-line objects from them, and SummaryJson sets these as array lines under the
 * top members. Only JsonString quotes and escapes, so text has to pass through it before it
 * reaches Object or Lines.
 */
#include "tools/migrate/run_record.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "command_line/generated/kit_version.h"
#include "importer/core/record_kinds.h"
#include "tools/migrate/exit_codes.h"
#include "tools/migrate/finding_kinds.h"
#include "tools/migrate/json_string.h"
#include "tools/migrate/platform_io.h"

namespace kit::migrate {

namespace {

// An empty text stays an empty JSON string; only a value that was never set becomes null.
std::string OptionalString(const std::optional<std::string>& text) {
  return text ? JsonString(*text) : "null";
}

std::string Number(std::int64_t n) { return std::to_string(n); }

std::string OptionalNumber(const std::optional<std::int64_t>& n) { return n ? Number(*n) : "null"; }

// Rounds to milliseconds: 1.23456 becomes 1.235. The decimal sign follows the C locale's
// LC_NUMERIC, and JSON accepts only a point.
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

std::string Boolean(bool b) { return b ? "true" : "false"; }

using Members = std::vector<std::pair<std::string_view, std::string>>;

// {"name": value, ...} on one line.
std::string Object(const Members& members) {
  // The values go in as they are and must already be JSON: a with 1 and b with null give {"a": 1,
  // "b": null}. The opening brace makes the size 1, so a greater size means that a member stands
  // before this one and a comma is due.
  std::string json = "{";
  for (const auto& [name, value] : members)
    json += (json.size() > 1 ? ", " : "") + JsonString(name) + ": " + value;
  return json + "}";
}

// An array of values, one per line, indented under a member of the top.
std::string Lines(const std::vector<std::string>& values) {
  // Values are indented by four spaces and the closing bracket by two, because the array belongs
  // to a top member that is itself indented by two.
  if (values.empty()) return "[]";
  std::string json = "[";
  for (const std::string& value : values) json += (json.size() > 1 ? ",\n    " : "\n    ") + value;
  return json + "\n  ]";
}

std::string PassJson(const prep::PassFigures& pass) {
  return Object({{"legacy_file", JsonString(pass.legacy_file)},
                 {"transfer_file", JsonString(pass.transfer_file)},
                 {"records_read", Number(pass.records_read)},
                 {"records_written", Number(pass.records_written)},
                 {"where_the_records_went", JsonString(WhereThePassRecordsWent(pass))},
                 {"seconds", Seconds(pass.seconds)}});
}

// A kind that did not run has null for its figures; one that ran with a negative record_count had
// no transfer file, and has null too, but keeps its seconds. An undone kind still shows what was
// read: with 12 records it gives records 12, but rows_imported 0, findings 0 and an empty
// findings_by_kind.
std::string KindJson(const KindSummary& kind) {
  const bool missing = kind.ran && kind.record_count < 0;
  const bool counted = kind.ran && !missing;
  // Rows and findings that were undone are not in Mardo.db.
  const bool kept = counted && !kind.undone;
  Members findings_by_kind;
  if (kept)
    for (const auto& [id, count] : kind.findings_by_kind)
      findings_by_kind.emplace_back(id, Number(count));
  const std::string went = WhereTheRecordsWent(kind);
  // The first character of transfer_file is cut off, so the table's entry may not be empty:
  // substr(1) throws on an empty text.
  return Object({
      {"kind", JsonString(kind.title)},
      {"table", JsonString(InfoOf(kind.kind).table_name)},
      {"transfer_file", JsonString(InfoOf(kind.kind).transfer_file.substr(1))},
      {"ran", Boolean(kind.ran)},
      {"transfer_file_missing", Boolean(missing)},
      {"records", counted ? Number(kind.record_count) : "null"},
      {"records_read", counted ? Number(kind.records_read) : "null"},
      {"rows_imported", counted ? Number(kept ? kind.rows_imported : 0) : "null"},
      {"records_skipped", OptionalNumber(RecordsSkipped(kind))},
      {"where_the_records_went", went.empty() ? "null" : JsonString(went)},
      {"findings", counted ? Number(kept ? kind.findings : 0) : "null"},
      {"findings_by_kind", Object(findings_by_kind)},
      {"seconds", kind.ran ? Seconds(kind.seconds) : "null"},
      {"stopped", Boolean(kind.stopped)},
      {"undone", Boolean(kind.undone)},
  });
}

}  // namespace

void Print(const std::string& text) { platform::WriteStandardError(text + "\n"); }

void Tell(RunRecord& run, const Utf8String& text) {
  Print(text.utf8());
  run.messages.push_back(text);
}

// The result has to fit in 63 characters; strftime leaves the buffer's content unspecified when it
// does not.
std::string LocalTimeNow(const char* format) {
  const std::tm local = platform::LocalTimeNow().time;
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

std::string LocalTimeStamp() {
  const platform::LocalTime now = platform::LocalTimeNow();
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &now.time);
  // The sign is taken off before dividing, since a negative remainder would put a second minus
  // into the offset. For -12600 seconds this gives 210 minutes, written as -03:30.
  const long minutes =
      (now.seconds_ahead_of_utc < 0 ? -now.seconds_ahead_of_utc : now.seconds_ahead_of_utc) / 60;
  char offset[32];
  std::snprintf(offset, sizeof offset, "%c%02ld:%02ld", now.seconds_ahead_of_utc < 0 ? '-' : '+',
                minutes / 60, minutes % 60);
  return std::string(text) + offset;
}

std::string SummaryJson(const RunRecord& record) {
  std::vector<std::string> messages, passes, kinds;
  for (const Utf8String& message : record.messages) messages.push_back(JsonString(message.utf8()));
  for (const prep::PassFigures& pass : record.conversion) passes.push_back(PassJson(pass));
  for (const KindSummary& kind : record.kinds) kinds.push_back(KindJson(kind));
  // Guards the index into kExitMeanings; a code outside the table gets kStoppedMeaning instead. A
  // negative code is written as its unsigned value, so -1 appears as 4294967295.
  const bool known = record.exit_code >= 0 && record.exit_code < int(kExitMeanings.size());
  // A stopped run's code as the system gives it: Windows' are above 2^31.
  const std::int64_t exit_code = static_cast<unsigned>(record.exit_code);
  // The members are written in this order, and schema and program must stay the first two:
  // IsAnEarlierSummary in run_outputs.cpp recognizes a summary by them.
  const Members top = {
      {"schema", "1"},
      {"program", JsonString("mardo-migrate")},
      {"kit_version", JsonString(kKitVersion)},
      {"dry_run", Boolean(record.dry_run)},
      {"kolvander_folder", OptionalString(record.kolvander_folder)},
      {"mardo_folder", OptionalString(record.mardo_folder)},
      {"transfer_folder", OptionalString(record.transfer_folder)},
      {"mardo_db", OptionalString(record.mardo_db)},
      {"backup", OptionalString(record.backup)},
      {"started", JsonString(record.started)},
      {"ended", JsonString(record.ended)},
      {"wall_seconds", Seconds(record.wall_seconds)},
      {"exit_code", Number(exit_code)},
      {"exit_meaning", JsonString(known ? kExitMeanings[record.exit_code] : kStoppedMeaning)},
      {"stopped_in", record.stopped_in.empty() ? "null" : JsonString(record.stopped_in)},
      {"undone", Boolean(record.undone)},
      {"messages", Lines(messages)},
      {"conversion", Lines(passes)},
      {"kinds", Lines(kinds)},
  };
  // One member per line, unlike Object, with the same size test for the comma.
  std::string json = "{";
  for (const auto& [name, value] : top)
    json += (json.size() > 1 ? ",\n  " : "\n  ") + JsonString(name) + ": " + value;
  return json + "\n}\n";
}

}  // namespace kit::migrate
