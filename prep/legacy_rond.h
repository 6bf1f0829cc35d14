// Rond.dta: Kolvander's delivery rounds, 2034-byte records. Record 0 is not a
// round; the index of every later record is its round number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "transfer/byte_codec.h"

namespace kit::rond {

// The name field has room for 33 characters; only the length byte and the
// first 14 characters are looked at.
inline constexpr std::size_t kRoundNameRoom = 33;
inline constexpr std::size_t kRoundNameRead = 14;
inline constexpr int kMemberSlots = 1000;

inline constexpr std::size_t kRoundName = 0;
inline constexpr std::size_t kMembers =
    kRoundName + 1 + kRoundNameRoom;  // 34, 1000 x 16-bit unsigned
inline constexpr std::size_t kRecordSize = kMembers + 2 * kMemberSlots;

static_assert(kMembers == 34 && kRecordSize == 2034);

struct Record {
  // Decode: the length byte as stored (it may announce more than 14) and the
  // first min(length, 14) characters. EncodeInto writes round_name (up to 33
  // characters) with its own length and ignores announced_length.
  std::uint8_t announced_length = 0;
  std::string round_name;
  std::array<std::uint16_t, kMemberSlots> members{};  // slot k is element k - 1; 0 = empty
};

// REQUIRES rec.size() == kRecordSize.
Record Decode(Bytes rec);
// REQUIRES rec.size() == kRecordSize. Bytes behind the name keep what rec held.
void EncodeInto(const Record& r, MutableBytes rec);

}  // namespace kit::rond
