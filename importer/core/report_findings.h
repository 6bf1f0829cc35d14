// The kinds of finding that the imports and checks raise: each finding goes
// to the report sink with its kind and its values (ReportSink::AddFinding,
// Finding in finding_lines.h), so that a front end that counts them
// (mardo-migrate's summary) needs not read the report's text. The kind's
// shape and texts make its line (LineOf). Each kind of record lists its own
// in its row (record_kinds.h).
#pragma once

#include <string_view>

#include "importer/core/travin_texts.h"

namespace kit {

// How a kind's line is put together from the finding's values.
enum class FindingShape {
  kPartRow,            // the IdNo in four positions, a blank, the text
  kSubscriptionRow,    // the IdNo in four positions, two blanks, the text
  kReplaced,           // the lead, the text, the line (or IdNo) of the date replaced
  kBankNumberCleared,  // the IdNo in four positions, the text, the number, " en gewist"
  kPatternTranslated,  // the IdNo, two blanks, the digits, the text, the week, the advice
};

struct FindingKind {
  std::string_view id;    // stable: scripts read it from mardo-migrate's JSON summary
  std::string_view lead;  // what the line begins with (may be empty)
  std::string_view text;  // the text of the line that tells the finding
  FindingShape shape;
};

namespace findings {

using namespace texts;

// The kinds of one shape, from their ids and texts.
constexpr FindingKind PartRow(std::string_view id, std::string_view text) {
  return {id, "", text, FindingShape::kPartRow};
}
constexpr FindingKind SubscriptionRow(std::string_view id, std::string_view text) {
  return {id, "", text, FindingShape::kSubscriptionRow};
}
// A date that could not be read, replaced: the lead is the field's word.
constexpr FindingKind Replaced(std::string_view id, std::string_view field_word) {
  return {id, field_word, kReplacedOnLine, FindingShape::kReplaced};
}

inline constexpr FindingKind kBankNumberWrong{"bank_number_wrong", "", texts::kBankNumberWrong,
                                              FindingShape::kBankNumberCleared};

inline constexpr FindingKind kPriceNotANumber =
    PartRow("price_not_a_number", texts::kPriceNotANumber);
inline constexpr FindingKind kNewPriceNotANumber =
    PartRow("new_price_not_a_number", texts::kNewPriceNotANumber);
inline constexpr FindingKind kPartWeekAndMonthEmpty =
    PartRow("week_and_month_empty", texts::kPartWeekAndMonthEmpty);
inline constexpr FindingKind kPartWeekBadCharacter =
    PartRow("week_bad_character", texts::kPartWeekBadCharacter);
inline constexpr FindingKind kNotFromAfterNotUntil =
    PartRow("not_from_after_not_until", texts::kNotFromAfterNotUntil);
inline constexpr FindingKind kNewPriceWithoutFrom =
    PartRow("new_price_without_from", texts::kNewPriceWithoutFrom);
inline constexpr FindingKind kFromWithoutNewPrice =
    PartRow("from_without_new_price", texts::kFromWithoutNewPrice);

inline constexpr FindingKind kHoliday1BeginReplaced =
    Replaced("holiday_1_begin_replaced", kHoliday1BeginWord);
inline constexpr FindingKind kPatternTranslated{"pattern_translated", "", kTranslatedTo,
                                                FindingShape::kPatternTranslated};
inline constexpr FindingKind kMonthBadCharacter =
    SubscriptionRow("month_bad_character", texts::kMonthBadCharacter);
inline constexpr FindingKind kWeekBadDate = SubscriptionRow("week_bad_date", texts::kWeekBadDate);
inline constexpr FindingKind kWeekBadCharacter =
    SubscriptionRow("week_bad_character", texts::kWeekBadCharacter);
inline constexpr FindingKind kSubscriptionWeekAndMonthEmpty =
    SubscriptionRow("week_and_month_empty", texts::kSubscriptionWeekAndMonthEmpty);
inline constexpr FindingKind kHoliday1Reversed =
    SubscriptionRow("holiday_1_reversed", texts::kHoliday1Reversed);
inline constexpr FindingKind kHoliday2Reversed =
    SubscriptionRow("holiday_2_reversed", texts::kHoliday2Reversed);

inline constexpr FindingKind kDateReplaced = Replaced("date_replaced", kDateWord);
inline constexpr FindingKind kOnReplaced = Replaced("on_replaced", kOnWord);
inline constexpr FindingKind kFromReplaced = Replaced("from_replaced", kFromWord);
inline constexpr FindingKind kUntilReplaced = Replaced("until_replaced", kUntilWord);

}  // namespace findings

}  // namespace kit
