// Decoding and encoding of the five transfer record kinds.
#include "win_abon.h"
#include "win_afrek.h"
#include "win_artik.h"
#include "win_klant.h"
#include "win_ronde.h"

namespace kit {

namespace winklant {

Record Decode(Bytes rec) {
  Record r;
  r.name = GetShortString(rec, kName, kTextRoom);
  r.street = GetShortString(rec, kStreet, kTextRoom);
  r.town = GetShortString(rec, kTown, kTextRoom);
  r.phone = GetShortString(rec, kPhone, kTextRoom);
  r.spare1 = GetShortString(rec, kSpare1, kTextRoom);
  r.spare2 = GetShortString(rec, kSpare2, kTextRoom);
  r.note = GetShortString(rec, kNote, kTextRoom);
  r.remark = GetShortString(rec, kRemark, kTextRoom);
  r.title = GetShortString(rec, kTitle, kTitleRoom);
  r.bank_no = GetShortString(rec, kBankNo, kBankNoRoom);
  r.billed_to = GetI32(rec, kBilledTo);
  r.language = GetU8(rec, kLanguage);
  return r;
}

void EncodeInto(const Record& r, MutableBytes rec) {
  PutShortString(rec, kName, kTextRoom, r.name);
  PutShortString(rec, kStreet, kTextRoom, r.street);
  PutShortString(rec, kTown, kTextRoom, r.town);
  PutShortString(rec, kPhone, kTextRoom, r.phone);
  PutShortString(rec, kSpare1, kTextRoom, r.spare1);
  PutShortString(rec, kSpare2, kTextRoom, r.spare2);
  PutShortString(rec, kNote, kTextRoom, r.note);
  PutShortString(rec, kRemark, kTextRoom, r.remark);
  PutShortString(rec, kTitle, kTitleRoom, r.title);
  PutShortString(rec, kBankNo, kBankNoRoom, r.bank_no);
  PutI32(rec, kBilledTo, r.billed_to);
  rec[kLanguage] = r.language;
}

}  // namespace winklant

namespace winabon {

Slot DecodeSlot(Bytes rec, int k) {
  Slot s;
  s.par_no = SlotParNo(rec, k);
  s.hol1_begin = GetI32(rec, kHol1Begin + 4 * k);
  s.hol1_end = GetI32(rec, kHol1End + 4 * k);
  s.hol2_begin = GetI32(rec, kHol2Begin + 4 * k);
  s.hol2_end = GetI32(rec, kHol2End + 4 * k);
  s.once = GetI32(rec, kOnce + 4 * k);
  s.pattern = GetShortString(rec, kPattern + kPatternSize * k, kPatternRoom);
  return s;
}

Record Decode(Bytes rec) {
  Record r;
  r.cus_no = GetI32(rec, kCusNo);
  for (int k = 0; k < kSlots; ++k) r.slots[k] = DecodeSlot(rec, k);
  return r;
}

void EncodeInto(const Record& r, MutableBytes rec) {
  PutI32(rec, kCusNo, r.cus_no);
  for (int k = 0; k < kSlots; ++k) {
    const Slot& s = r.slots[k];
    PutI32(rec, kParNo + 4 * k, s.par_no);
    PutI32(rec, kHol1Begin + 4 * k, s.hol1_begin);
    PutI32(rec, kHol1End + 4 * k, s.hol1_end);
    PutI32(rec, kHol2Begin + 4 * k, s.hol2_begin);
    PutI32(rec, kHol2End + 4 * k, s.hol2_end);
    PutI32(rec, kOnce + 4 * k, s.once);
    PutShortString(rec, kPattern + kPatternSize * k, kPatternRoom, s.pattern);
  }
}

}  // namespace winabon

namespace winartik {

Record Decode(Bytes rec) {
  Record r;
  r.name = GetShortString(rec, kName, kNameRoom);
  r.price = GetDouble(rec, kPrice);
  r.new_price = GetDouble(rec, kNewPrice);
  r.vat = GetI32(rec, kVat);
  r.pattern = GetShortString(rec, kPattern, kPatternRoom);
  r.from = GetI32(rec, kFrom);
  r.not_from = GetI32(rec, kNotFrom);
  r.not_until = GetI32(rec, kNotUntil);
  r.on_holidays = GetI32(rec, kOnHolidays);
  for (int i = 0; i < kSpares; ++i) r.spare[i] = GetI32(rec, kSpare + 4 * i);
  return r;
}

void EncodeInto(const Record& r, MutableBytes rec) {
  PutShortString(rec, kName, kNameRoom, r.name);
  PutDouble(rec, kPrice, r.price);
  PutDouble(rec, kNewPrice, r.new_price);
  PutI32(rec, kVat, r.vat);
  PutShortString(rec, kPattern, kPatternRoom, r.pattern);
  PutI32(rec, kFrom, r.from);
  PutI32(rec, kNotFrom, r.not_from);
  PutI32(rec, kNotUntil, r.not_until);
  PutI32(rec, kOnHolidays, r.on_holidays);
  for (int i = 0; i < kSpares; ++i) PutI32(rec, kSpare + 4 * i, r.spare[i]);
}

}  // namespace winartik

namespace winafrek {

Record Decode(Bytes rec) {
  Record r;
  r.cus_no = GetI32(rec, kCusNo);
  r.date = GetI32(rec, kDate);
  r.total = GetI32(rec, kTotal);
  r.paid = GetI32(rec, kPaid);
  r.on = GetI32(rec, kOn);
  r.invoice_no = GetI32(rec, kInvoiceNo);
  r.bill_no = GetI32(rec, kBillNo);
  r.spare = GetShortString(rec, kSpare, kTextRoom);
  r.period = GetShortString(rec, kPeriod, kTextRoom);
  return r;
}

void EncodeInto(const Record& r, MutableBytes rec) {
  PutI32(rec, kCusNo, r.cus_no);
  PutI32(rec, kDate, r.date);
  PutI32(rec, kTotal, r.total);
  PutI32(rec, kPaid, r.paid);
  PutI32(rec, kOn, r.on);
  PutI32(rec, kInvoiceNo, r.invoice_no);
  PutI32(rec, kBillNo, r.bill_no);
  PutShortString(rec, kSpare, kTextRoom, r.spare);
  PutShortString(rec, kPeriod, kTextRoom, r.period);
}

}  // namespace winafrek

namespace winronde {

Record Decode(Bytes rec) { return Record{GetI32(rec, kRound), GetI32(rec, kCusNo)}; }

void EncodeInto(const Record& r, MutableBytes rec) {
  PutI32(rec, kRound, r.round);
  PutI32(rec, kCusNo, r.cus_no);
}

}  // namespace winronde

}  // namespace kit
