// Klan.dta: Kolvander's customers, one 9775-byte record per customer; the
// record index is the customer number. Each record also holds the
// customer's 19 subscription slots and one value per day of 1994 to 1999
// (DaySlots).
//
// Only the fields the preparation run reads are decoded; the bytes marked
// "not read" below may hold anything and are left alone by the encoder.
// DaySlots (most of the record) are not decoded into Record: they are read
// and written in place, since the run only looks for the last positive one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "transfer/byte_codec.h"

namespace kit::klan {

inline constexpr std::size_t kTextRoom = 30;
inline constexpr std::size_t kRemarkTextRoom = 61;
inline constexpr std::size_t kTitleRoom = 12;
// The bank number field has room for 20 characters; only 14 are read.
inline constexpr std::size_t kBankNoRoom = 20;
inline constexpr std::size_t kBankNoRead = 14;
inline constexpr int kSlots = 19;
inline constexpr std::size_t kPatternRoom = 11;
inline constexpr std::size_t kPatternSize = 1 + kPatternRoom;  // 12

// DaySlots are indexed by Kolvander day number (day 1 = 1 January 1901).
inline constexpr std::int32_t kFirstDay = 33996;  // 28 January 1994
inline constexpr std::int32_t kLastDay = 36159;   // 31 December 1999
inline constexpr std::size_t kDays = kLastDay - kFirstDay + 1;

inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kLine2 = kName + 1 + kTextRoom;              // 31
inline constexpr std::size_t kStreet = kLine2 + 1 + kTextRoom;            // 62
inline constexpr std::size_t kTown = kStreet + 1 + kTextRoom;             // 93
inline constexpr std::size_t kPhone = kTown + 1 + kTextRoom;              // 124
inline constexpr std::size_t kLine6 = kPhone + 1 + kTextRoom;             // 155
inline constexpr std::size_t kLine7 = kLine6 + 1 + kTextRoom;             // 186
inline constexpr std::size_t kNote = kLine7 + 1 + kTextRoom;              // 217
inline constexpr std::size_t kRemarkText = kNote + 1 + kTextRoom;         // 248
inline constexpr std::size_t kTitle = kRemarkText + 1 + kRemarkTextRoom;  // 310
inline constexpr std::size_t kBankNo = kTitle + 1 + kTitleRoom;           // 323
inline constexpr std::size_t kLanguage =
    kBankNo + 1 + kBankNoRoom;                                    // 344; one byte not read follows
inline constexpr std::size_t kParNo = kLanguage + 2;              // 346, 19 x 16-bit signed
inline constexpr std::size_t kHol1Begin = kParNo + 2 * kSlots;    // 384, 19 x 32-bit signed
inline constexpr std::size_t kHol1End = kHol1Begin + 4 * kSlots;  // 460
inline constexpr std::size_t kHol2Begin = kHol1End + 4 * kSlots;  // 536
inline constexpr std::size_t kHol2End = kHol2Begin + 4 * kSlots;  // 612
inline constexpr std::size_t kOnce = kHol2End + 4 * kSlots;       // 688
inline constexpr std::size_t kPattern = kOnce + 4 * kSlots;       // 764, 19 short strings
inline constexpr std::size_t kNotRead = kPattern + kPatternSize * kSlots;  // 992
inline constexpr std::size_t kNotReadSize = 127;
inline constexpr std::size_t kDaySlots = kNotRead + kNotReadSize;  // 1119, 2164 x 32-bit signed
inline constexpr std::size_t kRecordSize = kDaySlots + 4 * kDays;

static_assert(kLine2 == 31 && kNote == 217 && kRemarkText == 248 && kTitle == 310);
static_assert(kBankNo == 323 && kLanguage == 344 && kParNo == 346 && kHol1Begin == 384);
static_assert(kHol1End == 460 && kHol2Begin == 536 && kHol2End == 612 && kOnce == 688);
static_assert(kPattern == 764 && kNotRead == 992 && kDaySlots == 1119);
static_assert(kDays == 2164 && kRecordSize == 9775);

// Byte offset of the DaySlots value of Kolvander day `day`.
// REQUIRES kFirstDay <= day <= kLastDay.
constexpr std::size_t DaySlotOffset(std::int32_t day) {
  return kDaySlots + 4 * static_cast<std::size_t>(day - kFirstDay);
}
static_assert(DaySlotOffset(kLastDay) + 4 == kRecordSize);

// REQUIRES rec.size() == kRecordSize and kFirstDay <= day <= kLastDay.
inline std::int32_t GetDaySlot(Bytes rec, std::int32_t day) {
  return GetI32(rec, DaySlotOffset(day));
}
inline void PutDaySlot(MutableBytes rec, std::int32_t day, std::int32_t value) {
  PutI32(rec, DaySlotOffset(day), value);
}

// Slot k (1 to 19) is element k - 1 of each array.
struct Slot {
  std::int16_t par_no = 0;
  std::int32_t hol1_begin = 0, hol1_end = 0, hol2_begin = 0, hol2_end = 0, once = 0;  // DDMMYY
  std::string pattern;
};

struct Record {
  std::string name, line2, street, town, phone, line6, line7, note;
  std::string remark_text;  // up to 61 characters, read whole
  std::string title;
  std::string bank_no;  // Decode keeps the first 14 characters; EncodeInto writes up to 20
  std::uint8_t language = 0;
  std::array<Slot, kSlots> slots;
};

// REQUIRES rec.size() == kRecordSize. A length byte above a field's room
// reads as the whole room.
Record Decode(Bytes rec);
// The same for a pass that reads only some fields, the others left empty:
// every field but the slots (the customers), or the name and the slots
// (the subscriptions).
Record DecodeCustomerFields(Bytes rec);
Record DecodeSubscriptionFields(Bytes rec);
// REQUIRES rec.size() == kRecordSize. Writes every field of r; bytes behind
// each text, the bytes not read and DaySlots keep what rec held. Texts
// longer than their room are cut to it.
void EncodeInto(const Record& r, MutableBytes rec);

}  // namespace kit::klan
