// A finding as an import or check raises it: its kind and its values. The
// report's line of a finding is made here, and only here, from the kind's
// shape and texts (report_findings.h) and the values; the report sink calls
// LineOf for each finding it shows.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "importer/core/report_findings.h"

namespace kit {

struct Finding {
  explicit Finding(const FindingKind& of_kind, std::int64_t number_of = 0,
                   std::string value_of = {}, std::string week_of = {})
      : kind(&of_kind), number(number_of), value(std::move(value_of)), week(std::move(week_of)) {}

  const FindingKind* kind;
  // The row's IdNo (0: the line shows none), or the line of the replacement
  // lines (or IdNo) a replaced date is on.
  std::int64_t number;
  // Bytes of the legacy character set: the bank number cleared, or the
  // digits of a translated pattern.
  std::string value;
  // The week a pattern is translated to.
  std::string week;
};

// The finding's line in the report, byte for byte.
std::string LineOf(const Finding& finding);

}  // namespace kit
