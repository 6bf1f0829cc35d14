// The kinds of finding that the imports and checks raise: each finding goes
// to the report sink with its kind (ReportSink::AddFinding), so that a
// front end that counts them (mardo-migrate's summary) needs not read the
// report's text. Each kind of record lists its own in its row
// (record_kinds.h).
#pragma once

#include <string_view>

#include "importer/core/travin_texts.h"

namespace kit {

struct FindingKind {
  std::string_view id;    // stable: scripts read it from mardo-migrate's JSON summary
  std::string_view lead;  // what the line begins with (may be empty)
  std::string_view text;  // the text of the line that tells the finding
};

namespace findings {

using namespace texts;

inline constexpr FindingKind kBankNumberWrong{"bank_number_wrong", "", texts::kBankNumberWrong};

inline constexpr FindingKind kPriceNotANumber{"price_not_a_number", "", texts::kPriceNotANumber};
inline constexpr FindingKind kNewPriceNotANumber{"new_price_not_a_number", "",
                                                 texts::kNewPriceNotANumber};
inline constexpr FindingKind kPartWeekAndMonthEmpty{"week_and_month_empty", "",
                                                    texts::kPartWeekAndMonthEmpty};
inline constexpr FindingKind kPartWeekBadCharacter{"week_bad_character", "",
                                                   texts::kPartWeekBadCharacter};
inline constexpr FindingKind kNotFromAfterNotUntil{"not_from_after_not_until", "",
                                                   texts::kNotFromAfterNotUntil};
inline constexpr FindingKind kNewPriceWithoutFrom{"new_price_without_from", "",
                                                  texts::kNewPriceWithoutFrom};
inline constexpr FindingKind kFromWithoutNewPrice{"from_without_new_price", "",
                                                  texts::kFromWithoutNewPrice};

inline constexpr FindingKind kHoliday1BeginReplaced{"holiday_1_begin_replaced", kHoliday1BeginWord,
                                                    kReplacedOnLine};
inline constexpr FindingKind kPatternTranslated{"pattern_translated", "", kTranslatedTo};
inline constexpr FindingKind kMonthBadCharacter{"month_bad_character", "",
                                                texts::kMonthBadCharacter};
inline constexpr FindingKind kWeekBadDate{"week_bad_date", "", texts::kWeekBadDate};
inline constexpr FindingKind kWeekBadCharacter{"week_bad_character", "", texts::kWeekBadCharacter};
inline constexpr FindingKind kSubscriptionWeekAndMonthEmpty{"week_and_month_empty", "",
                                                            texts::kSubscriptionWeekAndMonthEmpty};
inline constexpr FindingKind kHoliday1Reversed{"holiday_1_reversed", "", texts::kHoliday1Reversed};
inline constexpr FindingKind kHoliday2Reversed{"holiday_2_reversed", "", texts::kHoliday2Reversed};

inline constexpr FindingKind kDateReplaced{"date_replaced", kDateWord, kReplacedOnLine};
inline constexpr FindingKind kOnReplaced{"on_replaced", kOnWord, kReplacedOnLine};
inline constexpr FindingKind kFromReplaced{"from_replaced", kFromWord, kReplacedOnLine};
inline constexpr FindingKind kUntilReplaced{"until_replaced", kUntilWord, kReplacedOnLine};

}  // namespace findings

}  // namespace kit
