// WinKlant.dta: one 284-byte record per customer record of Klan.dta; the
// record index is the customer number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "transfer/byte_codec.h"

namespace kit::winklant {

inline constexpr const char* kFileName = "\\WinKlant.dta";

inline constexpr std::size_t kTextRoom = 30;
inline constexpr std::size_t kTitleRoom = 12;
inline constexpr std::size_t kBankNoRoom = 14;

inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kStreet = kName + 1 + kTextRoom;        // 31
inline constexpr std::size_t kTown = kStreet + 1 + kTextRoom;        // 62
inline constexpr std::size_t kPhone = kTown + 1 + kTextRoom;         // 93
inline constexpr std::size_t kSpare1 = kPhone + 1 + kTextRoom;       // 124
inline constexpr std::size_t kSpare2 = kSpare1 + 1 + kTextRoom;      // 155
inline constexpr std::size_t kNote = kSpare2 + 1 + kTextRoom;        // 186
inline constexpr std::size_t kRemark = kNote + 1 + kTextRoom;        // 217
inline constexpr std::size_t kTitle = kRemark + 1 + kTextRoom;       // 248
inline constexpr std::size_t kBankNo = kTitle + 1 + kTitleRoom;      // 261
inline constexpr std::size_t kBilledTo = kBankNo + 1 + kBankNoRoom;  // 276
inline constexpr std::size_t kLanguage = kBilledTo + 4;              // 280
inline constexpr std::size_t kRecordSize = kLanguage + 1 + 3;        // 3 zero bytes

static_assert(kStreet == 31 && kRemark == 217 && kTitle == 248 && kBankNo == 261);
static_assert(kBilledTo == 276 && kBilledTo % 4 == 0 && kLanguage == 280);
static_assert(kRecordSize == 284 && kRecordSize % 4 == 0);

struct Record {
  std::string name, street, town, phone, spare1, spare2, note, remark, title, bank_no;
  std::int32_t billed_to = 0;  // Kolvander day number (day 1 = 1 January 1901)
  std::uint8_t language = 0;
};

Record Decode(Bytes rec);
// REQUIRES rec.size() == kRecordSize. Bytes behind each text keep what rec held.
void EncodeInto(const Record& r, MutableBytes rec);

}  // namespace kit::winklant
