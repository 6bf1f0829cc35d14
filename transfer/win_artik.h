// WinArtik.dta: one 144-byte record per article record of Arti.dta; the
// record index is the article number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "transfer/byte_codec.h"

namespace kit::winartik {

inline constexpr const char* kFileName = "\\WinArtik.dta";

// A room counts characters only; the field takes one byte more.
inline constexpr std::size_t kNameRoom = 30;
inline constexpr std::size_t kPatternRoom = 11;
inline constexpr int kSpares = 16;

inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kPrice = kName + 1 + kNameRoom + 1;   // one zero byte: 32
inline constexpr std::size_t kNewPrice = kPrice + 8;               // 40
inline constexpr std::size_t kVat = kNewPrice + 8;                 // 48
inline constexpr std::size_t kPattern = kVat + 4;                  // 52
inline constexpr std::size_t kFrom = kPattern + 1 + kPatternRoom;  // 64
inline constexpr std::size_t kNotFrom = kFrom + 4;                 // 68
inline constexpr std::size_t kNotUntil = kNotFrom + 4;             // 72
inline constexpr std::size_t kOnHolidays = kNotUntil + 4;          // 76
inline constexpr std::size_t kSpare = kOnHolidays + 4;             // 80
inline constexpr std::size_t kRecordSize = kSpare + 4 * kSpares;

// Each offset builds on the one before, so a changed room shifts all that follow. A pattern room
// of 12 would move kFrom to 65 and stop the build here.
static_assert(kPrice == 32 && kPrice % 8 == 0 && kNewPrice == 40 && kVat == 48);
static_assert(kPattern == 52 && kFrom == 64 && kOnHolidays == 76 && kSpare == 80);
// With a size that is a multiple of 8, the price of record n, at 144 * n + 32, stays on an 8-byte
// boundary in the file.
static_assert(kRecordSize == 144 && kRecordSize % 8 == 0);

// No field holds the article number, so leaving out a record would renumber all those after it.
struct Record {
  std::string name;
  double price = 0.0, new_price = 0.0;
  std::int32_t vat = 0;
  std::string pattern;
  // Not comparable as numbers: 31 December 99 is 311299, yet 1 January 00 is 10100.
  std::int32_t from = 0, not_from = 0, not_until = 0;  // DDMMYY
  std::int32_t on_holidays = 0;
  // The braces zero the array; without them a default Record would hold indeterminate spares.
  std::array<std::int32_t, kSpares> spare{};
};

Record Decode(Bytes rec);
// REQUIRES rec.size() == kRecordSize. Bytes behind each text keep what rec held.
void EncodeInto(const Record& r, MutableBytes rec);

}  // namespace kit::winartik
