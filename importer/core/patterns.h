// Kolvander's delivery patterns and DDMMYY date numbers, read by the strict
// rules of parts and bills or the lenient ones of subscriptions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "importer/core/field_value.h"
#include "importer/core/finding_lines.h"
#include "importer/core/table.h"

namespace kit {

// What a variant decides, for each part of this file:
// - kStrict (parts, bills): a D pattern marks a day only by "1"; a
//   P pattern's date is converted at once, and a bad one stops the import;
//   a DDMMYY number of any length is read.
// - kLenient (subscriptions): any digit above "0" marks a day, and digits
//   above "1" are reported; a P pattern's date is kept as text for the check
//   to meet; a DDMMYY number is read only when it has five or six digits.
enum class PatternVariant { kStrict, kLenient };

// What a pattern gives. A column without a value is left as the row has it.
// The caller sets Month before Week when both are set.
struct PatternTranslation {
  std::optional<std::string> week;
  std::optional<std::string> month;
  std::optional<Finding> translation;  // lenient variant only
};

// id_no is the IdNo of the row being filled (lenient variant: used in the
// translation line). The strict variant of a P pattern converts its date and
// throws DateConversionError when it is no valid date.
PatternTranslation TranslatePattern(std::string_view pattern, PatternVariant variant,
                                    std::int64_t id_no);

// "dd/mm/19yy" from a text holding ddmmyy: characters 1-2 are the day, 3-4
// the month, 5-6 the year in the 1900s. A shorter text gives shorter pieces,
// which the date rule then refuses.
std::string DdmmyyDateText(std::string_view ddmmyy);
// The date DdmmyyDateText's text reads as (ParseDateText), without making the
// text where ddmmyy starts with six digits.
std::optional<Date> ReadDdmmyyText(std::string_view ddmmyy);

// A DDMMYY number (day * 10000 + month * 100 + two-digit year, read as 19yy)
// as DdmmyyDateText: nothing for 0 or below (and, in the lenient
// variant, for a number that is not of 5 or 6 digits). A day below 10 loses
// its leading zero in the number; five digits get it back. Other lengths are
// read as they are: the first six digits of a longer number, shorter pieces
// of a shorter one.
std::optional<std::string> DdmmyyNumberText(std::int32_t number, PatternVariant variant);

// What DdmmyyNumberText gives, read by ParseDateText: whether there is a
// text, and the date it reads as (nothing when it is no date). The text is
// not made for a number of five or six digits, where it is "dd/mm/19yy".
struct DdmmyyReading {
  bool has_text = false;
  std::optional<Date> date;
};
DdmmyyReading ReadDdmmyyNumber(std::int32_t number, PatternVariant variant);

// The date of DdmmyyNumberText: nothing where it gives no text; otherwise the
// date, or DateConversionError.
std::optional<Date> DateFromDdmmyy(std::int32_t number, PatternVariant variant);

// Sets field to DateFromDdmmyy; a number that holds no date leaves the field
// as it is.
void SetDdmmyyDateIfAny(Table& table, Field field, std::int32_t number, PatternVariant variant);

}  // namespace kit
