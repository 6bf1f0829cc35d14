/*
 * Converts text between code page 850 bytes and UTF-8, one Unicode character at a time. Bytes
 * below 0x80 stand for themselves; the others go through a table, and back through the same table
 * sorted by character. Both directions first test for pure ASCII, which needs no conversion.
 * Decoding has a character for every byte and so cannot fail, while encoding hands each character
 * without a byte to a handler from its caller, which either stops the run or writes a substitute.
 */
#include "importer/core/code_page_850.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kit {

namespace {

// The upper half, 0x80-0xFF, as the standard table has it (iconv's and
// Python's "CP850").
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // 0xB0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 0xC8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // 0xD0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // 0xD8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 0xE0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 0xE8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 0xF0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

using ReversePair = std::pair<char16_t, std::uint8_t>;

// The upper half sorted by character, for the way back.
constexpr std::array<ReversePair, 128> kByCharacter = [] {
  std::array<ReversePair, 128> pairs{};
  for (std::size_t i = 0; i < pairs.size(); ++i)
    pairs[i] = {kUpperHalf[i], static_cast<std::uint8_t>(0x80 + i)};
  // Pairs compare by character first, which gives the order that the binary search in
  // Cp850FromUnicode depends on.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}();

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // The lead byte carries the high bits and each following byte six more: U+00E9 becomes 0xC3
    // (0xC0 | 3) and 0xA9 (0x80 | 0x29).
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t NextUtf8(std::string_view text, std::size_t& at) {
  constexpr char32_t kBroken = 0xFFFD;
  // REQUIRES at < text.size(). The lead byte is consumed even when it turns out broken, so a loop
  // over the text always moves on.
  const auto lead = static_cast<std::uint8_t>(text[at++]);
  if (lead < 0x80) return lead;
  int more = 0;
  char32_t c = 0, least = 0;
  if ((lead & 0xE0) == 0xC0)
    more = 1, c = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    more = 2, c = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    more = 3, c = lead & 0x07, least = 0x10000;
  else
    return kBroken;
  for (; more > 0; --more) {
    if (at >= text.size()) return kBroken;
    const auto next = static_cast<std::uint8_t>(text[at]);
    // The byte that breaks the sequence is not consumed: the next call starts at it, so an ASCII
    // letter after a cut-off sequence is kept.
    if ((next & 0xC0) != 0x80) return kBroken;
    c = (c << 6) | (next & 0x3F);
    ++at;
  }
  // An overlong form is caught by its value: 0xC1 0x81 decodes to 0x41, below the 0x80 that two
  // bytes must reach.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kBroken;
  return c;
}

char16_t Cp850ToUnicode(std::uint8_t byte) {
  return byte < 0x80 ? char16_t{byte} : kUpperHalf[byte - 0x80];
}

std::optional<std::uint8_t> Cp850FromUnicode(char32_t code_point) {
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  // Without this test the cast below would drop the high bits, and U+100E9 would be found as
  // U+00E9.
  if (code_point > 0xFFFF) return std::nullopt;
  const auto wanted = static_cast<char16_t>(code_point);
  const auto found = std::lower_bound(kByCharacter.begin(), kByCharacter.end(), wanted,
                                      [](const ReversePair& p, char16_t c) { return p.first < c; });
  // The search gives the first entry not below the wanted character, which may be another one:
  // U+20AC lands on U+2500 and is refused here.
  if (found == kByCharacter.end() || found->first != wanted) return std::nullopt;
  return found->second;
}

namespace {

// Most legacy texts are ASCII, the same bytes in both forms.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void WriteNonAsciiAsUtf8(std::string_view bytes, std::string& utf8) {
  utf8.clear();
  // Only a first estimate: each byte from 0x80 up grows to two or three bytes of UTF-8.
  utf8.reserve(bytes.size());
  for (char b : bytes) AppendUtf8(utf8, Cp850ToUnicode(static_cast<std::uint8_t>(b)));
}

}  // namespace

std::string Cp850ToUtf8(std::string_view bytes) {
  std::string utf8;
  if (IsAscii(bytes))
    utf8.assign(bytes);
  else
    WriteNonAsciiAsUtf8(bytes, utf8);
  return utf8;
}

std::string_view Cp850AsUtf8(std::string_view bytes, std::string& room) {
  // The result points into bytes here and into room otherwise, so it holds only while both stay
  // alive and unchanged. In this case room keeps its old content.
  if (IsAscii(bytes)) return bytes;
  WriteNonAsciiAsUtf8(bytes, room);
  return room;
}

namespace {

// Encodes utf8 character by character; on_missing decides for one the code
// page lacks (or a broken sequence, as U+FFFD), and false from it stops.
template <typename OnMissing>
bool EncodeUtf8(std::string_view utf8, std::string& bytes, OnMissing on_missing) {
  if (IsAscii(utf8)) {
    bytes.append(utf8);
    return true;
  }
  // This is enough room when at most one byte is written per character, since each character or
  // broken sequence takes at least one byte of utf8.
  bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = NextUtf8(utf8, at);
    const std::optional<std::uint8_t> byte = c == 0xFFFD ? std::nullopt : Cp850FromUnicode(c);
    if (byte) {
      bytes += static_cast<char>(*byte);
    } else if (!on_missing(c, bytes)) {
      // The bytes encoded so far stay in the output; Utf8ToCp850 discards them.
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> Utf8ToCp850(std::string_view utf8, char32_t* missing) {
  std::string bytes;
  const bool whole = EncodeUtf8(utf8, bytes, [missing](char32_t c, std::string&) {
    if (missing) *missing = c;
    return false;
  });
  if (!whole) return std::nullopt;
  return bytes;
}

std::string Utf8ToCp850OrQuestionMarks(std::string_view utf8) {
  std::string bytes;
  WriteUtf8AsCp850OrQuestionMarks(utf8, bytes);
  return bytes;
}

void WriteUtf8AsCp850OrQuestionMarks(std::string_view utf8, std::string& bytes) {
  // EncodeUtf8 appends, so text left from an earlier use would otherwise stay in front. For the
  // same reason utf8 must not be a view into bytes.
  bytes.clear();
  EncodeUtf8(utf8, bytes, [](char32_t, std::string& out) {
    out += '?';
    return true;
  });
}

}  // namespace kit
