// Day numbers (day 0 = 30 December 1899) and their text form "dd/mm/yyyy".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "field_value.h"

namespace kit {

inline constexpr Date kSubstituteDate{18264};  // 1 January 1950

// REQUIRES a real Gregorian date (month 1..12, day within the month).
Date DateFromCivil(int year, int month, int day);
struct CivilDate {
  int year, month, day;
};
CivilDate CivilFromDate(Date d);

// "dd/mm/yyyy": two-digit day and month, four-digit year.
std::string FormatDate(Date d);

// The one reading rule for date texts: day, month and year separated by "/",
// blanks before each number skipped, nothing after the year, the year of
// exactly four digits, and a real Gregorian date. Anything else: no date.
std::optional<Date> ParseDateText(std::string_view text);

// ParseDateText, or DateConversionError ("'<text>' is not a valid date").
Date TextToDate(std::string_view text);

}  // namespace kit
