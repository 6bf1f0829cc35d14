// What mardo-migrate tells at its end: per kind of data, the transfer
// records read, the rows imported, the findings of its check (and the
// repairs of its import), the seconds it took, and where it stopped; then
// for each kind where its records went, and the run's wall time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importer/core/record_kinds.h"
#include "prep/preparation_run.h"

namespace kit::migrate {

struct KindSummary {
  RecordKind kind = RecordKind::kCustomers;
  std::string title;  // "Klanten", ...
  std::int64_t records_read = 0;
  std::int64_t record_count = -1;  // -1: the transfer file could not be opened
  std::int64_t rows_imported = 0;
  std::int64_t findings = 0;
  // The findings counted by the id of their kind (finding_kinds.h).
  std::map<std::string, std::int64_t, std::less<>> findings_by_kind;
  double seconds = 0;
  bool ran = false;
  bool stopped = false;  // stopped on an error
  bool undone = false;   // its rows and repairs did not stay in Mardo.db
};

// The records of a kind that its import's rules skipped (read, less the
// rows imported), when every record gives one row or none and the kind ran
// to its end; else nothing.
std::optional<std::int64_t> RecordsSkipped(const KindSummary& kind);

// Where the records of a kind went ("Klanten: 301 read = 292 imported + 9
// skipped (name and street blank)"), without a line end; empty when the
// kind did not run or its transfer file was missing.
std::string WhereTheRecordsWent(const KindSummary& kind);

// Where the Kolvander records of a pass went ("WinAbon.dta: 301 read = 292
// written + 9 skipped (name blank)"), without a line end.
std::string WhereThePassRecordsWent(const prep::PassFigures& pass);

// The conversion's passes, a line each: the legacy file and the transfer
// file, the records read and written, the seconds; then where each pass's
// records went. Nothing when no pass ran.
std::string ConversionTable(const std::vector<prep::PassFigures>& passes);

// Why the records an import read are not those the conversion wrote into
// its transfer file (another program wrote there meanwhile), for the first
// kind where they differ; empty when they are the same for every kind that
// ran.
std::string RecordsChangedAfterTheConversion(const std::vector<prep::PassFigures>& passes,
                                             const std::vector<KindSummary>& kinds);

// The table, as lines of UTF-8 text.
std::string SummaryTable(const std::vector<KindSummary>& kinds, const std::string& database_path,
                         double wall_seconds);

}  // namespace kit::migrate
