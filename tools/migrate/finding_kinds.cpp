#include "finding_kinds.h"

#include <array>

#include "travin_texts.h"

namespace kit::migrate {

namespace {

using enum RecordKind;
using namespace texts;

constexpr std::array kFindingKinds = {
    FindingKind{kCustomers, "bank_number_wrong", "", kBankNumberWrong},
    FindingKind{kParts, "price_not_a_number", "", kPriceNotANumber},
    FindingKind{kParts, "new_price_not_a_number", "", kNewPriceNotANumber},
    FindingKind{kParts, "week_and_month_empty", "", kPartWeekAndMonthEmpty},
    FindingKind{kParts, "week_bad_character", "", kPartWeekBadCharacter},
    FindingKind{kParts, "not_from_after_not_until", "", kNotFromAfterNotUntil},
    FindingKind{kParts, "new_price_without_from", "", kNewPriceWithoutFrom},
    FindingKind{kParts, "from_without_new_price", "", kFromWithoutNewPrice},
    FindingKind{kSubscriptions, "holiday_1_begin_replaced", kHoliday1BeginWord, kReplacedOnLine},
    FindingKind{kSubscriptions, "pattern_translated", "", kTranslatedTo},
    FindingKind{kSubscriptions, "month_bad_character", "", kMonthBadCharacter},
    FindingKind{kSubscriptions, "week_bad_date", "", kWeekBadDate},
    FindingKind{kSubscriptions, "week_bad_character", "", kWeekBadCharacter},
    FindingKind{kSubscriptions, "week_and_month_empty", "", kSubscriptionWeekAndMonthEmpty},
    FindingKind{kSubscriptions, "holiday_1_reversed", "", kHoliday1Reversed},
    FindingKind{kSubscriptions, "holiday_2_reversed", "", kHoliday2Reversed},
    FindingKind{kBills, "date_replaced", kDateWord, kReplacedOnLine},
    FindingKind{kBills, "on_replaced", kOnWord, kReplacedOnLine},
    FindingKind{kBills, "from_replaced", kFromWord, kReplacedOnLine},
    FindingKind{kBills, "until_replaced", kUntilWord, kReplacedOnLine},
};

}  // namespace

std::span<const FindingKind> FindingKinds() { return kFindingKinds; }

std::string_view FindingKindOf(RecordKind kind, std::string_view line) {
  for (const FindingKind& finding : kFindingKinds)
    if (finding.kind == kind && line.starts_with(finding.lead) &&
        line.find(finding.text, finding.lead.size()) != std::string_view::npos)
      return finding.id;
  return kOtherFinding;
}

}  // namespace kit::migrate
