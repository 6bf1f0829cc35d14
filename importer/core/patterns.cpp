#include "importer/core/patterns.h"

#include <algorithm>

#include "importer/core/dates.h"
#include "importer/core/operation_error.h"
#include "importer/core/values.h"

namespace kit {

namespace {

// The characters at [pos, pos + count) of text, as far as text reaches:
// positions past the end count as absent.
std::string_view Chars(std::string_view text, std::size_t pos, std::size_t count) {
  return pos < text.size() ? text.substr(pos, count) : std::string_view();
}

// The digit at position pos, or "0" past the end.
char DigitAt(std::string_view digits, std::size_t pos) {
  return pos < digits.size() ? digits[pos] : '0';
}

// D: seven places for Monday to Sunday. The lenient variant takes any digit
// above "0" as a delivery day, and reports a pattern that uses digits above
// "1", which Mardo cannot express; the strict variant takes only "1".
void TranslateDays(std::string_view pattern, PatternVariant variant, std::int64_t id_no,
                   PatternTranslation& out) {
  const std::string digits = KeepChars(pattern, DigitChars);
  std::string week;
  bool above_one = false;
  for (std::size_t p = 0; p < 7; ++p) {
    const char c = DigitAt(digits, p);
    const bool marked = variant == PatternVariant::kLenient ? c > '0' : c == '1';
    if (marked) week += static_cast<char>('1' + p);
    above_one = above_one || c > '1';
  }
  if (variant == PatternVariant::kLenient && above_one)
    out.translation = Finding{findings::kPatternTranslated, id_no, digits, week};
  out.week = std::move(week);
}

// M and P: the digits and blanks of the pattern, less one leading blank.
std::string DigitsAndBlanks(std::string_view pattern) {
  std::string text = KeepChars(pattern, DigitBlankChars);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// P: the first number is the month interval; the six digits after it, if
// there are exactly six, the first delivery date as ddmmyy.
void TranslatePeriodic(std::string_view pattern, PatternVariant variant, PatternTranslation& out) {
  std::string text = DigitsAndBlanks(pattern);
  // The first place is always looked at (a blank there is passed over); the
  // number ends at the next blank. Its digits are blanked out of the text.
  std::string number;
  for (std::size_t pos = 0;; ++pos) {
    if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      number += text[pos];
      text[pos] = ' ';
    }
    if (pos + 1 >= text.size() || text[pos + 1] == ' ') break;
  }
  out.month = std::move(number);

  const std::string rest = KeepChars(text, DigitChars);
  if (rest.size() != 6) return;
  std::string date_text = DdmmyyDateText(rest);
  // Subscriptions keep the text as it is; their check meets a bad date later.
  if (variant == PatternVariant::kStrict) date_text = FormatDate(TextToDate(date_text));
  out.week = std::move(date_text);
}

}  // namespace

std::string DdmmyyDateText(std::string_view ddmmyy) {
  std::string text;
  text.append(Chars(ddmmyy, 0, 2)).append("/").append(Chars(ddmmyy, 2, 2));
  text.append("/19").append(Chars(ddmmyy, 4, 2));
  return text;
}

PatternTranslation TranslatePattern(std::string_view pattern, PatternVariant variant,
                                    std::int64_t id_no) {
  PatternTranslation out;
  if (pattern.empty()) return out;
  switch (pattern.front()) {
    case 'D':
      TranslateDays(pattern, variant, id_no, out);
      break;
    case 'W': {
      // One weekday; without one (no digit, or 0, 8 or 9 first) Week is left
      // as it is rather than given a value from elsewhere.
      const std::string digits = KeepChars(pattern, DigitChars);
      if (!digits.empty() && digits.front() >= '1' && digits.front() <= '7')
        out.week = digits.substr(0, 1);
      break;
    }
    case 'M':
      out.month = DigitsAndBlanks(pattern);
      break;
    case 'P':
      TranslatePeriodic(pattern, variant, out);
      break;
    default:
      break;
  }
  return out;
}

std::optional<std::string> DdmmyyNumberText(std::int32_t number, PatternVariant variant) {
  if (number <= 0) return std::nullopt;
  std::string digits = std::to_string(number);
  if (digits.size() == 5) digits.insert(0, 1, '0');
  if (variant == PatternVariant::kLenient && digits.size() != 6) return std::nullopt;
  return DdmmyyDateText(digits);
}

std::optional<Date> ReadDdmmyyText(std::string_view ddmmyy) {
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  if (ddmmyy.size() < 6 || !std::all_of(ddmmyy.begin(), ddmmyy.begin() + 6, is_digit))
    return ParseDateText(DdmmyyDateText(ddmmyy));
  auto two_digits = [ddmmyy](std::size_t at) {
    return (ddmmyy[at] - '0') * 10 + (ddmmyy[at + 1] - '0');
  };
  return CheckedDateFromCivil(1900 + two_digits(4), two_digits(2), two_digits(0));
}

DdmmyyReading ReadDdmmyyNumber(std::int32_t number, PatternVariant variant) {
  // Five or six digits make "dd/mm/19yy" in every variant (five get their
  // leading zero back): read without the text, as most numbers are.
  if (number >= 10000 && number <= 999999)
    return {true, CheckedDateFromCivil(1900 + number % 100, number / 100 % 100, number / 10000)};
  const std::optional<std::string> text = DdmmyyNumberText(number, variant);
  if (!text) return {};
  return {true, ParseDateText(*text)};
}

std::optional<Date> DateFromDdmmyy(std::int32_t number, PatternVariant variant) {
  const DdmmyyReading reading = ReadDdmmyyNumber(number, variant);
  if (!reading.has_text) return std::nullopt;
  if (!reading.date) throw DateConversionError(Cp850Text(*DdmmyyNumberText(number, variant)));
  return reading.date;
}

void SetDdmmyyDateIfAny(Table& table, Field field, std::int32_t number, PatternVariant variant) {
  if (auto date = DateFromDdmmyy(number, variant)) table.SetField(field, *date);
}

}  // namespace kit
