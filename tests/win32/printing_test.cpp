#include "printing.h"

#include <gtest/gtest.h>

namespace kit::win32 {
namespace {

TEST(LinesPerPage, AsManyWholeLinesAsThePageHoldsAndAtLeastOne) {
  struct Case {
    int page_height;
    int line_height;
    int lines;
  };
  for (const Case& c : {Case{1000, 50, 20}, Case{1000, 51, 19}, Case{40, 50, 1},
                        Case{6400, 133, 48}, Case{1000, 0, 1}}) {
    EXPECT_EQ(LinesPerPage(c.page_height, c.line_height), c.lines)
        << c.page_height << " / " << c.line_height;
  }
}

}  // namespace
}  // namespace kit::win32
