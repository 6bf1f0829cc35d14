// The line of each shape of finding: where the IdNo goes and how wide, the
// gaps, and the values in their places.
#include "importer/core/finding_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "importer/core/travin_texts.h"

namespace kit {
namespace {

// Builds one finding for each case, passes it to LineOf and compares the whole line, so that a
// changed blank, width or order of values shows up as a failure.
struct LineCase {
  const char* what;
  Finding finding;
  std::string line;
};

TEST(FindingLine, EachShapePutsTheIdNoTheGapAndTheValuesInTheirPlaces) {
  const std::string price(texts::kPriceNotANumber),
      week_empty(texts::kSubscriptionWeekAndMonthEmpty);
  // An IdNo in front is right-aligned in four positions, so 7 takes three blanks before it, while
  // 123456 keeps its six digits and pushes the text along. Without an IdNo the padding goes too
  // and only the gap remains. 1 << 40 stands for a number past 32 bits. The replaced date puts its
  // IdNo last, without padding.
  const LineCase cases[] = {
      {"a part's row: four positions, one blank", Finding(findings::kPriceNotANumber, 7),
       "   7 " + price},
      {"an IdNo wider than four", Finding(findings::kPriceNotANumber, 123456), "123456 " + price},
      {"IdNo 0 shows none", Finding(findings::kPriceNotANumber, 0), " " + price},
      {"an IdNo no value can hold shows none",
       Finding(findings::kPriceNotANumber, std::int64_t{1} << 40), " " + price},
      {"a subscription's row: two blanks", Finding(findings::kSubscriptionWeekAndMonthEmpty, 42),
       "  42  " + week_empty},
      {"a date replaced: the field's word, the line", Finding(findings::kOnReplaced, 12345),
       "[Op] vervangen op lijn 12345"},
      {"a bank number cleared", Finding(findings::kBankNumberWrong, 3, "123"),
       "   3 BankNummer Fout 123 en gewist"},
      {"a pattern translated: the IdNo as it is",
       Finding(findings::kPatternTranslated, 12345, "0203", "23"),
       "12345  0203 vertaald tot 23 eventueel aanpassen"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(LineOf(c.finding), c.line) << c.what;
}

}  // namespace
}  // namespace kit
