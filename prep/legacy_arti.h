// Arti.dta: Kolvander's articles (newspapers and magazines), one 170-byte
// record per article; the record index is the article number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "prep/six_byte_real.h"
#include "transfer/byte_codec.h"

namespace kit::arti {

inline constexpr std::size_t kNameRoom = 30;
inline constexpr std::size_t kPatternRoom = 11;
inline constexpr int kSpares = 16;

inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kPrice = kName + 1 + kNameRoom;         // 31, six-byte real
inline constexpr std::size_t kNewPrice = kPrice + kSixByteRealSize;  // 37, six-byte real
inline constexpr std::size_t kPattern =
    kNewPrice + kSixByteRealSize + 4;                              // 47, after 4 bytes not read
inline constexpr std::size_t kFrom = kPattern + 1 + kPatternRoom;  // 59
inline constexpr std::size_t kNotFrom = kFrom + 4;                 // 63
inline constexpr std::size_t kNotUntil = kNotFrom + 4;             // 67
inline constexpr std::size_t kOnHolidays = kNotUntil + 4;          // 71
inline constexpr std::size_t kSpare = kOnHolidays + 4;             // 75, 16 x 32-bit signed
inline constexpr std::size_t kVat = kSpare + 4 * kSpares;          // 139, unsigned byte
inline constexpr std::size_t kNotRead = kVat + 1;                  // 140
inline constexpr std::size_t kRecordSize = kNotRead + 30;

static_assert(kPrice == 31 && kNewPrice == 37 && kPattern == 47 && kFrom == 59);
static_assert(kNotUntil == 67 && kOnHolidays == 71 && kSpare == 75 && kVat == 139);
static_assert(kRecordSize == 170);

struct Record {
  std::string name;
  double price = 0.0, new_price = 0.0;
  std::string pattern;
  std::int32_t from = 0, not_from = 0, not_until = 0;  // DDMMYY
  std::int32_t on_holidays = 0;
  std::array<std::int32_t, kSpares> spare{};
  std::uint8_t vat = 0;
};

// REQUIRES rec.size() == kRecordSize. Prices are converted exactly.
Record Decode(Bytes rec);
// REQUIRES rec.size() == kRecordSize. Prices go to the nearest six-byte real
// (throws std::out_of_range for one that has none); bytes behind each text
// and the bytes not read keep what rec held.
void EncodeInto(const Record& r, MutableBytes rec);

}  // namespace kit::arti
