// Code page 850: the table Kolvander's texts are read with.
#include "importer/core/code_page_850.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kit {
namespace {

// The table must be one to one: if two bytes shared a character, encoding could give back only one
// of them. The set catches such a pair, and the text of all 256 bytes, zero byte included, then
// makes the same round trip as a whole.
TEST(CodePage850, EveryByteDecodesAndEncodesBackToItself) {
  std::set<char16_t> seen;
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const char16_t c = Cp850ToUnicode(byte);
    EXPECT_TRUE(seen.insert(c).second) << "two bytes decode to U+" << std::hex << int{c};
    EXPECT_EQ(Cp850FromUnicode(c), byte) << "byte " << b;
    if (b < 0x80) {
      EXPECT_EQ(c, char16_t(b)) << "the lower half is ASCII, controls included";
    }
    all_bytes += static_cast<char>(byte);
  }
  EXPECT_EQ(Utf8ToCp850(Cp850ToUtf8(all_bytes)), all_bytes);
}

// An ASCII text is its own UTF-8; one byte of the upper half anywhere in a
// text of any length makes it converted.
TEST(CodePage850, ATextIsItsOwnUtf8OnlyWhenEveryByteIsAscii) {
  // Twenty lengths, with the byte at each position, also reach the blocks and the leftover tail of
  // a test that reads eight or sixteen bytes at once.
  for (std::size_t length = 1; length <= 20; ++length) {
    const std::string ascii(length, 'a');
    std::string room;
    // Equal data pointers, not just equal texts, show that an ASCII text is handed back without a
    // copy.
    EXPECT_EQ(Cp850AsUtf8(ascii, room).data(), ascii.data()) << length;
    for (std::size_t at = 0; at < length; ++at) {
      std::string text = ascii;
      text[at] = '\x82';  // é
      std::string expected = ascii;
      expected.replace(at, 1, "é");
      EXPECT_EQ(Cp850AsUtf8(text, room), expected) << length << " at " << at;
    }
  }
}

TEST(CodePage850, KnownCharacters) {
  struct Case {
    std::uint8_t byte;
    char16_t character;
    const char* utf8;
  };
  for (const Case& c :
       {Case{0x82, u'é', "é"}, Case{0x89, u'ë', "ë"}, Case{0x87, u'ç', "ç"}, Case{0x8A, u'è', "è"},
        Case{0x99, u'Ö', "Ö"}, Case{0xE1, u'ß', "ß"}, Case{0x9C, u'£', "£"}, Case{0x9F, u'ƒ', "ƒ"},
        Case{0xD5, u'ı', "ı"}, Case{0xDB, u'█', "█"}, Case{0xFF, u'\u00A0', "\u00A0"}}) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Cp850ToUnicode(c.byte), c.character);
    EXPECT_EQ(Cp850ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
    EXPECT_EQ(Utf8ToCp850(c.utf8), std::string(1, static_cast<char>(c.byte)));
  }
  // The escape stops at the l because that is no hexadecimal digit; a letter from a to f there
  // would be taken into it.
  EXPECT_EQ(Cp850ToUtf8("Dani\x89l"), "Daniël");
}

TEST(CodePage850, ATextWithACharacterItLacksIsRefusedNamingTheCharacter) {
  struct Case {
    const char* utf8;
    char32_t missing;
  };
  // The last four are not valid UTF-8: a lead byte without its second byte, an overlong zero, a
  // surrogate half and a byte that UTF-8 never uses. They have no character to name, so U+FFFD is
  // reported.
  for (const Case& c : {Case{"5 €", U'€'}, Case{"a—b", U'—'}, Case{"中", U'中'}, Case{"ok 😀", U'😀'},
                        Case{"\xC3", 0xFFFD}, Case{"\xC0\x80", 0xFFFD},
                        Case{"\xED\xA0\x80", 0xFFFD}, Case{"\xFF", 0xFFFD}}) {
    SCOPED_TRACE(c.utf8);
    char32_t missing = 0;
    // One bad character refuses the whole text; the convertible part before it, as in "5 €", is
    // not returned.
    EXPECT_EQ(Utf8ToCp850(c.utf8, &missing), std::nullopt);
    EXPECT_EQ(missing, c.missing);
  }
}

}  // namespace
}  // namespace kit
