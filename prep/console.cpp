/*
 * Formats numbers for the console, padded on the left.
 */
#include "prep/console.h"

namespace kit::prep {

std::string RightAligned(std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  // A number wider than width stays whole: 1234567 at width 6 keeps its seven digits.
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits;
}

std::string CounterText(std::int64_t position, std::int64_t last) {
  return RightAligned(position, 6) + "/" + RightAligned(last, 0);
}

}  // namespace kit::prep
