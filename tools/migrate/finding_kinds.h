// The kinds of finding a report line of the checks and imports tells, by
// the text that makes it, so that a script can count them: "bank_number_wrong",
// "week_bad_date", ... Each kind of data has its own, listed in its row
// (record_kinds.h); a line that none matches is "other".
#pragma once

#include <span>
#include <string_view>

#include "record_kinds.h"

namespace kit::migrate {

// Every kind of finding of every kind of record (kRecordKinds), in the
// order of the report.
std::span<const FindingKind> FindingKinds();

// The id of the finding that line of kind's report section tells.
std::string_view FindingKindOf(RecordKind kind, std::string_view line);

inline constexpr std::string_view kOtherFinding = "other";

}  // namespace kit::migrate
