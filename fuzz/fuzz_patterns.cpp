// Patterns, date numbers, date texts and the value helpers on any bytes:
// every input gives a defined result or the date-conversion error.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "importer/core/dates.h"
#include "importer/core/operation_error.h"
#include "importer/core/patterns.h"
#include "importer/core/values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::int32_t number = 0;
  if (size >= 4) std::memcpy(&number, data, 4);

  for (auto variant : {kit::PatternVariant::kStrict, kit::PatternVariant::kLenient}) {
    try {
      auto t = kit::TranslatePattern(text, variant, number);
      if (t.week && t.week->size() > 255) __builtin_trap();
    } catch (const kit::DateConversionError&) {
    }
    try {
      auto d = kit::DateFromDdmmyy(number, variant);
      if (d) (void)kit::FormatDate(*d);
    } catch (const kit::DateConversionError&) {
    }
  }
  if (auto d = kit::ParseDateText(text)) {
    // A date read from a text writes back to a text that reads the same.
    if (kit::ParseDateText(kit::FormatDate(*d)) != d) __builtin_trap();
  }
  (void)kit::TextToByte(text);
  (void)kit::TextToReal(text);
  (void)kit::KeepChars(text, kit::DigitBlankChars);
  (void)kit::NumToText(number, static_cast<int>(size % 300));
  (void)kit::ValueToInt(kit::FieldValue{text});
  (void)kit::ValueToDay(kit::FieldValue{static_cast<double>(number) * 1e6});
  return 0;
}
