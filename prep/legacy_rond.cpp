#include "legacy_rond.h"

namespace kit::rond {

Record Decode(Bytes rec) {
  Record r;
  r.announced_length = GetU8(rec, kRoundName);
  r.round_name = GetShortString(rec, kRoundName, kRoundNameRead);
  for (int k = 0; k < kMemberSlots; ++k) r.members[k] = GetU16(rec, kMembers + 2 * k);
  return r;
}

void EncodeInto(const Record& r, MutableBytes rec) {
  PutShortString(rec, kRoundName, kRoundNameRoom, r.round_name);
  for (int k = 0; k < kMemberSlots; ++k) {
    rec[kMembers + 2 * k] = static_cast<std::uint8_t>(r.members[k]);
    rec[kMembers + 2 * k + 1] = static_cast<std::uint8_t>(r.members[k] >> 8);
  }
}

}  // namespace kit::rond
