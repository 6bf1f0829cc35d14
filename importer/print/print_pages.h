// A text printed as one job: the job's title, the text as lines, the lines
// wrapped to the page's width, and the printed lines spread over pages. Every
// window prints its text so, from this one rule, measured in the font's own
// widths (kMeasuringSize), so that the same paper and the same font give the
// same pages on every printer. The page's geometry is the rule's own, in physical units: a
// margin from each edge of the paper and a fixed spacing from one line's
// baseline to the next, in the font's size; a driver's printable area and a
// font's leading change nothing, except where a printer cannot print as far
// out as the margin (PageFrameOf). The lines go from the top of that frame
// down, as many to a page as it holds, the rest on the pages after; no
// header, footer or page number. A line wider than the frame is wrapped, so
// that nothing of it is lost on paper: broken after the spaces between its
// words, and a word wider than the frame on its own cut into pieces that fit.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace kit {

// The margin between each edge of the paper and the text.
inline constexpr int kPageMarginMillimetres = 20;
// From one line's baseline to the next, in hundredths of the font's size;
// each line's baseline is the font's size below the line's top, which
// leaves the rest below it for the descenders.
inline constexpr int kLineSpacingPercent = 120;

// A printer's page as its driver describes it, in its own units (dots).
struct PrinterPage {
  int dots_per_inch_x;
  int dots_per_inch_y;
  int paper_width;  // the whole sheet
  int paper_height;
  // The area the printer can print on, from the paper's top left corner.
  int printable_left;
  int printable_top;
  int printable_width;
  int printable_height;
};

// Where a printout's lines go on each of its pages, in the printer's dots
// from the paper's top left corner.
struct PageFrame {
  int left;   // where every line begins
  int width;  // how wide a line may print: the printable_width of WrapLine
  // The baseline of each line of a page, top to bottom; at least one.
  std::vector<int> baselines;
};

// The frame of a text in a font of that size (points) on that page: the
// paper less its margins, each edge rounded to the printer's nearest dot.
// Where the printer cannot print as far out as a margin, that edge of the
// frame is the printable area's instead, so that no text falls where the
// printer leaves the paper blank. The frame holds the lines whose spacing
// fits in its height, and at least one, so that a line taller than the
// page still prints; each baseline is rounded to the nearest dot on its
// own, so that the lines keep their places at every resolution.
// REQUIRES: point_size > 0 and both resolutions > 0.
PageFrame PageFrameOf(const PrinterPage& page, int point_size);

// The lines of a text area's text: split at each "\n" (a text that ends in
// "\n" ends in an empty line; an empty text is one empty line).
std::vector<std::string_view> PrintLines(std::string_view text);

// How wide a piece of a line (UTF-8) prints, in the printer's dots; a
// longer piece is never narrower than a piece it begins with.
using TextWidth = std::function<int(std::string_view)>;

// A window measures a piece of a line in its font made this large (the
// font's size in dots), without kerning, and gives its TextWidth through
// WidthInDots: so large that the widths are the font's own, not rounded to
// a printer's dots or bent by hinting at its size, so that every printer
// breaks a line at the same places. Glyphs printed at a printer's size in
// its whole dots take a little more or less than measured; the margin
// takes the difference.
inline constexpr int kMeasuringSize = 2048;

// A width measured at kMeasuringSize, for the font at its point size, in
// the dots of a printer of that resolution (across), to the nearest.
int WidthInDots(int measured, int point_size, int dots_per_inch);

// The printed lines of one line (no "\n") on a frame that wide.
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

// The pages of line_count lines, lines_per_page to a page (a PageFrame's
// baselines), each page filled from the top before the next begins; no
// lines make one empty page, as a printer prints an empty text.
// REQUIRES: lines_per_page > 0.
std::vector<PrintedPage> LayOutPages(std::size_t line_count, std::size_t lines_per_page);

}  // namespace kit
