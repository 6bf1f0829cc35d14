// A record format as one table of its fields, read by both its decoder and
// its encoder.
//
// A table is a std::tuple of fields, each naming its place in the record
// (offset and size), the member of the record type it fills and the kind
// of value stored there. Tables are constexpr, so the decoder and the
// encoder compile to the same code as field-by-field calls of byte_codec.h.
// CoversWhole checks at compile time that a table accounts for every byte
// of its record once: the bytes no member holds are listed as Unused.
// Decoding and encoding are forced inline into the decoder or encoder of
// the record, where the table is a constant: its member pointers and
// offsets then fold into the code.
//
//   inline constexpr std::tuple kFields{
//       fields::Int32(&Record::cus_no, kCusNo),
//       fields::Text(&Record::name, kName, kNameRoom),
//       fields::Unused(kNotRead, kNotReadSize)};
//   static_assert(fields::CoversWhole(kFields, kRecordSize));
//   Record r = fields::Decode<Record>(kFields, rec);  // REQUIRES rec.size() == kRecordSize
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "transfer/byte_codec.h"

namespace kit::fields {

// The kinds of value: the room a value takes and how it is read and written.

struct Int16Value {
  using Value = std::int16_t;
  static constexpr std::size_t size() { return 2; }
  static Value Get(Bytes rec, std::size_t off) { return GetI16(rec, off); }
  static void Put(MutableBytes rec, std::size_t off, Value v) {
    PutU16(rec, off, static_cast<std::uint16_t>(v));
  }
};

struct UInt16Value {
  using Value = std::uint16_t;
  static constexpr std::size_t size() { return 2; }
  static Value Get(Bytes rec, std::size_t off) { return GetU16(rec, off); }
  static void Put(MutableBytes rec, std::size_t off, Value v) { PutU16(rec, off, v); }
};

struct UInt8Value {
  using Value = std::uint8_t;
  static constexpr std::size_t size() { return 1; }
  static Value Get(Bytes rec, std::size_t off) { return GetU8(rec, off); }
  static void Put(MutableBytes rec, std::size_t off, Value v) { rec[off] = v; }
};

struct Int32Value {
  using Value = std::int32_t;
  static constexpr std::size_t size() { return 4; }
  static Value Get(Bytes rec, std::size_t off) { return GetI32(rec, off); }
  static void Put(MutableBytes rec, std::size_t off, Value v) { PutI32(rec, off, v); }
};

struct Float64Value {
  using Value = double;
  static constexpr std::size_t size() { return 8; }
  static Value Get(Bytes rec, std::size_t off) { return GetDouble(rec, off); }
  static void Put(MutableBytes rec, std::size_t off, Value v) { PutDouble(rec, off, v); }
};

// A short string of `room` characters (see GetShortString): the decoder
// keeps at most `read` of them, the encoder writes up to `room`.
struct TextValue {
  using Value = std::string;
  std::size_t room;
  std::size_t read;
  constexpr std::size_t size() const { return 1 + room; }
  Value Get(Bytes rec, std::size_t off) const { return GetShortString(rec, off, read); }
  void Put(MutableBytes rec, std::size_t off, const Value& v) const {
    PutShortString(rec, off, room, v);
  }
};

// A run of bytes of the record: where a field stands.
struct Span {
  std::size_t offset;
  std::size_t size;
};

// The fields.

// One value of kind Kind at offset, in member.
template <class Record, class Kind>
struct Field {
  typename Kind::Value Record::*member;
  std::size_t offset;
  Kind kind;

  [[gnu::always_inline]] void Decode(Bytes rec, Record& r) const {
    r.*member = kind.Get(rec, offset);
  }
  [[gnu::always_inline]] void Encode(const Record& r, MutableBytes rec) const {
    kind.Put(rec, offset, r.*member);
  }
  // For Columns: the field as element k of an array of such fields.
  [[gnu::always_inline]] void DecodeAt(Bytes rec, std::size_t k, Record& r) const {
    r.*member = kind.Get(rec, offset + k * kind.size());
  }
  [[gnu::always_inline]] void EncodeAt(const Record& r, std::size_t k, MutableBytes rec) const {
    kind.Put(rec, offset + k * kind.size(), r.*member);
  }
  static constexpr std::size_t kSpans = 1;
  constexpr Span SpanAt(std::size_t) const { return {offset, kind.size()}; }
};

// A field of a kind of value of its own (Kolvander's six-byte reals).
template <class Kind, class Record>
constexpr Field<Record, Kind> At(typename Kind::Value Record::*member, std::size_t offset,
                                 Kind kind = {}) {
  return {member, offset, kind};
}
template <class Record>
constexpr Field<Record, Int16Value> Int16(std::int16_t Record::*member, std::size_t offset) {
  return {member, offset, {}};
}
template <class Record>
constexpr Field<Record, UInt16Value> UInt16(std::uint16_t Record::*member, std::size_t offset) {
  return {member, offset, {}};
}
template <class Record>
constexpr Field<Record, UInt8Value> UInt8(std::uint8_t Record::*member, std::size_t offset) {
  return {member, offset, {}};
}
template <class Record>
constexpr Field<Record, Int32Value> Int32(std::int32_t Record::*member, std::size_t offset) {
  return {member, offset, {}};
}
template <class Record>
constexpr Field<Record, Float64Value> Float64(double Record::*member, std::size_t offset) {
  return {member, offset, {}};
}
template <class Record>
constexpr Field<Record, TextValue> Text(std::string Record::*member, std::size_t offset,
                                        std::size_t room, std::size_t read) {
  return {member, offset, {room, read}};
}
template <class Record>
constexpr Field<Record, TextValue> Text(std::string Record::*member, std::size_t offset,
                                        std::size_t room) {
  return Text(member, offset, room, room);
}

// N values of one kind one after another from offset: element k of member
// at offset + k * kind.size().
template <class Record, class Kind, std::size_t N>
struct Array {
  std::array<typename Kind::Value, N> Record::*member;
  std::size_t offset;
  Kind kind;

  [[gnu::always_inline]] void Decode(Bytes rec, Record& r) const {
    for (std::size_t k = 0; k < N; ++k) (r.*member)[k] = kind.Get(rec, offset + k * kind.size());
  }
  [[gnu::always_inline]] void Encode(const Record& r, MutableBytes rec) const {
    for (std::size_t k = 0; k < N; ++k) kind.Put(rec, offset + k * kind.size(), (r.*member)[k]);
  }
  static constexpr std::size_t kSpans = 1;
  constexpr Span SpanAt(std::size_t) const { return {offset, N * kind.size()}; }
};

template <class Kind, class Record, std::size_t N>
constexpr Array<Record, Kind, N> Each(std::array<typename Kind::Value, N> Record::*member,
                                      std::size_t offset, Kind kind = {}) {
  return {member, offset, kind};
}

// N elements (the slots of a customer) stored column by column: each column
// field holds, at its offset, its member of element 0, then of element 1,
// and so on.
template <class Record, class Element, std::size_t N, class... Column>
struct Columns {
  std::array<Element, N> Record::*member;
  std::tuple<Column...> columns;

  [[gnu::always_inline]] void DecodeElement(Bytes rec, std::size_t k, Element& e) const {
    std::apply([&](const Column&... c) { (c.DecodeAt(rec, k, e), ...); }, columns);
  }
  [[gnu::always_inline]] void Decode(Bytes rec, Record& r) const {
    for (std::size_t k = 0; k < N; ++k) DecodeElement(rec, k, (r.*member)[k]);
  }
  [[gnu::always_inline]] void Encode(const Record& r, MutableBytes rec) const {
    for (std::size_t k = 0; k < N; ++k)
      std::apply([&](const Column&... c) { (c.EncodeAt((r.*member)[k], k, rec), ...); }, columns);
  }
  static constexpr std::size_t kSpans = sizeof...(Column);
  constexpr Span SpanAt(std::size_t i) const {
    const std::array<Span, sizeof...(Column)> spans = std::apply(
        [](const Column&... c) {
          return std::array<Span, sizeof...(Column)>{Span{c.offset, N * c.kind.size()}...};
        },
        columns);
    return spans[i];
  }
};

template <class Record, class Element, std::size_t N, class... Column>
constexpr Columns<Record, Element, N, Column...> EachElement(std::array<Element, N> Record::*member,
                                                             Column... columns) {
  return {member, {columns...}};
}

// Bytes no member holds: the decoder passes over them and the encoder
// leaves them as the buffer held them.
struct UnusedBytes {
  std::size_t offset;
  std::size_t size;

  template <class Record>
  [[gnu::always_inline]] void Decode(Bytes, Record&) const {}
  template <class Record>
  [[gnu::always_inline]] void Encode(const Record&, MutableBytes) const {}
  static constexpr std::size_t kSpans = 1;
  constexpr Span SpanAt(std::size_t) const { return {offset, size}; }
};

constexpr UnusedBytes Unused(std::size_t offset, std::size_t size) { return {offset, size}; }

// The length byte of a text listed as a field of its own, kept as stored
// (it may announce more than the room): decoded only, since the encoder of
// the text writes the text's own length. Takes no room of its own.
template <class Record>
struct LengthByte {
  std::uint8_t Record::*member;
  std::size_t offset;

  [[gnu::always_inline]] void Decode(Bytes rec, Record& r) const { r.*member = GetU8(rec, offset); }
  [[gnu::always_inline]] void Encode(const Record&, MutableBytes) const {}
  static constexpr std::size_t kSpans = 0;
  constexpr Span SpanAt(std::size_t) const { return {offset, 0}; }
};

template <class Record>
constexpr LengthByte<Record> LengthOf(std::uint8_t Record::*member, std::size_t offset) {
  return {member, offset};
}

// Decoding and encoding by a table.

// The Record the fields of table hold; members the table does not list
// keep their defaults. REQUIRES rec.size() is the record size of the table.
template <class Record, class... F>
[[gnu::always_inline]] inline Record Decode(const std::tuple<F...>& table, Bytes rec) {
  Record r;
  std::apply([&](const F&... field) { (field.Decode(rec, r), ...); }, table);
  return r;
}

// REQUIRES rec.size() is the record size of the table. Writes the fields in
// the order of the table; bytes that no field writes keep what rec held.
template <class Record, class... F>
[[gnu::always_inline]] inline void Encode(const std::tuple<F...>& table, const Record& r,
                                          MutableBytes rec) {
  std::apply([&](const F&... field) { (field.Encode(r, rec), ...); }, table);
}

template <class Field, std::size_t N>
constexpr void AddSpans(const Field& field, std::array<Span, N>& spans, std::size_t& n) {
  for (std::size_t i = 0; i < Field::kSpans; ++i) spans[n++] = field.SpanAt(i);
}

// True when the fields of table, Unused ones included, stand side by side
// from byte 0 to record_size: no gap, no overlap.
template <class... F>
constexpr bool CoversWhole(const std::tuple<F...>& table, std::size_t record_size) {
  std::array<Span, (F::kSpans + ... + 0)> spans{};
  std::size_t n = 0;
  std::apply([&](const F&... field) { (AddSpans(field, spans, n), ...); }, table);
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.offset < b.offset; });
  std::size_t next = 0;
  for (const Span& span : spans) {
    if (span.offset != next || span.size == 0) return false;
    next += span.size;
  }
  return next == record_size;
}

}  // namespace kit::fields
