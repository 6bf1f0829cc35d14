#include "run_record.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "exit_codes.h"
#include "finding_kinds.h"
#include "kit_version.h"
#include "platform_io.h"
#include "record_kinds.h"

namespace kit::migrate {

namespace {

// The length of the UTF-8 sequence at text[i], or 0 when the bytes there
// are not UTF-8 (a stray continuation byte, an overlong form, a surrogate).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  const unsigned char second = byte(i + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

std::string String(std::string_view text) {
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceAt(text, i);
    const char c = text[i];
    if (length == 0) {
      json += "\\ufffd";
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (c == '\n') {
      json += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      json += escaped;
    } else {
      json.append(text, i, length);
    }
    i += length;
  }
  return json + "\"";
}

std::string OptionalString(const std::optional<std::string>& text) {
  return text ? String(*text) : "null";
}

std::string Number(std::int64_t n) { return std::to_string(n); }

std::string OptionalNumber(const std::optional<std::int64_t>& n) { return n ? Number(*n) : "null"; }

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

std::string Boolean(bool b) { return b ? "true" : "false"; }

using Members = std::vector<std::pair<std::string_view, std::string>>;

// {"name": value, ...} on one line.
std::string Object(const Members& members) {
  std::string json = "{";
  for (const auto& [name, value] : members)
    json += (json.size() > 1 ? ", " : "") + String(name) + ": " + value;
  return json + "}";
}

// An array of values, one per line, indented under a member of the top.
std::string Lines(const std::vector<std::string>& values) {
  if (values.empty()) return "[]";
  std::string json = "[";
  for (const std::string& value : values) json += (json.size() > 1 ? ",\n    " : "\n    ") + value;
  return json + "\n  ]";
}

std::string PassJson(const prep::PassFigures& pass) {
  return Object({{"legacy_file", String(pass.legacy_file)},
                 {"transfer_file", String(pass.transfer_file)},
                 {"records_read", Number(pass.records_read)},
                 {"records_written", Number(pass.records_written)},
                 {"where_the_records_went", String(WhereThePassRecordsWent(pass))},
                 {"seconds", Seconds(pass.seconds)}});
}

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
  return Object({
      {"kind", String(kind.title)},
      {"table", String(InfoOf(kind.kind).table_name)},
      {"transfer_file", String(InfoOf(kind.kind).transfer_file.substr(1))},
      {"ran", Boolean(kind.ran)},
      {"transfer_file_missing", Boolean(missing)},
      {"records", counted ? Number(kind.record_count) : "null"},
      {"records_read", counted ? Number(kind.records_read) : "null"},
      {"rows_imported", counted ? Number(kept ? kind.rows_imported : 0) : "null"},
      {"records_skipped", OptionalNumber(RecordsSkipped(kind))},
      {"where_the_records_went", went.empty() ? "null" : String(went)},
      {"findings", counted ? Number(kept ? kind.findings : 0) : "null"},
      {"findings_by_kind", Object(findings_by_kind)},
      {"seconds", kind.ran ? Seconds(kind.seconds) : "null"},
      {"stopped", Boolean(kind.stopped)},
      {"undone", Boolean(kind.undone)},
  });
}

}  // namespace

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
  const long minutes =
      (now.seconds_ahead_of_utc < 0 ? -now.seconds_ahead_of_utc : now.seconds_ahead_of_utc) / 60;
  char offset[16];
  std::snprintf(offset, sizeof offset, "%c%02ld:%02ld", now.seconds_ahead_of_utc < 0 ? '-' : '+',
                minutes / 60, minutes % 60);
  return std::string(text) + offset;
}

std::string SummaryJson(const RunRecord& record) {
  std::vector<std::string> messages, passes, kinds;
  for (const std::string& message : record.messages) messages.push_back(String(message));
  for (const prep::PassFigures& pass : record.conversion) passes.push_back(PassJson(pass));
  for (const KindSummary& kind : record.kinds) kinds.push_back(KindJson(kind));
  const bool known = record.exit_code >= 0 && record.exit_code < int(kExitMeanings.size());
  const Members top = {
      {"schema", "1"},
      {"program", String("mardo-migrate")},
      {"kit_version", String(kKitVersion)},
      {"dry_run", Boolean(record.dry_run)},
      {"kolvander_folder", OptionalString(record.kolvander_folder)},
      {"mardo_folder", OptionalString(record.mardo_folder)},
      {"transfer_folder", OptionalString(record.transfer_folder)},
      {"mardo_db", OptionalString(record.mardo_db)},
      {"backup", OptionalString(record.backup)},
      {"started", String(record.started)},
      {"ended", String(record.ended)},
      {"wall_seconds", Seconds(record.wall_seconds)},
      {"exit_code", Number(record.exit_code)},
      {"exit_meaning", known ? String(kExitMeanings[record.exit_code]) : "null"},
      {"stopped_in", record.stopped_in.empty() ? "null" : String(record.stopped_in)},
      {"undone", Boolean(record.undone)},
      {"messages", Lines(messages)},
      {"conversion", Lines(passes)},
      {"kinds", Lines(kinds)},
  };
  std::string json = "{";
  for (const auto& [name, value] : top)
    json += (json.size() > 1 ? ",\n  " : "\n  ") + String(name) + ": " + value;
  return json + "\n}\n";
}

}  // namespace kit::migrate
