/*
 * Converts by moving bit fields, without floating-point arithmetic. Both formats leave the leading
 * 1 of the fraction unstored, so only the exponent bias and the fraction width change. Widening is
 * exact; narrowing rounds and can throw.
 */
#include "prep/six_byte_real.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace kit {

namespace {
constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleBias = 1023;
// The 39 fraction bits sit at the top of the double's 52.
constexpr int kFractionShift = kDoubleFractionBits - kSixByteFractionBits;  // 13
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kSixByteFractionBits) - 1;
static_assert(kFractionShift == 13);
}  // namespace

double SixByteRealToDouble(std::span<const std::uint8_t, kSixByteRealSize> real) {
  const int exponent = real[0];
  if (exponent == 0) return 0.0;
  std::uint64_t fraction = 0;
  // Byte 5 goes in first and ends on top, which puts the sign at bit 39, just above the fraction.
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | real[i];
  const std::uint64_t sign = (fraction >> kSixByteFractionBits) & 1;  // bit 7 of byte 5
  fraction &= kFractionMask;
  // 1..255 less the one bias plus the other: always positive.
  const int double_exponent = exponent - kSixByteRealBias + kDoubleBias;
  // Lies in 895..1149, so it fits the 11 exponent bits; 1.0 gives 129 - 129 + 1023 = 1023.
  const auto biased = static_cast<std::uint64_t>(double_exponent);
  return std::bit_cast<double>((sign << 63) | (biased << kDoubleFractionBits) |
                               (fraction << kFractionShift));
}

SixByteReal DoubleToSixByteReal(double value) {
  SixByteReal out{};
  // -0.0 compares equal to 0.0 and loses its sign here.
  if (value == 0.0) return out;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t sign = bits >> 63;
  const int double_exponent = static_cast<int>((bits >> kDoubleFractionBits) & 0x7ff);
  // Exponent 0 now means a subnormal, 0x7ff an infinity or NaN.
  if (double_exponent == 0 || double_exponent == 0x7ff)
    throw std::out_of_range("no six-byte real for " + std::to_string(value));
  std::uint64_t fraction = bits & ((std::uint64_t{1} << kDoubleFractionBits) - 1);
  int exponent = double_exponent - kDoubleBias + kSixByteRealBias;
  // Round the 52 fraction bits to 39; a carry out of the fraction raises the exponent.
  fraction = (fraction + (std::uint64_t{1} << (kFractionShift - 1))) >> kFractionShift;
  if (fraction > kFractionMask) {
    fraction = 0;
    ++exponent;
  }
  // Tested after rounding, because the carry can lift 0 to a valid 1 or 255 to 256.
  if (exponent < 1 || exponent > 255)
    throw std::out_of_range("no six-byte real for " + std::to_string(value));
  out[0] = static_cast<std::uint8_t>(exponent);
  fraction |= sign << kSixByteFractionBits;
  // -1.0 becomes 81 00 00 00 00 80 (hexadecimal).
  for (int i = 1; i <= 5; ++i) {
    out[i] = static_cast<std::uint8_t>(fraction);
    fraction >>= 8;
  }
  return out;
}

}  // namespace kit
