/*
 * Reduces the different line breaks of a message to single LFs in three passes.
 */
#include "importer/core/line_breaks.h"

#include <algorithm>

namespace kit {

namespace {

// Replaces each pair, left to right, by one LF.
void PairsAsLineFeeds(std::string& text, std::string_view pair) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, pair.size(), pair) == 0) {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  text.swap(out);
}

}  // namespace

std::string DisplayLineBreaks(std::string_view text) {
  std::string shown(text);
  // CR LF goes first: taking LF CR first would turn "\r\n\r\n" into three breaks instead of two.
  PairsAsLineFeeds(shown, "\r\n");
  PairsAsLineFeeds(shown, "\n\r");
  std::replace(shown.begin(), shown.end(), '\r', '\n');
  return shown;
}

}  // namespace kit
