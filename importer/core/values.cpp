#include "importer/core/values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "importer/core/dates.h"

namespace kit {

namespace {

CharSet MakeSet(std::string_view members) {
  CharSet set;
  for (char c : members) set.set(static_cast<unsigned char>(c));
  return set;
}

constexpr std::string_view kDigits = "0123456789";

// A whole text that std::from_chars reads completely, or nothing.
template <typename Number, typename... Format>
std::optional<Number> ReadWhole(std::string_view text, Format... format) {
  Number n{};
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), last, n, format...);
  if (text.empty() || ec != std::errc() || ptr != last) return std::nullopt;
  return n;
}

// Checks the layout itself, so that from_chars never sees what the rule
// forbids: an optional leading "-", then digits and at most `max_points` ".".
// At least one digit is needed.
bool IsPlainNumber(std::string_view text, int max_points) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  int points = 0;
  bool digit = false;
  for (char c : text) {
    if (c == '.') {
      if (++points > max_points) return false;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

// A real cut or rounded to a 32-bit whole number; NaN, infinities and values
// outside the range give 0.
std::int32_t RealToInt32(double r) {
  if (!(r > -2147483649.0 && r < 2147483648.0)) return 0;
  return static_cast<std::int32_t>(r);
}

std::int32_t Int64ToInt32(std::int64_t n) {
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(n);
}

// A text value read as a real number: blanks and control characters around it
// are ignored, "." is the decimal point; anything else, or a value that is not
// finite, gives 0.0.
double TextValueToReal(std::string_view text) {
  const std::string trimmed = TrimControlAndBlanks(text);
  auto r = ReadWhole<double>(trimmed, std::chars_format::general);
  return r && std::isfinite(*r) ? *r : 0.0;
}

}  // namespace

const CharSet DigitChars = MakeSet(kDigits);
const CharSet NumberChars = MakeSet("-.0123456789");
const CharSet DigitBlankChars = MakeSet(" 0123456789");

std::string NumToText(std::int32_t n, int width) {
  if (n == 0) return {};
  std::string text = std::to_string(n);
  // Texts hold at most 255 characters.
  const std::size_t wanted = static_cast<std::size_t>(width < 0 ? 0 : width > 255 ? 255 : width);
  if (text.size() < wanted) text.insert(0, wanted - text.size(), ' ');
  return text;
}

std::string KeepChars(std::string_view text, const CharSet& set) {
  // Written in place and cut to length: no growth checks per character.
  std::string kept(text.size(), '\0');
  std::size_t length = 0;
  for (char c : text)
    if (set[static_cast<unsigned char>(c)]) kept[length++] = c;
  kept.resize(length);
  return kept;
}

std::string_view TrimmedOfControlAndBlanks(std::string_view text) {
  auto is_trimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && is_trimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_trimmed(text.back())) text.remove_suffix(1);
  return text;
}

std::string TrimControlAndBlanks(std::string_view text) {
  return std::string(TrimmedOfControlAndBlanks(text));
}

std::uint8_t TextToByte(std::string_view text) {
  const std::string kept = KeepChars(TrimControlAndBlanks(text), NumberChars);
  if (!IsPlainNumber(kept, 0)) return 0;
  auto n = ReadWhole<std::int32_t>(kept);  // outside the 32-bit range: nothing
  if (!n || *n > 255) return 0;
  return static_cast<std::uint8_t>(*n);  // the low eight bits
}

double TextToReal(std::string_view text) {
  const std::string kept = KeepChars(TrimControlAndBlanks(text), NumberChars);
  if (!IsPlainNumber(kept, 1)) return 0.0;
  // A number too large for a double does not fit either.
  return ReadWhole<double>(kept, std::chars_format::fixed).value_or(0.0);
}

std::int32_t ValueToDay(const FieldValue& v) {
  if (auto* d = std::get_if<Date>(&v)) return d->day;
  if (auto* i = std::get_if<std::int64_t>(&v)) return Int64ToInt32(*i);
  return RealToInt32(std::trunc(ValueToReal(v)));
}

std::int32_t ValueToInt(const FieldValue& v) {
  if (auto* d = std::get_if<Date>(&v)) return d->day;
  if (auto* i = std::get_if<std::int64_t>(&v)) return Int64ToInt32(*i);
  // A whole number, within blanks and control characters.
  if (auto* t = std::get_if<std::string>(&v))
    return ReadWhole<std::int32_t>(TrimControlAndBlanks(*t)).value_or(0);
  if (auto* r = std::get_if<double>(&v)) return RealToInt32(std::nearbyint(*r));  // half to even
  return 0;
}

double ValueToReal(const FieldValue& v) {
  if (auto* r = std::get_if<double>(&v)) return *r;
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto* d = std::get_if<Date>(&v)) return d->day;
  if (auto* t = std::get_if<std::string>(&v)) return TextValueToReal(*t);
  return 0.0;
}

std::string ValueToText(const FieldValue& v) {
  if (auto* t = std::get_if<std::string>(&v)) return *t;
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<Date>(&v)) return FormatDate(*d);
  if (auto* r = std::get_if<double>(&v)) {
    // The shortest text that reads back as the same real.
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, *r);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string();
  }
  return {};
}

}  // namespace kit
