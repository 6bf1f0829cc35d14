#include "importer/core/dates.h"

#include <cstdio>

#include "importer/core/operation_error.h"

namespace kit {

namespace {

// Day numbers count from 30 December 1899; the civil arithmetic below counts
// from 1 March of year 0 in 400-year eras (146097 days each), and 30 December
// 1899 is its day 693899. All of it runs in 64 bits, so every 32-bit day
// number and every int year gives a defined (if far-off) result.
constexpr std::int64_t kDay0FromEra0 = 693899;
constexpr std::int64_t kDaysPerEra = 146097;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads one number of one to max_digits digits at text[pos], after any
// blanks; false when there is none or it runs longer.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t min_digits,
                std::size_t max_digits, int& number) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  std::size_t digits = 0;
  number = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (++digits > max_digits) return false;
    number = number * 10 + (text[pos] - '0');
    ++pos;
  }
  return digits >= min_digits;
}

bool ReadSlash(std::string_view text, std::size_t& pos) {
  if (pos >= text.size() || text[pos] != '/') return false;
  ++pos;
  return true;
}

}  // namespace

Date DateFromCivil(int year, int month, int day) {
  // Months from March, so that the leap day ends the year.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t shifted_month = month > 2 ? month - 3 : month + 9;
  const std::int64_t day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // Far outside the years 1 to 9999 the day number wraps; it stays defined.
  return Date{static_cast<std::int32_t>(era * kDaysPerEra + day_of_era - kDay0FromEra0)};
}

CivilDate CivilFromDate(Date d) {
  const std::int64_t z = static_cast<std::int64_t>(d.day) + kDay0FromEra0;
  const std::int64_t era = FloorDiv(z, kDaysPerEra);
  const std::int64_t day_of_era = z - era * kDaysPerEra;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const int month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), month, day};
}

std::string FormatDate(Date d) {
  const CivilDate c = CivilFromDate(d);
  // Room for a year far outside 1 to 9999 as well.
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", c.day, c.month, c.year);
  return text;
}

std::optional<Date> ParseDateText(std::string_view text) {
  std::size_t pos = 0;
  int day = 0, month = 0, year = 0;
  // A year must have four digits: a shorter one would leave its century to a
  // guess.
  if (!ReadNumber(text, pos, 1, 2, day) || !ReadSlash(text, pos) ||
      !ReadNumber(text, pos, 1, 2, month) || !ReadSlash(text, pos) ||
      !ReadNumber(text, pos, 4, 4, year) || pos != text.size())
    return std::nullopt;
  return CheckedDateFromCivil(year, month, day);
}

std::optional<Date> CheckedDateFromCivil(int year, int month, int day) {
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return std::nullopt;
  return DateFromCivil(year, month, day);
}

Date TextToDate(std::string_view text) {
  if (auto date = ParseDateText(text)) return *date;
  throw DateConversionError(Cp850Text(text));
}

}  // namespace kit
