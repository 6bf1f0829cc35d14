// A text printed as one job: the job's title, the text as lines, the lines
// wrapped to the page's width, and the printed lines spread over pages. Every
// window prints its text so, from this one rule, measured in its printer's
// font. The lines go from the top of the printable area of the first page
// down, as many to a page as its printable height holds, the rest on the
// pages after; no header, footer or page number. A line wider than the page
// is wrapped, so that nothing of it is lost on paper: broken after the spaces
// between its words, and a word wider than the page on its own cut into
// pieces that fit.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace kit {

// The lines of a text area's text: split at each "\n" (a text that ends in
// "\n" ends in an empty line; an empty text is one empty line).
std::vector<std::string_view> PrintLines(std::string_view text);

// How wide a piece of a line (UTF-8) prints, in the printer's units; a
// longer piece is never narrower than a piece it begins with.
using TextWidth = std::function<int(std::string_view)>;

// The printed lines of one line (no "\n") on a printable area that wide.
// Each takes as many of the line's words as fit; the spaces after its last
// word end it and are not measured, as they leave no mark. A word that does
// not fit on a line of its own is cut into pieces that fit, between
// characters, with at least one character each (so that a character wider
// than the page still prints). The pieces in order are the line, byte for
// byte; an empty line stays one empty line.
std::vector<std::string_view> WrapLine(std::string_view line, const TextWidth& width,
                                       int printable_width);

// The printed lines of a text: its PrintLines, each wrapped by WrapLine.
std::vector<std::string_view> PrintedLines(std::string_view text, const TextWidth& width,
                                           int printable_width);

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
