// Day numbers (day 0 = 30 December 1899) and their text form "dd/mm/yyyy".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "importer/core/field_value.h"

namespace kit {

inline constexpr Date kSubstituteDate{18264};  // 1 January 1950

// The years of the calendar's texts: four digits, 1 to 9999.
inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;

// REQUIRES a real Gregorian date (month 1..12, day within the month).
Date DateFromCivil(int year, int month, int day);
// The calendar's one check: the day number of a real Gregorian date of the
// years 1 to 9999 (month 1..12, day within its month, 29 February in leap
// years only), or nothing.
std::optional<Date> CheckedDateFromCivil(int year, int month, int day);
struct CivilDate {
  int year, month, day;
};
// Exact for the years 1 to 9999; any other day number gives a defined date of
// the same calendar continued (a year below 1 or above 9999).
CivilDate CivilFromDate(Date d);
// 1 January of the year 1 and 31 December 9999.
inline constexpr Date kFirstFourDigitYearDate{-693593};
inline constexpr Date kLastFourDigitYearDate{2958465};
inline bool HasFourDigitYear(Date d) {
  return d >= kFirstFourDigitYearDate && d <= kLastFourDigitYearDate;
}

// "dd/mm/yyyy": two-digit day and month, four-digit year (years outside 1 to
// 9999 as they come, "-005" for instance).
std::string FormatDate(Date d);

// The one reading rule for date texts: day, month and year separated by "/",
// blanks before each number skipped, nothing after the year, day and month of
// one or two digits, the year of exactly four digits (1 to 9999), and a real
// Gregorian date. Anything else: no date.
std::optional<Date> ParseDateText(std::string_view text);

// ParseDateText, or DateConversionError ("'<text>' is not a valid date").
Date TextToDate(std::string_view text);

}  // namespace kit
