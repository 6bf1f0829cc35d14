#include "print_pages.h"

#include <algorithm>

namespace kit {
namespace {

std::string_view WithoutTrailingSpaces(std::string_view piece) {
  const std::size_t last = piece.find_last_not_of(' ');
  return piece.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// The length of the longest beginning of rest, up to the next word that
// would not fit, that ends after the spaces behind a word and whose words
// fit; 0 when not even its first word fits.
std::size_t WholeWordsThatFit(std::string_view rest, const TextWidth& width, int printable_width) {
  std::size_t fitting = 0;
  for (std::size_t at = rest.find(' '); at != std::string_view::npos;) {
    const std::size_t next_word = rest.find_first_not_of(' ', at);
    if (next_word == std::string_view::npos) break;
    const std::string_view words = WithoutTrailingSpaces(rest.substr(0, next_word));
    if (!words.empty()) {
      if (width(words) > printable_width) break;
      fitting = next_word;
    }
    at = rest.find(' ', next_word);
  }
  return fitting;
}

// The length of the longest beginning of rest that ends between two
// characters (UTF-8 sequences) and fits; at least its first character.
std::size_t CharactersThatFit(std::string_view rest, const TextWidth& width, int printable_width) {
  auto starts_character = [&](std::size_t at) {
    return at >= rest.size() || (static_cast<unsigned char>(rest[at]) & 0xC0) != 0x80;
  };
  std::vector<std::size_t> ends;
  for (std::size_t at = 1; at <= rest.size(); ++at)
    if (starts_character(at)) ends.push_back(at);
  // The widths grow with the length: the last end that fits, found by halves.
  const auto first_too_wide = std::partition_point(ends.begin(), ends.end(), [&](std::size_t end) {
    return width(rest.substr(0, end)) <= printable_width;
  });
  return first_too_wide == ends.begin() ? ends.front() : *(first_too_wide - 1);
}

}  // namespace

std::vector<std::string_view> PrintLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

std::vector<std::string_view> WrapLine(std::string_view line, const TextWidth& width,
                                       int printable_width) {
  std::vector<std::string_view> pieces;
  std::string_view rest = line;
  while (!rest.empty() && width(WithoutTrailingSpaces(rest)) > printable_width) {
    std::size_t length = WholeWordsThatFit(rest, width, printable_width);
    if (length == 0) length = CharactersThatFit(rest, width, printable_width);
    pieces.push_back(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  if (!rest.empty() || pieces.empty()) pieces.push_back(rest);
  return pieces;
}

std::vector<std::string_view> PrintedLines(std::string_view text, const TextWidth& width,
                                           int printable_width) {
  std::vector<std::string_view> printed;
  for (std::string_view line : PrintLines(text)) {
    for (std::string_view piece : WrapLine(line, width, printable_width)) printed.push_back(piece);
  }
  return printed;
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
