#include "report_lines.h"

#include "values.h"

namespace kit {

void AddSectionHead(ImportHost& host, std::string_view title) {
  host.AddReportLine("");
  host.AddReportLine(title);
}

void AddCheckHead(ImportHost& host, std::string_view title) {
  AddSectionHead(host, title);
  const RecordKindInfo& kind = *KindTitled(title);
  host.AddReportLine(kind.check_column_head);
  host.AddReportLine(std::string(kind.check_rule_length, '-'));
}

std::string FindingLine(const FieldValue& id_no, std::string_view text) {
  return NumToText(ValueToInt(id_no), 4) + std::string(text);
}

void AddCountLine(ImportHost& host, std::int64_t row_count, std::string_view title,
                  std::string_view lead_line) {
  host.AddReportLine(lead_line);
  host.AddReportLine(std::to_string(row_count) + " " + std::string(title) + " geimporteerd");
}

}  // namespace kit
