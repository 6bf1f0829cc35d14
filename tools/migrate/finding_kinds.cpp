#include "finding_kinds.h"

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

std::string_view FindingKindOf(RecordKind kind, std::string_view line) {
  for (const FindingKind& finding : InfoOf(kind).findings)
    if (line.starts_with(finding.lead) &&
        line.find(finding.text, finding.lead.size()) != std::string_view::npos)
      return finding.id;
  return kOtherFinding;
}

}  // namespace kit::migrate
