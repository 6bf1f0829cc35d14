/*
 * Splits a text into lines and spreads a number of lines over pages; the lines are views into the
 * caller's text, which must outlive them.
 */
#include "print_pages.h"

#include <algorithm>

namespace kit {

std::vector<std::string_view> PrintLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

std::vector<PrintedPage> LayOutPages(std::size_t line_count, int line_height,
                                     int printable_height) {
  const std::size_t per_page =
      static_cast<std::size_t>(std::max(1, printable_height / line_height));
  std::vector<PrintedPage> pages;
  std::size_t first = 0;
  do {
    // With height 100 and line height 30, 7 lines give {0, 3}, {3, 3}, {6, 1}.
    const std::size_t count = std::min(per_page, line_count - first);
    pages.push_back({first, count});
    first += count;
  } while (first < line_count);
  return pages;
}

}  // namespace kit
