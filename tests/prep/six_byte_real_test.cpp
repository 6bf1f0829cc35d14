#include "prep/six_byte_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace kit {
namespace {

struct RealCase {
  SixByteReal bytes;
  double value;
};

class SixByteRealToDoubleTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(SixByteRealToDoubleTest, GivesTheExactDouble) {
  const RealCase& c = GetParam();
  const double got = SixByteRealToDouble(c.bytes);
  EXPECT_EQ(got, c.value);
  EXPECT_EQ(std::signbit(got), std::signbit(c.value));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SixByteRealToDoubleTest,
    ::testing::Values(
        RealCase{{0x81, 0, 0, 0, 0, 0}, 1.0}, RealCase{{0x82, 0, 0, 0, 0, 0}, 2.0},
        RealCase{{0x80, 0, 0, 0, 0, 0}, 0.5}, RealCase{{0x81, 0, 0, 0, 0, 0x80}, -1.0},
        RealCase{{0x84, 0, 0, 0, 0, 0x20}, 10.0}, RealCase{{0x86, 0, 0, 0, 0, 0x82}, -32.5},
        // The lowest and the highest fraction bit.
        RealCase{{0x81, 0x01, 0, 0, 0, 0}, 1.0 + std::ldexp(1.0, -39)},
        RealCase{{0x81, 0, 0, 0, 0, 0x40}, 1.5},
        // The smallest and the largest magnitude.
        RealCase{{0x01, 0, 0, 0, 0, 0}, std::ldexp(1.0, -128)},
        RealCase{{0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}, std::ldexp(2.0 - std::ldexp(1.0, -39), 126)},
        // Exponent byte 0 is +0.0 whatever the other bytes, the sign included.
        RealCase{{0, 0, 0, 0, 0, 0}, 0.0}, RealCase{{0, 0xff, 0xff, 0xff, 0xff, 0xff}, 0.0},
        RealCase{{0, 0, 0, 0, 0, 0x80}, 0.0}));

TEST(DoubleToSixByteReal, WritesOneAsTheDocumentedBytes) {
  EXPECT_EQ(DoubleToSixByteReal(1.0), (SixByteReal{0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DoubleToSixByteReal(-0.0), (SixByteReal{0, 0, 0, 0, 0, 0}));
}

TEST(DoubleToSixByteReal, RoundTripsPricesAndRoundsOthersToTheNearestReal) {
  // Quarter francs are exact in both forms.
  for (int quarters = -40000; quarters <= 40000; ++quarters) {
    const double price = quarters / 4.0;
    ASSERT_EQ(SixByteRealToDouble(DoubleToSixByteReal(price)), price);
  }
  const double tenth = SixByteRealToDouble(DoubleToSixByteReal(0.1));
  EXPECT_NEAR(tenth, 0.1, 0.1 * std::ldexp(1.0, -40));
  EXPECT_EQ(SixByteRealToDouble(DoubleToSixByteReal(32.5)), 32.5);
  // 1 + 2^-40 lies halfway between two reals: ties go away from zero.
  EXPECT_EQ(SixByteRealToDouble(DoubleToSixByteReal(1.0 + std::ldexp(1.0, -40))),
            1.0 + std::ldexp(1.0, -39));
  // A carry out of the fraction raises the exponent.
  EXPECT_EQ(DoubleToSixByteReal(2.0 - std::ldexp(1.0, -45)), (SixByteReal{0x82, 0, 0, 0, 0, 0}));
}

TEST(DoubleToSixByteReal, RejectsValuesThatHaveNoSixByteReal) {
  EXPECT_THROW(DoubleToSixByteReal(std::ldexp(1.0, 127)), std::out_of_range);
  EXPECT_THROW(DoubleToSixByteReal(std::ldexp(1.0, -129)), std::out_of_range);
  EXPECT_THROW(DoubleToSixByteReal(INFINITY), std::out_of_range);
  EXPECT_THROW(DoubleToSixByteReal(NAN), std::out_of_range);
}

}  // namespace
}  // namespace kit
