#include "legacy_arti.h"

#include <algorithm>

namespace kit::arti {

namespace {

double GetSixByteReal(Bytes rec, std::size_t off) {
  return SixByteRealToDouble(rec.subspan(off).first<kSixByteRealSize>());
}

void PutSixByteReal(MutableBytes rec, std::size_t off, double value) {
  const SixByteReal real = DoubleToSixByteReal(value);
  std::copy(real.begin(), real.end(), rec.begin() + static_cast<std::ptrdiff_t>(off));
}

}  // namespace

Record Decode(Bytes rec) {
  Record r;
  r.name = GetShortString(rec, kName, kNameRoom);
  r.price = GetSixByteReal(rec, kPrice);
  r.new_price = GetSixByteReal(rec, kNewPrice);
  r.pattern = GetShortString(rec, kPattern, kPatternRoom);
  r.from = GetI32(rec, kFrom);
  r.not_from = GetI32(rec, kNotFrom);
  r.not_until = GetI32(rec, kNotUntil);
  r.on_holidays = GetI32(rec, kOnHolidays);
  for (int i = 0; i < kSpares; ++i) r.spare[i] = GetI32(rec, kSpare + 4 * i);
  r.vat = GetU8(rec, kVat);
  return r;
}

void EncodeInto(const Record& r, MutableBytes rec) {
  PutShortString(rec, kName, kNameRoom, r.name);
  PutSixByteReal(rec, kPrice, r.price);
  PutSixByteReal(rec, kNewPrice, r.new_price);
  PutShortString(rec, kPattern, kPatternRoom, r.pattern);
  PutI32(rec, kFrom, r.from);
  PutI32(rec, kNotFrom, r.not_from);
  PutI32(rec, kNotUntil, r.not_until);
  PutI32(rec, kOnHolidays, r.on_holidays);
  for (int i = 0; i < kSpares; ++i) PutI32(rec, kSpare + 4 * i, r.spare[i]);
  rec[kVat] = r.vat;
}

}  // namespace kit::arti
