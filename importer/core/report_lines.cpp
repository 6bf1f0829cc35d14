#include "report_lines.h"

#include "values.h"

namespace kit {

void AddSectionHead(ImportHost& host, std::string_view title) {
  host.AddReportLine("");
  host.AddReportLine(title);
}

void AddCheckHead(ImportHost& host, std::string_view title) {
  AddSectionHead(host, title);
  if (title == kSubscriptionsTitle) {
    host.AddReportLine("IdNo   Fout");
    host.AddReportLine(std::string(49, '-'));
  } else {
    host.AddReportLine("IdNr Fout");
    host.AddReportLine(std::string(31, '-'));
  }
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
