/*
 * Joins the findings of every row of kRecordKinds into one static list on the first call; later
 * spans share it.
 */
#include "tools/migrate/finding_kinds.h"

#include <vector>

namespace kit::migrate {

std::span<const FindingKind> FindingKinds() {
  static const std::vector<FindingKind> every = [] {
    std::vector<FindingKind> kinds;
    for (const RecordKindInfo& kind : kRecordKinds)
      kinds.insert(kinds.end(), kind.findings.begin(), kind.findings.end());
    return kinds;
  }();
  return every;
}

}  // namespace kit::migrate
