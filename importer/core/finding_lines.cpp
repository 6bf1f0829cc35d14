/*
 * Builds the report line of a finding by joining its number and values with the fixed texts of its
 * kind, in the order the kind's shape calls for.
 */
#include "importer/core/finding_lines.h"

#include <string_view>

#include "importer/core/travin_texts.h"
#include "importer/core/values.h"

namespace kit {

namespace {

// The IdNo right-aligned in four positions (nothing for 0, or for one that
// a value cannot hold), then gap and text.
std::string NumberedLine(std::int64_t id_no, std::string_view gap, std::string_view text) {
  return NumToText(ValueToInt(FieldValue(id_no)), 4) + std::string(gap) + std::string(text);
}

}  // namespace

std::string LineOf(const Finding& finding) {
  // The finding holds a pointer to its kind, so the kind must still exist here.
  const FindingKind& kind = *finding.kind;
  switch (kind.shape) {
    case FindingShape::kPartRow:
      return NumberedLine(finding.number, " ", kind.text);
    case FindingShape::kSubscriptionRow:
      return NumberedLine(finding.number, "  ", kind.text);
    case FindingShape::kReplaced:
      // The number closes this line unpadded, where the row shapes put it first, right-aligned:
      // number 7 appears as "7", not "   7".
      return std::string(kind.lead) + std::string(kind.text) + std::to_string(finding.number);
    case FindingShape::kBankNumberCleared:
      return NumberedLine(finding.number, "", kind.text) + finding.value +
             std::string(texts::kAndCleared);
    case FindingShape::kPatternTranslated:
      return std::to_string(finding.number) + "  " + finding.value + std::string(kind.text) +
             finding.week + std::string(texts::kAdjustIfNeeded);
  }
  return {};
}

}  // namespace kit
