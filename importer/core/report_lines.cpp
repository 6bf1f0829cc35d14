/*
 * Builds a report section's headings and count line by adding lines straight to the sink, so the
 * order of calls is the order in the report.
 */
#include "importer/core/report_lines.h"

#include "importer/core/travin_texts.h"
#include "importer/core/values.h"

namespace kit {

void AddSectionHead(ReportSink& report, std::string_view title) {
  report.AddLine(Cp850Text());
  report.AddLine(Cp850Text(title));
}

void AddCheckHead(ReportSink& report, std::string_view title) {
  AddSectionHead(report, title);
  // KindTitled gives nullptr for a title no kind has, so title must equal a report_title in
  // kRecordKinds exactly.
  const RecordKindInfo& kind = *KindTitled(title);
  report.AddLine(Cp850Text(kind.check_column_head));
  report.AddLine(Cp850Text(std::string(kind.check_rule_length, '-')));
}

void AddCountLine(ReportSink& report, std::int64_t row_count, std::string_view title,
                  std::string_view lead_line) {
  report.AddLine(Cp850Text(lead_line));
  // No blank is added between title and suffix here, so kImported has to bring its own.
  report.AddLine(Cp850Text(std::to_string(row_count) + " " + std::string(title) +
                           std::string(texts::kImported)));
}

}  // namespace kit
