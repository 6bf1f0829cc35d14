// Kolvander's six-byte real and its conversion to and from IEEE doubles.
//
// Layout (6 bytes): byte 0 is the exponent e, biased by 129; bytes 1 to 5
// hold a 39-bit fraction f, least significant byte first (byte 5 gives only
// its low 7 bits); bit 7 of byte 5 is the sign s. The value is
// (-1)^s * (1 + f / 2^39) * 2^(e - 129), and e = 0 means zero whatever the
// other bytes hold. So 1.0 is 81 00 00 00 00 00 (hexadecimal).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kit {

inline constexpr std::size_t kSixByteRealSize = 6;
inline constexpr int kSixByteRealBias = 129;
inline constexpr int kSixByteFractionBits = 39;

using SixByteReal = std::array<std::uint8_t, kSixByteRealSize>;

// Exact: every six-byte real is a double. Exponent byte 0 gives +0.0, never
// -0.0, even when the sign bit is set.
double SixByteRealToDouble(std::span<const std::uint8_t, kSixByteRealSize> real);

// The six-byte real nearest to value (ties away from zero). Zero (either
// sign) gives six zero bytes. Throws std::out_of_range for NaN, infinities
// and magnitudes outside 2^-128 .. (2 - 2^-39) * 2^126.
SixByteReal DoubleToSixByteReal(double value);

}  // namespace kit
