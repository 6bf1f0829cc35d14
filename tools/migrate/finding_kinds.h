// The kinds of finding a report line of the checks and imports tells, by
// the text that makes it, so that a script can count them: "bank_number_wrong",
// "week_bad_date", ... Each kind of data has its own; a line that none
// matches is "other".
#pragma once

#include <span>
#include <string_view>

#include "record_kinds.h"

namespace kit::migrate {

struct FindingKind {
  RecordKind kind;
  std::string_view id;    // stable: scripts read it from the JSON summary
  std::string_view lead;  // the line begins with it (may be empty)
  std::string_view text;  // and holds this
};

// Every kind of finding, in the order of the report.
std::span<const FindingKind> FindingKinds();

// The id of the finding that line of kind's report section tells.
std::string_view FindingKindOf(RecordKind kind, std::string_view line);

inline constexpr std::string_view kOtherFinding = "other";

}  // namespace kit::migrate
