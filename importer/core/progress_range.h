// The progress bar counts in int; imports and checks count records and rows
// in 64 bits.
#pragma once

#include <cstdint>
#include <limits>

namespace kit {

// The maximum of the bar for count steps: a count beyond the bar's range is
// shown as the largest maximum it takes.
inline int ProgressMaximumFor(std::int64_t count) {
  constexpr std::int64_t kLargest = std::numeric_limits<int>::max();
  return static_cast<int>(count > kLargest ? kLargest : count);
}

}  // namespace kit
