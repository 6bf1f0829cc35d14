/*
 * Turns the figures of the conversion's passes and of the imported kinds into text, from the
 * arguments and the kinds' fixed rows alone. The two table functions lay out a row per pass or
 * kind, then append sentences that account for the records. Those sentences rest on the skip rule
 * in the kind's row: only where a record gives one row or none is the difference of the two counts
 * a number of skipped records. Passes and kinds are matched by transfer file name, which the rows
 * hold with a leading backslash and the passes without.
 */
#include "tools/migrate/summary.h"

#include <algorithm>
#include <cstdio>

#include "importer/core/report_lines.h"
#include "importer/core/travin_texts.h"

namespace kit::migrate {

namespace {

std::string Row(const char* kind, const std::string& read, const std::string& imported,
                const std::string& findings, const std::string& seconds) {
  // The widths are minimums: with texts that fit, a row takes 57 characters, and a longer text
  // pushes the later columns to the right.
  char text[128];
  std::snprintf(text, sizeof text, "%-14s %10s %10s %10s %9s", kind, read.c_str(), imported.c_str(),
                findings.c_str(), seconds.c_str());
  return text;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

// The row of the kind whose pass writes transfer_file (without its
// backslash); nullptr when none does.
const KindRow* RowWritingTo(std::string_view transfer_file) {
  // substr(1) throws on an empty view, so each row's transfer_file needs at least its backslash.
  for (const KindRow& row : kKindRows)
    if (row.transfer_file.substr(1) == transfer_file) return &row;
  return nullptr;
}

}  // namespace

std::string WhereThePassRecordsWent(const prep::PassFigures& pass) {
  const std::string read = std::to_string(pass.records_read);
  const std::string written = std::to_string(pass.records_written);
  const KindRow* row = RowWritingTo(pass.transfer_file);
  if (!row) return "";
  const SkipRule& rule = row->pass.skips;
  std::string went = pass.transfer_file + ": " + read;
  // One record may give several rows here, so a difference would not count skips; the rule's words
  // explain the two numbers instead.
  if (!rule.one_or_none)
    return went.append(" records gave ").append(written).append(", ").append(rule.words);
  went.append(" read = ").append(written).append(" written");
  const std::int64_t skipped = pass.records_read - pass.records_written;
  if (skipped == 0) return went;
  return went.append(" + ")
      .append(std::to_string(skipped))
      .append(" skipped (")
      .append(rule.words)
      .append(")");
}

std::optional<std::int64_t> RecordsSkipped(const KindSummary& kind) {
  // rows_imported keeps its count after an undo, and a stopped kind did not get through its
  // records, so in neither case would the subtraction give what the rules skipped.
  if (!kind.ran || kind.record_count < 0 || kind.undone || kind.stopped ||
      !RowOf(kind.kind).import_skips.one_or_none)
    return std::nullopt;
  return kind.records_read - kind.rows_imported;
}

std::string WhereTheRecordsWent(const KindSummary& kind) {
  if (!kind.ran || kind.record_count < 0) return "";
  const std::string read = std::to_string(kind.records_read);
  // Tested before stopped: a kind that stopped and was undone must not be told as having imported
  // rows.
  if (kind.undone) return kind.title + ": " + read + " read; nothing of them stays";
  const SkipRule& rule = RowOf(kind.kind).import_skips;
  const std::string imported = std::to_string(kind.rows_imported);
  if (kind.stopped)
    return kind.title + ": " + read + " read, " + imported + " imported, then stopped";
  // The returns above leave one reason for an empty result: the rule is not one row or none.
  const std::optional<std::int64_t> skipped = RecordsSkipped(kind);
  if (!skipped)
    return kind.title + ": " + read + " records gave " + imported + " rows, " +
           std::string(rule.words);
  if (*skipped == 0) return kind.title + ": " + read + " read = " + imported + " imported";
  return kind.title + ": " + read + " read = " + imported + " imported + " +
         std::to_string(*skipped) + " skipped (" + std::string(rule.words) + ")";
}

std::string ConversionTable(const std::vector<prep::PassFigures>& passes) {
  if (passes.empty()) return "";
  auto row = [](const std::string& files, const std::string& read, const std::string& written,
                const std::string& seconds) {
    char text[160];
    std::snprintf(text, sizeof text, "%-25s %10s %10s %9s\n", files.c_str(), read.c_str(),
                  written.c_str(), seconds.c_str());
    return std::string(text);
  };
  // The heading goes through the same format as the figures, so that the columns stay aligned.
  std::string table = row("conversion", "read", "written", "seconds");
  for (const prep::PassFigures& pass : passes)
    table += row(pass.legacy_file + " > " + pass.transfer_file, std::to_string(pass.records_read),
                 std::to_string(pass.records_written), Seconds(pass.seconds));
  // A second loop, so that the sentences follow the whole table instead of breaking it up.
  for (const prep::PassFigures& pass : passes)
    if (const std::string went = WhereThePassRecordsWent(pass); !went.empty()) table += went + "\n";
  return table;
}

std::string SummaryTable(const std::vector<KindSummary>& kinds, const std::string& database_path,
                         double wall_seconds) {
  std::string table = Row("", "read", "imported", "findings", "seconds") + "\n";
  std::int64_t read = 0, imported = 0, findings = 0;
  double seconds = 0;
  std::string stops;
  for (const KindSummary& kind : kinds) {
    // A kind that did not run shows dashes, not zeros, which would read as an empty transfer file.
    if (!kind.ran) {
      table += Row(kind.title.c_str(), "-", "-", "-", "-") + "\n";
      continue;
    }
    // The continue keeps a missing file out of the totals, its seconds included; the reason goes
    // to stops.
    if (kind.record_count < 0) {
      table += Row(kind.title.c_str(), "missing", "-", "-", Seconds(kind.seconds)) + "\n";
      stops += kind.title + ": its transfer file is missing\n";
      continue;
    }
    // What was undone stays out of the counts: those rows and repairs are gone.
    const std::int64_t kept_rows = kind.undone ? 0 : kind.rows_imported;
    const std::int64_t kept_findings = kind.undone ? 0 : kind.findings;
    table += Row(kind.title.c_str(), std::to_string(kind.records_read), std::to_string(kept_rows),
                 std::to_string(kept_findings), Seconds(kind.seconds)) +
             "\n";
    // Records read count even when their rows were undone: 301 read and 292 imported, then undone,
    // add 301 to read and 0 to imported.
    read += kind.records_read;
    imported += kept_rows;
    findings += kept_findings;
    seconds += kind.seconds;
    if (kind.stopped)
      stops += kind.title + ": stopped at record " + std::to_string(kind.records_read) + " of " +
               std::to_string(kind.record_count) + "\n";
  }
  table += Row("Total", std::to_string(read), std::to_string(imported), std::to_string(findings),
               Seconds(seconds)) +
           "\n";
  table += "Mardo.db: " + database_path + "\n";
  for (const KindSummary& kind : kinds)
    if (const std::string went = WhereTheRecordsWent(kind); !went.empty()) table += went + "\n";
  table += "Wall time: " + Seconds(wall_seconds) + " s\n";
  // The stops come last, below the wall time, so that they end the text.
  return table + stops;
}

std::string RecordsChangedAfterTheConversion(const std::vector<prep::PassFigures>& passes,
                                             const std::vector<KindSummary>& kinds) {
  // The order of kinds decides which difference is told, as the first one returns. A kind whose
  // file no pass wrote has nothing to be compared with.
  for (const KindSummary& kind : kinds) {
    const std::string_view file = InfoOf(kind.kind).transfer_file.substr(1);
    // A file that could not be opened has record_count -1, which differs from any count written;
    // the message then gives it as 0 through std::max.
    for (const prep::PassFigures& pass : passes)
      if (pass.transfer_file == file && kind.ran && kind.record_count != pass.records_written)
        return "mardo-migrate: " + std::string(file) + " held " +
               std::to_string(std::max<std::int64_t>(kind.record_count, 0)) +
               " records when it was imported, but the conversion wrote " +
               std::to_string(pass.records_written) +
               ": another program changed the transfer files during the run.";
  }
  return "";
}

}  // namespace kit::migrate
