// The JSON summary's schema, made at build time from its template
// (summary.schema.json.in, what is written by hand) and the kinds' rows
// (kRecordKinds), so that a kind of record or of finding is listed by its
// row alone. Each list that follows from the rows stands in the template as
// a placeholder, once:
//   @KIND_NAMES@      each kind's name, as the summary's "kind" gives it
//   @TABLES@          each kind's table in Mardo.db
//   @TRANSFER_FILES@  each kind's transfer file, without its backslash
//   @FINDING_IDS@     every id the summary counts findings by, once, in
//                     the order of the report, then "other"
// The kinds in the order of the import.
#pragma once

#include <string>
#include <string_view>

namespace kit::migrate {

struct [[nodiscard]] FilledSchema {
  std::string schema;   // the template with its lists; empty on a problem
  std::string problem;  // empty, or why the template makes no schema
};

// The schema from schema_template: a placeholder that is not in it
// exactly once is a problem.
FilledSchema FillSummarySchema(std::string_view schema_template);

}  // namespace kit::migrate
