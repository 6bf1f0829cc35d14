// WinAbon.dta: one 688-byte record per customer whose name passes the blank
// test, holding all 19 subscription slots, filled or empty.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "transfer/byte_codec.h"

namespace kit::winabon {

inline constexpr const char* kFileName = "\\WinAbon.dta";

inline constexpr int kSlots = 19;
inline constexpr std::size_t kPatternRoom = 11;
inline constexpr std::size_t kPatternSize = 1 + kPatternRoom;  // 12

inline constexpr std::size_t kCusNo = 0;
inline constexpr std::size_t kParNo = 4;
inline constexpr std::size_t kHol1Begin = kParNo + 4 * kSlots;    // 80
inline constexpr std::size_t kHol1End = kHol1Begin + 4 * kSlots;  // 156
inline constexpr std::size_t kHol2Begin = kHol1End + 4 * kSlots;  // 232
inline constexpr std::size_t kHol2End = kHol2Begin + 4 * kSlots;  // 308
inline constexpr std::size_t kOnce = kHol2End + 4 * kSlots;       // 384
inline constexpr std::size_t kPattern = kOnce + 4 * kSlots;       // 460
inline constexpr std::size_t kRecordSize = kPattern + kPatternSize * kSlots;

static_assert(kHol1Begin == 80 && kHol1End == 156 && kHol2Begin == 232);
static_assert(kHol2End == 308 && kOnce == 384 && kPattern == 460);
static_assert(kRecordSize == 688 && kRecordSize % 4 == 0);

// Slot k (1 to 19) is element k - 1 of each array.
struct Slot {
  std::int32_t par_no = 0;
  std::int32_t hol1_begin = 0, hol1_end = 0, hol2_begin = 0, hol2_end = 0, once = 0;  // DDMMYY
  std::string pattern;
};

struct Record {
  std::int32_t cus_no = 0;
  std::array<Slot, kSlots> slots;
};

Record Decode(Bytes rec);
// One slot (k from 0) of a record, and only its subscription number: a
// reader that skips the empty slots decodes no more of them.
Slot DecodeSlot(Bytes rec, int k);
inline std::int32_t SlotParNo(Bytes rec, int k) {
  return GetI32(rec, kParNo + 4 * static_cast<std::size_t>(k));
}
// REQUIRES rec.size() == kRecordSize. Bytes behind each pattern keep what rec held.
void EncodeInto(const Record& r, MutableBytes rec);

}  // namespace kit::winabon
