#include "legacy_afre.h"

namespace kit::afre {

Record Decode(Bytes rec) {
  Record r;
  r.cus_no = GetI32(rec, kCusNo);
  r.date = GetI32(rec, kDate);
  r.total = GetI32(rec, kTotal);
  r.paid = GetI32(rec, kPaid);
  r.on = GetI32(rec, kOn);
  r.bill_no = GetI32(rec, kBillNo);
  r.invoice_no = GetI32(rec, kInvoiceNo);
  r.spare = GetShortString(rec, kSpare, kSpareRoom);
  r.period = GetShortString(rec, kPeriod, kPeriodRead);
  return r;
}

void EncodeInto(const Record& r, MutableBytes rec) {
  PutI32(rec, kCusNo, r.cus_no);
  PutI32(rec, kDate, r.date);
  PutI32(rec, kTotal, r.total);
  PutI32(rec, kPaid, r.paid);
  PutI32(rec, kOn, r.on);
  PutI32(rec, kBillNo, r.bill_no);
  PutI32(rec, kInvoiceNo, r.invoice_no);
  PutShortString(rec, kSpare, kSpareRoom, r.spare);
  PutShortString(rec, kPeriod, kPeriodRoom, r.period);
}

}  // namespace kit::afre
