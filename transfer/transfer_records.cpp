// The field tables of the five transfer record kinds, and their decoders
// and encoders.
#include "transfer/bill_fields.h"
#include "transfer/field_table.h"
#include "transfer/win_abon.h"
#include "transfer/win_afrek.h"
#include "transfer/win_artik.h"
#include "transfer/win_klant.h"
#include "transfer/win_ronde.h"

namespace kit {

namespace winklant {

namespace {

// Decode and EncodeInto both walk this one table, so a field moved here moves for reading and
// writing alike. A text takes one byte more than its room: name fills bytes 0 to 30, and street
// starts at 31.
constexpr std::tuple kFields{fields::Text(&Record::name, kName, kTextRoom),
                             fields::Text(&Record::street, kStreet, kTextRoom),
                             fields::Text(&Record::town, kTown, kTextRoom),
                             fields::Text(&Record::phone, kPhone, kTextRoom),
                             fields::Text(&Record::spare1, kSpare1, kTextRoom),
                             fields::Text(&Record::spare2, kSpare2, kTextRoom),
                             fields::Text(&Record::note, kNote, kTextRoom),
                             fields::Text(&Record::remark, kRemark, kTextRoom),
                             fields::Text(&Record::title, kTitle, kTitleRoom),
                             fields::Text(&Record::bank_no, kBankNo, kBankNoRoom),
                             fields::Int32(&Record::billed_to, kBilledTo),
                             fields::UInt8(&Record::language, kLanguage),
                             fields::Unused(kLanguage + 1, 3)};  // zero bytes
// Eight texts of 31 bytes make 248, title and bank number bring it to 276, and 4 + 1 + 3 more end
// at 284.
static_assert(fields::CoversWhole(kFields, kRecordSize));

}  // namespace

Record Decode(Bytes rec) { return fields::Decode<Record>(kFields, rec); }

// A caller that reuses one buffer clears it between records if old text must not stay: a
// 5-character name over a 9-character one leaves the last 4 characters behind.
void EncodeInto(const Record& r, MutableBytes rec) { fields::Encode(kFields, r, rec); }

}  // namespace winklant

namespace winabon {

namespace {

// Slots are stored column by column, not slot by slot: all 19 par_no, then all 19 hol1_begin, and
// so on. Element 2 thus has its par_no at 4 + 4 * 2 = 12 and its pattern at 460 + 12 * 2 = 484.
constexpr auto kSlotColumns = fields::EachElement(
    &Record::slots, fields::Int32(&Slot::par_no, kParNo),
    fields::Int32(&Slot::hol1_begin, kHol1Begin), fields::Int32(&Slot::hol1_end, kHol1End),
    fields::Int32(&Slot::hol2_begin, kHol2Begin), fields::Int32(&Slot::hol2_end, kHol2End),
    fields::Int32(&Slot::once, kOnce), fields::Text(&Slot::pattern, kPattern, kPatternRoom));
constexpr std::tuple kFields{fields::Int32(&Record::cus_no, kCusNo), kSlotColumns};
// 4 bytes, six number columns of 76 and a pattern column of 228 make 688.
static_assert(fields::CoversWhole(kFields, kRecordSize));

}  // namespace

// REQUIRES k from 0 to 18: the cast below would turn a negative k into a huge index. It reads
// through the columns that kFields holds, so a changed slot layout reaches Decode and this alike.
Slot DecodeSlot(Bytes rec, int k) {
  Slot s;
  kSlotColumns.DecodeElement(rec, static_cast<std::size_t>(k), s);
  return s;
}

Record Decode(Bytes rec) { return fields::Decode<Record>(kFields, rec); }

void EncodeInto(const Record& r, MutableBytes rec) { fields::Encode(kFields, r, rec); }

}  // namespace winabon

namespace winartik {

namespace {

// The unused byte at 31 fills the gap between the name, which ends at 30, and the price at 32.
constexpr std::tuple kFields{fields::Text(&Record::name, kName, kNameRoom),
                             fields::Unused(kName + 1 + kNameRoom, 1),  // a zero byte
                             fields::Float64(&Record::price, kPrice),
                             fields::Float64(&Record::new_price, kNewPrice),
                             fields::Int32(&Record::vat, kVat),
                             fields::Text(&Record::pattern, kPattern, kPatternRoom),
                             fields::Int32(&Record::from, kFrom),
                             fields::Int32(&Record::not_from, kNotFrom),
                             fields::Int32(&Record::not_until, kNotUntil),
                             fields::Int32(&Record::on_holidays, kOnHolidays),
                             fields::Each<fields::Int32Value>(&Record::spare, kSpare)};
static_assert(fields::CoversWhole(kFields, kRecordSize));

}  // namespace

Record Decode(Bytes rec) { return fields::Decode<Record>(kFields, rec); }

void EncodeInto(const Record& r, MutableBytes rec) { fields::Encode(kFields, r, rec); }

}  // namespace winartik

namespace winafrek {

namespace {

// The offsets go in by position, with the bill number (24) ahead of the invoice number (20). Both
// have the same type, so the compiler cannot tell them apart if swapped.
constexpr auto kFields =
    bill::Fields<Record>({kCusNo, kDate, kTotal, kPaid, kOn, kBillNo, kInvoiceNo, kSpare, kTextRoom,
                          kPeriod, kTextRoom, kTextRoom});
static_assert(fields::CoversWhole(kFields, kRecordSize));

}  // namespace

Record Decode(Bytes rec) { return fields::Decode<Record>(kFields, rec); }

void EncodeInto(const Record& r, MutableBytes rec) { fields::Encode(kFields, r, rec); }

}  // namespace winafrek

namespace winronde {

namespace {

// The two numbers fill all 8 bytes, so no byte is left over to keep what the buffer held before.
constexpr std::tuple kFields{fields::Int32(&Record::round, kRound),
                             fields::Int32(&Record::cus_no, kCusNo)};
static_assert(fields::CoversWhole(kFields, kRecordSize));

}  // namespace

Record Decode(Bytes rec) { return fields::Decode<Record>(kFields, rec); }

void EncodeInto(const Record& r, MutableBytes rec) { fields::Encode(kFields, r, rec); }

}  // namespace winronde

}  // namespace kit
