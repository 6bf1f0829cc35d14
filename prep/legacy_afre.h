// Afre99.dta: Kolvander's settlements, 115-byte records. Record 0 is not a
// settlement; every later record is one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "transfer/byte_codec.h"

namespace kit::afre {

inline constexpr std::size_t kSpareRoom = 15;
// The period field has room for 46 characters; only 15 are read.
inline constexpr std::size_t kPeriodRoom = 46;
inline constexpr std::size_t kPeriodRead = 15;

inline constexpr std::size_t kCusNo = 0;
inline constexpr std::size_t kDate = 4;
inline constexpr std::size_t kTotal = 8;
inline constexpr std::size_t kPaid = 12;
inline constexpr std::size_t kOn = 16;
inline constexpr std::size_t kBillNo = 20;
inline constexpr std::size_t kInvoiceNo = 24;
inline constexpr std::size_t kSpare = kInvoiceNo + 4 + 24;       // 52, after 24 bytes not read
inline constexpr std::size_t kPeriod = kSpare + 1 + kSpareRoom;  // 68
inline constexpr std::size_t kRecordSize = kPeriod + 1 + kPeriodRoom;  // 115

static_assert(kSpare == 52 && kPeriod == 68 && kPeriod + 1 + kPeriodRead == 84);
static_assert(kRecordSize == 115);

struct Record {
  std::int32_t cus_no = 0;
  std::int32_t date = 0;  // DDMMYY
  std::int32_t total = 0, paid = 0;
  std::int32_t on = 0;  // DDMMYY
  std::int32_t bill_no = 0, invoice_no = 0;
  std::string spare;
  std::string period;  // Decode keeps the first 15 characters; EncodeInto writes up to 46
};

// REQUIRES rec.size() == kRecordSize.
Record Decode(Bytes rec);
// REQUIRES rec.size() == kRecordSize. Bytes behind each text and the bytes
// not read keep what rec held.
void EncodeInto(const Record& r, MutableBytes rec);

}  // namespace kit::afre
