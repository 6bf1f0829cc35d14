// What both windows' print tests share: the report they print, with a line
// longer than the page, and the lines of a printout where the print rule
// puts them on paper, to compare with what printed_lines.sh reads back from
// the printout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "importer/print/print_pages.h"

namespace kit::testing {

// Lines enough to reach the end of a page, then a line longer than the page
// (words, then a word wider than the page on its own), then one line more.
// On A4 in the report's font the long line begins near the end of the first
// page and its wrapped pieces run onto the second, so that the page breaks
// within it.
inline std::vector<std::string> LongLineReport() {
  std::vector<std::string> report = {"Voor de lange regel"};
  for (int i = 1; i <= 71; ++i) report.push_back("regel " + std::to_string(i));
  std::string long_line = "Lange regel:";
  for (int i = 1; i <= 60; ++i) long_line += " woord" + std::to_string(i);
  long_line += " ";
  for (int i = 0; i < 25; ++i) long_line += "0123456789";
  report.push_back(long_line);
  report.push_back("Na de lange regel");
  return report;
}

// The word that begins the second page of LongLineReport on A4 in the
// report's font at 8 pt (Arial's widths, which Liberation Sans shares): the
// same in every window, as the print rule measures the font's own widths
// whatever the printer's resolution.
inline constexpr std::string_view kLongLineReportSecondPage = "woord43";

// A line on paper: its page (from 1), where it begins and its baseline, in
// points from the paper's top left corner, and its text without spaces (a
// proportional font's spaces are found only by their width).
struct PaperLine {
  int page;
  double left;
  double baseline;
  std::string text;
};

// The printed lines of a text on pages of that frame, on that printer's page.
inline std::vector<PaperLine> LinesOnPaper(const std::vector<std::string_view>& printed,
                                           const PageFrame& frame, const PrinterPage& paper) {
  auto points = [](int dots, int dots_per_inch) { return dots * 72.0 / dots_per_inch; };
  std::vector<PaperLine> lines;
  int page_number = 0;
  for (const PrintedPage& page : LayOutPages(printed.size(), frame.baselines.size())) {
    ++page_number;
    for (std::size_t i = 0; i < page.count; ++i) {
      std::string text(printed[page.first + i]);
      std::erase(text, ' ');
      lines.push_back({page_number, points(frame.left, paper.dots_per_inch_x),
                       points(frame.baselines[i], paper.dots_per_inch_y), text});
    }
  }
  return lines;
}

}  // namespace kit::testing
