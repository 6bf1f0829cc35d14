// A text printed as one job: the job's title, the text as lines, and the
// lines spread over pages. The lines go from the top of the printable area
// of the first page down, as many to a page as its printable height holds,
// the rest on the pages after; no header, footer or page number. Lines are
// not wrapped: a line wider than the page is cut at its edge by the printer.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kit {

// The lines of a text area's text: split at each "\n" (a text that ends in
// "\n" ends in an empty line; an empty text is one empty line).
std::vector<std::string_view> PrintLines(std::string_view text);

// The lines one page holds: lines first to first + count - 1.
struct PrintedPage {
  std::size_t first;
  std::size_t count;
};

// The pages of line_count lines of line_height each on pages whose
// printable area is printable_height high (in the printer's units). Each
// page holds at least one line, so that a line taller than the page still
// prints; no lines make one empty page, as a printer prints an empty text.
// REQUIRES: line_height > 0. A line's top on its page is its place on the
// page times line_height, from the printable area's top.
std::vector<PrintedPage> LayOutPages(std::size_t line_count, int line_height, int printable_height);

}  // namespace kit
