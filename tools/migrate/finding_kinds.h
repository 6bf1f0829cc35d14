// The kinds of finding the imports and checks raise, by the ids the JSON
// summary counts them by: "bank_number_wrong", "week_bad_date", ... Each
// kind of data has its own, listed in its row (record_kinds.h). "other"
// stays in the summary's schema for the scripts that name it; no finding
// is counted so, as every finding is raised with its kind.
#pragma once

#include <span>
#include <string_view>

#include "importer/core/record_kinds.h"

namespace kit::migrate {

// Every kind of finding of every kind of record (kRecordKinds), in the
// order of the report.
std::span<const FindingKind> FindingKinds();

inline constexpr std::string_view kOtherFinding = "other";

}  // namespace kit::migrate
