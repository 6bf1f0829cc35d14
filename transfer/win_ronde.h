// WinRonde.dta: one 8-byte record per filled member slot of a named round.
#pragma once

#include <cstddef>
#include <cstdint>

#include "transfer/byte_codec.h"

namespace kit::winronde {

inline constexpr const char* kFileName = "\\WinRonde.dta";

inline constexpr std::size_t kRound = 0;
inline constexpr std::size_t kCusNo = 4;
inline constexpr std::size_t kRecordSize = 8;

struct Record {
  std::int32_t round = 0;
  std::int32_t cus_no = 0;
};

Record Decode(Bytes rec);
// REQUIRES rec.size() == kRecordSize.
void EncodeInto(const Record& r, MutableBytes rec);

}  // namespace kit::winronde
