// The kinds of records travin imports, one row each: what the window, the
// automatic import, the report, the tests and the benchmark know of a kind
// is looked up here rather than listed again. Its plain data is its row in
// kKindRows (record_kind_rows.h); this adds the code that imports and
// checks it.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "importer/core/imports.h"
#include "importer/core/report_findings.h"
#include "transfer/record_kind_rows.h"

namespace kit {

// Each kind's findings, in the order of its report section.
namespace findings {
inline constexpr FindingKind kOfCustomers[] = {kBankNumberWrong};
inline constexpr FindingKind kOfParts[] = {
    kPriceNotANumber,      kNewPriceNotANumber,  kPartWeekAndMonthEmpty, kPartWeekBadCharacter,
    kNotFromAfterNotUntil, kNewPriceWithoutFrom, kFromWithoutNewPrice,
};
inline constexpr FindingKind kOfSubscriptions[] = {
    kHoliday1BeginReplaced, kPatternTranslated, kMonthBadCharacter,
    kWeekBadDate,           kWeekBadCharacter,  kSubscriptionWeekAndMonthEmpty,
    kHoliday1Reversed,      kHoliday2Reversed,
};
inline constexpr FindingKind kOfBills[] = {kDateReplaced, kOnReplaced, kFromReplaced,
                                           kUntilReplaced};
}  // namespace findings

struct RecordKindInfo : KindRow {
  void (*import)(const ImportHost&);
  void (*check)(const CheckHost&);  // nullptr: the kind has no check
  std::span<const FindingKind> findings;
};

inline constexpr std::array<RecordKindInfo, kKindCount> kRecordKinds = {{
    {RowOf(RecordKind::kCustomers), ImportCustomers, CheckCustomers, findings::kOfCustomers},
    {RowOf(RecordKind::kParts), ImportParts, CheckParts, findings::kOfParts},
    {RowOf(RecordKind::kSubscriptions), ImportSubscriptions, CheckSubscriptions,
     findings::kOfSubscriptions},
    {RowOf(RecordKind::kBills), ImportBills, nullptr, findings::kOfBills},
    {RowOf(RecordKind::kRounds), ImportRounds, nullptr, {}},
}};

constexpr const RecordKindInfo& InfoOf(RecordKind kind) { return kRecordKinds[IndexOf(kind)]; }

// The kind whose report title is title; nullptr when no kind has it.
constexpr const RecordKindInfo* KindTitled(std::string_view title) {
  for (const RecordKindInfo& kind : kRecordKinds)
    if (kind.report_title == title) return &kind;
  return nullptr;
}

// Each row sits at the index of its kind, so that InfoOf needs no search.
static_assert([] {
  for (std::size_t i = 0; i < kRecordKinds.size(); ++i)
    if (IndexOf(kRecordKinds[i].kind) != i) return false;
  return true;
}());

}  // namespace kit
