// Kolvander's "sorts after blanks" comparison.
#include "transfer/text_order.h"

#include <gtest/gtest.h>

#include <string>

namespace kit {
namespace {

TEST(SortsAfterBlanks, ComparesUnsignedBytesAndLetsTheLongerTextWin) {
  struct Case {
    std::string text;
    bool after;
  } cases[] = {
      {"", false},
      {std::string(5, ' '), false},
      {std::string(5, ' ') + "A", true},
      {"A", true},
      {" A", true},
      {"\x1f"
       "A",
       false},         // a first non-blank below the blank
      {"\xe9", true},  // bytes above 127 sort high
      {std::string(4, ' '), false},
      {std::string(6, ' '), true},  // the blanks are its start: the longer one wins
  };
  for (const auto& c : cases)
    EXPECT_EQ(SortsAfterBlanks(c.text, 5), c.after) << "'" << c.text << "'";
}

// A text whose length is told apart from the characters shown (a length byte
// before the characters): only the first min(length, blanks) count.
TEST(SortsAfterBlanks, LooksAtTheToldLengthOnly) {
  EXPECT_FALSE(SortsAfterBlanks("   AB", 3, 5));  // three blanks: shorter, so first
  EXPECT_TRUE(SortsAfterBlanks("  A", 3, 5));
  EXPECT_TRUE(SortsAfterBlanks("     ", 9, 5));  // nine blanks, five shown
  EXPECT_FALSE(SortsAfterBlanks("", 0, 5));
}

}  // namespace
}  // namespace kit
