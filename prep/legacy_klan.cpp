#include "legacy_klan.h"

namespace kit::klan {

namespace {

void DecodeSlots(Bytes rec, Record& r) {
  for (int k = 0; k < kSlots; ++k) {
    Slot& s = r.slots[k];
    s.par_no = GetI16(rec, kParNo + 2 * k);
    s.hol1_begin = GetI32(rec, kHol1Begin + 4 * k);
    s.hol1_end = GetI32(rec, kHol1End + 4 * k);
    s.hol2_begin = GetI32(rec, kHol2Begin + 4 * k);
    s.hol2_end = GetI32(rec, kHol2End + 4 * k);
    s.once = GetI32(rec, kOnce + 4 * k);
    s.pattern = GetShortString(rec, kPattern + kPatternSize * k, kPatternRoom);
  }
}

}  // namespace

Record DecodeCustomerFields(Bytes rec) {
  Record r;
  r.name = GetShortString(rec, kName, kTextRoom);
  r.line2 = GetShortString(rec, kLine2, kTextRoom);
  r.street = GetShortString(rec, kStreet, kTextRoom);
  r.town = GetShortString(rec, kTown, kTextRoom);
  r.phone = GetShortString(rec, kPhone, kTextRoom);
  r.line6 = GetShortString(rec, kLine6, kTextRoom);
  r.line7 = GetShortString(rec, kLine7, kTextRoom);
  r.note = GetShortString(rec, kNote, kTextRoom);
  r.remark_text = GetShortString(rec, kRemarkText, kRemarkTextRoom);
  r.title = GetShortString(rec, kTitle, kTitleRoom);
  r.bank_no = GetShortString(rec, kBankNo, kBankNoRead);
  r.language = GetU8(rec, kLanguage);
  return r;
}

Record DecodeSubscriptionFields(Bytes rec) {
  Record r;
  r.name = GetShortString(rec, kName, kTextRoom);
  DecodeSlots(rec, r);
  return r;
}

Record Decode(Bytes rec) {
  Record r = DecodeCustomerFields(rec);
  DecodeSlots(rec, r);
  return r;
}

void EncodeInto(const Record& r, MutableBytes rec) {
  PutShortString(rec, kName, kTextRoom, r.name);
  PutShortString(rec, kLine2, kTextRoom, r.line2);
  PutShortString(rec, kStreet, kTextRoom, r.street);
  PutShortString(rec, kTown, kTextRoom, r.town);
  PutShortString(rec, kPhone, kTextRoom, r.phone);
  PutShortString(rec, kLine6, kTextRoom, r.line6);
  PutShortString(rec, kLine7, kTextRoom, r.line7);
  PutShortString(rec, kNote, kTextRoom, r.note);
  PutShortString(rec, kRemarkText, kRemarkTextRoom, r.remark_text);
  PutShortString(rec, kTitle, kTitleRoom, r.title);
  PutShortString(rec, kBankNo, kBankNoRoom, r.bank_no);
  rec[kLanguage] = r.language;
  for (int k = 0; k < kSlots; ++k) {
    const Slot& s = r.slots[k];
    const auto par_no = static_cast<std::uint16_t>(s.par_no);
    rec[kParNo + 2 * k] = static_cast<std::uint8_t>(par_no);
    rec[kParNo + 2 * k + 1] = static_cast<std::uint8_t>(par_no >> 8);
    PutI32(rec, kHol1Begin + 4 * k, s.hol1_begin);
    PutI32(rec, kHol1End + 4 * k, s.hol1_end);
    PutI32(rec, kHol2Begin + 4 * k, s.hol2_begin);
    PutI32(rec, kHol2End + 4 * k, s.hol2_end);
    PutI32(rec, kOnce + 4 * k, s.once);
    PutShortString(rec, kPattern + kPatternSize * k, kPatternRoom, s.pattern);
  }
}

}  // namespace kit::klan
