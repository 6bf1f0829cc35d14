/*
 * Turns an article's bytes into a Record and back through one table, kFields, which gives each
 * member its place and its form. SixByteRealValue supplies the form of the two prices to that
 * table.
 */
#include "prep/legacy_arti.h"

#include <algorithm>
#include <tuple>

#include "transfer/field_table.h"

namespace kit::arti {

namespace {

// A price: converted exactly when read, to the nearest six-byte real when
// written.
struct SixByteRealValue {
  using Value = double;
  static constexpr std::size_t size() { return kSixByteRealSize; }
  static Value Get(Bytes rec, std::size_t off) {
    return SixByteRealToDouble(rec.subspan(off).first<kSixByteRealSize>());
  }
  static void Put(MutableBytes rec, std::size_t off, Value value) {
    // Converted before anything is copied: a price that has no six-byte real throws here, with its
    // own bytes in rec still as they were.
    const SixByteReal real = DoubleToSixByteReal(value);
    std::copy(real.begin(), real.end(), rec.begin() + static_cast<std::ptrdiff_t>(off));
  }
};

// The Unused entries name the bytes not read: four from 37 + 6 = 43 up to the pattern at 47, and
// thirty from 140 to the end at 170.
constexpr std::tuple kFields{
    fields::Text(&Record::name, kName, kNameRoom),
    fields::At<SixByteRealValue>(&Record::price, kPrice),
    fields::At<SixByteRealValue>(&Record::new_price, kNewPrice),
    fields::Unused(kNewPrice + kSixByteRealSize, kPattern - (kNewPrice + kSixByteRealSize)),
    fields::Text(&Record::pattern, kPattern, kPatternRoom),
    fields::Int32(&Record::from, kFrom),
    fields::Int32(&Record::not_from, kNotFrom),
    fields::Int32(&Record::not_until, kNotUntil),
    fields::Int32(&Record::on_holidays, kOnHolidays),
    fields::Each<fields::Int32Value>(&Record::spare, kSpare),
    fields::UInt8(&Record::vat, kVat),
    fields::Unused(kNotRead, kRecordSize - kNotRead)};
static_assert(fields::CoversWhole(kFields, kRecordSize));

}  // namespace

Record Decode(Bytes rec) { return fields::Decode<Record>(kFields, rec); }

void EncodeInto(const Record& r, MutableBytes rec) { fields::Encode(kFields, r, rec); }

}  // namespace kit::arti
