// IBM code page 850, the DOS code page of Belgium and Western Europe, in
// which Kolvander's texts are written. Legacy texts stay bytes inside the
// imports and checks; they are decoded from this table where they become a
// database value or a shown text, and encoded back where a text returns to
// a field. 0x00-0x7F are ASCII (controls included); every byte value
// round-trips.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The Unicode character of one byte (always in the Basic Multilingual Plane).
char16_t Cp850ToUnicode(std::uint8_t byte);

// The byte of a Unicode character, or nothing when code page 850 has none.
std::optional<std::uint8_t> Cp850FromUnicode(char32_t code_point);

// Legacy bytes as UTF-8, as SQLite and every text file of the kit hold them.
std::string Cp850ToUtf8(std::string_view bytes);
// The UTF-8 of bytes: bytes themselves when they are ASCII (most legacy
// texts, the same bytes in both forms), else written into room.
std::string_view Cp850AsUtf8(std::string_view bytes, std::string& room);

// The next character of a UTF-8 text at `at`, moving `at` past it; U+FFFD
// for a sequence that is no valid UTF-8 (a stray or missing continuation
// byte, an overlong form, a surrogate, beyond U+10FFFF).
char32_t NextUtf8(std::string_view text, std::size_t& at);
// Appends a character as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// UTF-8 as legacy bytes. Returns nothing when the text holds a character
// that code page 850 does not have (or is no valid UTF-8); *missing then
// holds the first such character (U+FFFD for a broken sequence).
std::optional<std::string> Utf8ToCp850(std::string_view utf8, char32_t* missing = nullptr);

// UTF-8 as legacy bytes, a character code page 850 does not have (or a
// broken sequence) as "?": for a value another program stored.
std::string Utf8ToCp850OrQuestionMarks(std::string_view utf8);
// The same into bytes, its room reused.
void WriteUtf8AsCp850OrQuestionMarks(std::string_view utf8, std::string& bytes);

}  // namespace kit
