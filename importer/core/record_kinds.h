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

#include "imports.h"
#include "record_kind_rows.h"
#include "travin_texts.h"

namespace kit {

// A kind of finding that a report line of a kind's import or check tells,
// by the text that makes it, so that a script can count them.
struct FindingKind {
  std::string_view id;    // stable: scripts read it from mardo-migrate's JSON summary
  std::string_view lead;  // the line begins with it (may be empty)
  std::string_view text;  // and holds this
};

// Each kind's findings, in the order of its report section.
namespace findings {
using namespace texts;
inline constexpr FindingKind kCustomers[] = {{"bank_number_wrong", "", kBankNumberWrong}};
inline constexpr FindingKind kParts[] = {
    {"price_not_a_number", "", kPriceNotANumber},
    {"new_price_not_a_number", "", kNewPriceNotANumber},
    {"week_and_month_empty", "", kPartWeekAndMonthEmpty},
    {"week_bad_character", "", kPartWeekBadCharacter},
    {"not_from_after_not_until", "", kNotFromAfterNotUntil},
    {"new_price_without_from", "", kNewPriceWithoutFrom},
    {"from_without_new_price", "", kFromWithoutNewPrice},
};
inline constexpr FindingKind kSubscriptions[] = {
    {"holiday_1_begin_replaced", kHoliday1BeginWord, kReplacedOnLine},
    {"pattern_translated", "", kTranslatedTo},
    {"month_bad_character", "", kMonthBadCharacter},
    {"week_bad_date", "", kWeekBadDate},
    {"week_bad_character", "", kWeekBadCharacter},
    {"week_and_month_empty", "", kSubscriptionWeekAndMonthEmpty},
    {"holiday_1_reversed", "", kHoliday1Reversed},
    {"holiday_2_reversed", "", kHoliday2Reversed},
};
inline constexpr FindingKind kBills[] = {
    {"date_replaced", kDateWord, kReplacedOnLine},
    {"on_replaced", kOnWord, kReplacedOnLine},
    {"from_replaced", kFromWord, kReplacedOnLine},
    {"until_replaced", kUntilWord, kReplacedOnLine},
};
}  // namespace findings

struct RecordKindInfo : KindRow {
  void (*import)(const ImportHost&);
  void (*check)(const CheckHost&);  // nullptr: the kind has no check
  std::span<const FindingKind> findings;
};

inline constexpr std::array<RecordKindInfo, kKindCount> kRecordKinds = {{
    {RowOf(RecordKind::kCustomers), ImportCustomers, CheckCustomers, findings::kCustomers},
    {RowOf(RecordKind::kParts), ImportParts, CheckParts, findings::kParts},
    {RowOf(RecordKind::kSubscriptions), ImportSubscriptions, CheckSubscriptions,
     findings::kSubscriptions},
    {RowOf(RecordKind::kBills), ImportBills, nullptr, findings::kBills},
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
