/*
 * Checks the exact text of progress counters and padded numbers, where a width is only a minimum
 * and longer numbers stay whole.
 */
#include <gtest/gtest.h>

#include "prep/console.h"

namespace kit::prep {
namespace {

TEST(CounterText, StandsRightAlignedInSixColumnsOverTheLastIndex) {
  EXPECT_EQ(CounterText(0, 250), "     0/250");
  EXPECT_EQ(CounterText(250, 250), "   250/250");
  EXPECT_EQ(CounterText(1, 1), "     1/1");
  EXPECT_EQ(CounterText(123456, 123456), "123456/123456");
  EXPECT_EQ(CounterText(1234567, 2000000), "1234567/2000000");  // wider, never cut
  // A partial last record gives this: its index is one past the last.
  EXPECT_EQ(CounterText(2, 1), "     2/1");
}

TEST(RightAligned, PadsWithBlanksUpToTheWidthOnly) {
  EXPECT_EQ(RightAligned(7, 0), "7");
  EXPECT_EQ(RightAligned(-5, 4), "  -5");
  EXPECT_EQ(RightAligned(12345, 3), "12345");
}

}  // namespace
}  // namespace kit::prep
