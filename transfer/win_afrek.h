// WinAfrek.dta: one 60-byte record per settlement of Afre99.dta after
// record 0 whose total is not 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "transfer/byte_codec.h"

namespace kit::winafrek {

inline constexpr const char* kFileName = "\\WinAfrek.dta";

inline constexpr std::size_t kTextRoom = 15;

inline constexpr std::size_t kCusNo = 0;
inline constexpr std::size_t kDate = 4;
inline constexpr std::size_t kTotal = 8;
inline constexpr std::size_t kPaid = 12;
inline constexpr std::size_t kOn = 16;
inline constexpr std::size_t kInvoiceNo = 20;
inline constexpr std::size_t kBillNo = 24;
inline constexpr std::size_t kSpare = 28;
inline constexpr std::size_t kPeriod = kSpare + 1 + kTextRoom;       // 44
inline constexpr std::size_t kRecordSize = kPeriod + 1 + kTextRoom;  // 60

static_assert(kPeriod == 44 && kRecordSize == 60 && kRecordSize % 4 == 0);

struct Record {
  std::int32_t cus_no = 0;
  std::int32_t date = 0;  // DDMMYY
  std::int32_t total = 0, paid = 0;
  std::int32_t on = 0;  // DDMMYY
  std::int32_t invoice_no = 0, bill_no = 0;
  std::string spare, period;
};

Record Decode(Bytes rec);
// REQUIRES rec.size() == kRecordSize. Bytes behind each text keep what rec held.
void EncodeInto(const Record& r, MutableBytes rec);

}  // namespace kit::winafrek
