// The pieces that imports and checks build the report from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "importer/core/field_value.h"
#include "importer/core/record_kinds.h"
#include "importer/core/report_sink.h"

namespace kit {

// The kinds' titles, as their rows in kRecordKinds give them.
inline constexpr std::string_view kCustomersTitle = InfoOf(RecordKind::kCustomers).report_title;
inline constexpr std::string_view kPartsTitle = InfoOf(RecordKind::kParts).report_title;
inline constexpr std::string_view kSubscriptionsTitle =
    InfoOf(RecordKind::kSubscriptions).report_title;
inline constexpr std::string_view kBillsTitle = InfoOf(RecordKind::kBills).report_title;
inline constexpr std::string_view kRoundsTitle = InfoOf(RecordKind::kRounds).report_title;

// An empty line, then the kind's title.
void AddSectionHead(ReportSink& report, std::string_view title);

// A section head, then the column head and the rule of the check of the kind
// titled so ("IdNr Fout" and 31 dashes for customers). REQUIRES a kind with
// a check has that title.
void AddCheckHead(ReportSink& report, std::string_view title);

// An empty line (the round import: a line of one blank), then the row count
// and the suffix, e.g. "312 Artikels geimporteerd".
void AddCountLine(ReportSink& report, std::int64_t row_count, std::string_view title,
                  std::string_view lead_line = "");

}  // namespace kit
