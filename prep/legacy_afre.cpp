/*
 * Reads and writes a settlement through one table of fields, so that Decode and EncodeInto agree
 * on where each field lies.
 */
#include "prep/legacy_afre.h"

#include <tuple>

#include "transfer/bill_fields.h"
#include "transfer/field_table.h"

namespace kit::afre {

namespace {

// The Unused entry names the gap behind the invoice number: 24 + 4 = 28, and 52 - 28 = 24 bytes.
constexpr auto kFields =
    std::tuple_cat(bill::Fields<Record>({kCusNo, kDate, kTotal, kPaid, kOn, kBillNo, kInvoiceNo,
                                         kSpare, kSpareRoom, kPeriod, kPeriodRoom, kPeriodRead}),
                   std::tuple{fields::Unused(kInvoiceNo + 4, kSpare - (kInvoiceNo + 4))});
static_assert(fields::CoversWhole(kFields, kRecordSize));

}  // namespace

Record Decode(Bytes rec) { return fields::Decode<Record>(kFields, rec); }

void EncodeInto(const Record& r, MutableBytes rec) { fields::Encode(kFields, r, rec); }

}  // namespace kit::afre
