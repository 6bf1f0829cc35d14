// The pages a printout of lines takes, at the printer's line height.
#include <gtest/gtest.h>

#include "print_pages.h"

namespace kit::win32 {
namespace {

TEST(PrintedPages, HoldAsManyWholeLinesAsThePageHoldsAndAtLeastOne) {
  struct Case {
    int page_height;
    int line_height;
    std::size_t lines;
  };
  for (const Case& c :
       {Case{1000, 50, 20}, Case{1000, 51, 19}, Case{40, 50, 1}, Case{6400, 133, 48}}) {
    EXPECT_EQ(LayOutPages(100, c.line_height, c.page_height).front().count, c.lines)
        << c.page_height << " / " << c.line_height;
  }
}

}  // namespace
}  // namespace kit::win32
