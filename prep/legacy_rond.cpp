/*
 * Translates round records to and from bytes, with both directions driven by one shared field
 * table.
 */
#include "prep/legacy_rond.h"

#include <tuple>

#include "transfer/field_table.h"

namespace kit::rond {

namespace {

// LengthOf and Text share offset 0: the length byte, with the characters behind it.
constexpr std::tuple kFields{
    fields::LengthOf(&Record::announced_length, kRoundName),
    fields::Text(&Record::round_name, kRoundName, kRoundNameRoom, kRoundNameRead),
    fields::Each<fields::UInt16Value>(&Record::members, kMembers)};
static_assert(fields::CoversWhole(kFields, kRecordSize));

}  // namespace

Record Decode(Bytes rec) { return fields::Decode<Record>(kFields, rec); }

void EncodeInto(const Record& r, MutableBytes rec) { fields::Encode(kFields, r, rec); }

}  // namespace kit::rond
