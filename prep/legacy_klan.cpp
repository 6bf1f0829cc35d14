/*
 * Describes a customer's record as groups of fields and joins the groups into three tables. Decode
 * and EncodeInto share the full table, while the two partial decoders use shorter ones, so that a
 * pass over many large records converts only what it needs. The name is a group of its own because
 * both partial tables take it.
 */
#include "prep/legacy_klan.h"

#include <tuple>

#include "transfer/field_table.h"

namespace kit::klan {

namespace {

constexpr std::tuple kNameField{fields::Text(&Record::name, kName, kTextRoom)};
// The fields of a customer but its name and slots.
constexpr std::tuple kDetailFields{
    fields::Text(&Record::line2, kLine2, kTextRoom),
    fields::Text(&Record::street, kStreet, kTextRoom),
    fields::Text(&Record::town, kTown, kTextRoom),
    fields::Text(&Record::phone, kPhone, kTextRoom),
    fields::Text(&Record::line6, kLine6, kTextRoom),
    fields::Text(&Record::line7, kLine7, kTextRoom),
    fields::Text(&Record::note, kNote, kTextRoom),
    fields::Text(&Record::remark_text, kRemarkText, kRemarkTextRoom),
    fields::Text(&Record::title, kTitle, kTitleRoom),
    fields::Text(&Record::bank_no, kBankNo, kBankNoRoom, kBankNoRead),
    fields::UInt8(&Record::language, kLanguage)};
// The record keeps one array per member, not one block per slot. Slot 3 is element 2: its par_no
// lies at 346 + 2 * 2 = 350, its hol1_begin at 384 + 4 * 2 = 392 and its pattern at 764 + 12 * 2 =
// 788.
constexpr std::tuple kSlotFields{fields::EachElement(
    &Record::slots, fields::Int16(&Slot::par_no, kParNo),
    fields::Int32(&Slot::hol1_begin, kHol1Begin), fields::Int32(&Slot::hol1_end, kHol1End),
    fields::Int32(&Slot::hol2_begin, kHol2Begin), fields::Int32(&Slot::hol2_end, kHol2End),
    fields::Int32(&Slot::once, kOnce), fields::Text(&Slot::pattern, kPattern, kPatternRoom))};
// Byte 345, the 127 bytes from 992, and DaySlots from 1119: 4 * 2164 = 8656 bytes, up to 9775.
constexpr std::tuple kUnusedBytes{
    fields::Unused(kLanguage + 1, 1), fields::Unused(kNotRead, kNotReadSize),
    fields::Unused(kDaySlots, kRecordSize - kDaySlots)};  // DaySlots are read in place

constexpr auto kCustomerFields = std::tuple_cat(kNameField, kDetailFields);
constexpr auto kSubscriptionFields = std::tuple_cat(kNameField, kSlotFields);
constexpr auto kFields = std::tuple_cat(kNameField, kDetailFields, kSlotFields, kUnusedBytes);
static_assert(fields::CoversWhole(kFields, kRecordSize));

}  // namespace

Record DecodeCustomerFields(Bytes rec) { return fields::Decode<Record>(kCustomerFields, rec); }

// A Record from here or from DecodeCustomerFields must not go to EncodeInto, which would write its
// empty members over the stored ones.
Record DecodeSubscriptionFields(Bytes rec) {
  return fields::Decode<Record>(kSubscriptionFields, rec);
}

Record Decode(Bytes rec) { return fields::Decode<Record>(kFields, rec); }

void EncodeInto(const Record& r, MutableBytes rec) { fields::Encode(kFields, r, rec); }

}  // namespace kit::klan
