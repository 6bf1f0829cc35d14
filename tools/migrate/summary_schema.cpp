/*
 * Fills the schema template with JSON lists built from the kinds' rows and the finding kinds. The
 * lists are made first, then put in one after the other, and the first placeholder that does not
 * stand there exactly once ends the work with a problem and no schema.
 */
#include "tools/migrate/summary_schema.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "importer/core/record_kinds.h"
#include "tools/migrate/finding_kinds.h"
#include "tools/migrate/json_string.h"

namespace kit::migrate {

namespace {

// ["a", "b", ...]
std::string Array(const std::vector<std::string_view>& names) {
  std::string json = "[";
  // A size above 1 means that a name already follows the bracket, so a comma is due.
  for (const std::string_view name : names)
    json += (json.size() > 1 ? ", " : "") + JsonString(name);
  return json + "]";
}

// The views point into the rows' own text; nothing is copied until Array writes it.
std::vector<std::string_view> EachKinds(std::string_view KindRow::*field) {
  std::vector<std::string_view> names;
  names.reserve(kRecordKinds.size());
  for (const RecordKindInfo& kind : kRecordKinds) names.push_back(kind.*field);
  return names;
}

std::vector<std::string_view> TransferFiles() {
  std::vector<std::string_view> files = EachKinds(&KindRow::transfer_file);
  for (std::string_view& file : files) file.remove_prefix(1);  // its leading backslash
  return files;
}

// Parts and subscriptions share some ids: each is listed where it first
// comes.
std::vector<std::string_view> FindingIds() {
  // A linear search instead of a set keeps the order of FindingKinds().
  std::vector<std::string_view> ids;
  for (const FindingKind& kind : FindingKinds())
    if (std::find(ids.begin(), ids.end(), kind.id) == ids.end()) ids.push_back(kind.id);
  ids.push_back(kOtherFinding);
  return ids;
}

}  // namespace

FilledSchema FillSummarySchema(std::string_view schema_template) {
  const std::pair<std::string_view, std::string> lists[] = {
      {"@KIND_NAMES@", Array(EachKinds(&KindRow::report_title))},
      {"@TABLES@", Array(EachKinds(&KindRow::table_name))},
      {"@TRANSFER_FILES@", Array(TransferFiles())},
      {"@FINDING_IDS@", Array(FindingIds())},
  };
  std::string schema(schema_template);
  for (const auto& [placeholder, list] : lists) {
    // Searched in the text as filled so far, so a list put in earlier must not contain a later
    // placeholder.
    const std::size_t at = schema.find(placeholder);
    if (at == std::string::npos || schema.find(placeholder, at + 1) != std::string::npos)
      return {"", std::string(placeholder) + " is not in the template exactly once"};
    schema.replace(at, placeholder.size(), list);
  }
  return {schema, ""};
}

}  // namespace kit::migrate
