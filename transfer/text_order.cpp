#include "transfer/text_order.h"

#include <algorithm>

namespace kit {

bool SortsAfterBlanks(std::string_view shown, std::size_t length, std::size_t blanks) {
  // Position by position against blanks: the first character that is not a
  // blank decides; running out first means sorting first.
  const std::size_t common = std::min(length, blanks);
  for (std::size_t i = 0; i < common; ++i) {
    const auto c = static_cast<unsigned char>(shown[i]);
    if (c != ' ') return c > ' ';
  }
  return length > blanks;
}

}  // namespace kit
