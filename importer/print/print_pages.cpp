#include "importer/print/print_pages.h"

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

// numerator / denominator rounded to the nearest whole, halves up; both
// positive.
int Rounded(long long numerator, long long denominator) {
  return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
}

int MillimetresInDots(int millimetres, int dots_per_inch) {
  return Rounded(10LL * millimetres * dots_per_inch, 254);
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

int WidthInDots(int measured, int point_size, int dots_per_inch) {
  return Rounded(1LL * measured * point_size * dots_per_inch, 72LL * kMeasuringSize);
}

PageFrame PageFrameOf(const PrinterPage& page, int point_size) {
  const int margin_x = MillimetresInDots(kPageMarginMillimetres, page.dots_per_inch_x);
  const int margin_y = MillimetresInDots(kPageMarginMillimetres, page.dots_per_inch_y);
  const int left = std::max(margin_x, page.printable_left);
  const int right =
      std::min(page.paper_width - margin_x, page.printable_left + page.printable_width);
  const int top = std::max(margin_y, page.printable_top);
  const int bottom =
      std::min(page.paper_height - margin_y, page.printable_top + page.printable_height);
  // The font's size and the spacing in dots, times kPerDot (a point is
  // dots_per_inch / 72 dots): kept whole, so that no rounding adds up down a
  // page.
  const long long em = 100LL * point_size * page.dots_per_inch_y;
  const long long spacing = 1LL * kLineSpacingPercent * point_size * page.dots_per_inch_y;
  constexpr long long kPerDot = 72 * 100;
  const long long lines = std::max(1LL, std::max(0, bottom - top) * kPerDot / spacing);
  PageFrame frame{left, std::max(0, right - left), {}};
  frame.baselines.reserve(static_cast<std::size_t>(lines));
  for (long long place = 0; place < lines; ++place)
    frame.baselines.push_back(top + Rounded(em + place * spacing, kPerDot));
  return frame;
}

std::vector<PrintedPage> LayOutPages(std::size_t line_count, std::size_t lines_per_page) {
  std::vector<PrintedPage> pages;
  std::size_t first = 0;
  do {
    const std::size_t count = std::min(lines_per_page, line_count - first);
    pages.push_back({first, count});
    first += count;
  } while (first < line_count);
  return pages;
}

}  // namespace kit
