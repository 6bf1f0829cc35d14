// Little-endian fields and short strings inside a fixed-size record buffer.
//
// Whole numbers are assembled from their bytes by shifting, never by casting
// the buffer, so the layout is the same on every host. Offsets are the
// caller's contract: REQUIRES offset + size <= record.size().
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace kit {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

inline std::uint8_t GetU8(Bytes rec, std::size_t off) { return rec[off]; }

inline std::uint16_t GetU16(Bytes rec, std::size_t off) {
  return static_cast<std::uint16_t>(rec[off] | (rec[off + 1] << 8));
}

inline std::int16_t GetI16(Bytes rec, std::size_t off) {
  return static_cast<std::int16_t>(GetU16(rec, off));
}

inline std::uint32_t GetU32(Bytes rec, std::size_t off) {
  return static_cast<std::uint32_t>(rec[off]) | (static_cast<std::uint32_t>(rec[off + 1]) << 8) |
         (static_cast<std::uint32_t>(rec[off + 2]) << 16) |
         (static_cast<std::uint32_t>(rec[off + 3]) << 24);
}

inline std::int32_t GetI32(Bytes rec, std::size_t off) {
  return static_cast<std::int32_t>(GetU32(rec, off));
}

inline std::uint64_t GetU64(Bytes rec, std::size_t off) {
  return static_cast<std::uint64_t>(GetU32(rec, off)) |
         (static_cast<std::uint64_t>(GetU32(rec, off + 4)) << 32);
}

// IEEE 754 binary64, little-endian.
inline double GetDouble(Bytes rec, std::size_t off) {
  return std::bit_cast<double>(GetU64(rec, off));
}

inline void PutU16(MutableBytes rec, std::size_t off, std::uint16_t v) {
  rec[off] = static_cast<std::uint8_t>(v);
  rec[off + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutU32(MutableBytes rec, std::size_t off, std::uint32_t v) {
  rec[off] = static_cast<std::uint8_t>(v);
  rec[off + 1] = static_cast<std::uint8_t>(v >> 8);
  rec[off + 2] = static_cast<std::uint8_t>(v >> 16);
  rec[off + 3] = static_cast<std::uint8_t>(v >> 24);
}

inline void PutI32(MutableBytes rec, std::size_t off, std::int32_t v) {
  PutU32(rec, off, static_cast<std::uint32_t>(v));
}

inline void PutU64(MutableBytes rec, std::size_t off, std::uint64_t v) {
  PutU32(rec, off, static_cast<std::uint32_t>(v));
  PutU32(rec, off + 4, static_cast<std::uint32_t>(v >> 32));
}

inline void PutDouble(MutableBytes rec, std::size_t off, double v) {
  PutU64(rec, off, std::bit_cast<std::uint64_t>(v));
}

// A short string of room N takes N + 1 bytes: a length byte L, then N
// character positions of which the first L hold the text. A length byte that
// announces more than the room is read as the whole room.
inline std::string GetShortString(Bytes rec, std::size_t off, std::size_t room) {
  std::size_t len = rec[off];
  if (len > room) len = room;
  return std::string(reinterpret_cast<const char*>(rec.data() + off + 1), len);
}

// Stores the length byte and the characters only: positions behind the text
// keep what the buffer held before (the leftover rule of the transfer files).
// A text longer than the room is cut to the room.
inline void PutShortString(MutableBytes rec, std::size_t off, std::size_t room,
                           std::string_view text) {
  std::size_t len = text.size() < room ? text.size() : room;
  rec[off] = static_cast<std::uint8_t>(len);
  if (len != 0) std::memcpy(rec.data() + off + 1, text.data(), len);
}

}  // namespace kit
