// Small conversions on texts, numbers and field values. None of them fails:
// each gives a fixed result (0, 0.0 or the empty text) where its input does
// not fit. Texts are byte strings of the legacy character set.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "importer/core/field_value.h"

namespace kit {

using CharSet = std::bitset<256>;

extern const CharSet DigitChars;       // "0" to "9"
extern const CharSet NumberChars;      // "-", "." and "0" to "9"
extern const CharSet DigitBlankChars;  // " " and "0" to "9"

// n in decimal, with "-" when negative, padded with leading blanks to width
// (a longer number is not cut; a width above 255 counts as 255, the longest
// text). 0 gives the empty text, whatever the width.
std::string NumToText(std::int32_t n, int width);

// The characters of text that belong to set, in their order.
std::string KeepChars(std::string_view text, const CharSet& set);

// Trims blanks and control characters, keeps NumberChars, reads an optional
// "-" and digits. Invalid or above 255 gives 0; a negative number from -256
// on gives its low eight bits (-1 gives 255).
std::uint8_t TextToByte(std::string_view text);

// Trims blanks and control characters, keeps NumberChars, reads an optional
// leading "-", digits and at most one "." (always the decimal point).
// Invalid gives 0.0.
double TextToReal(std::string_view text);

// Null gives 0; otherwise the value as a real (a date gives its day number),
// cut toward zero. What does not fit 32 bits, and NaN, gives 0.
std::int32_t ValueToDay(const FieldValue& v);
// Null gives 0; otherwise the value as a 32-bit whole number, a fraction
// rounded to the nearest, a half to the even neighbour. A text is read as a
// whole number (blanks and control characters around it ignored). What does
// not fit 32 bits, NaN and a text that is no whole number give 0.
std::int32_t ValueToInt(const FieldValue& v);
// Null gives 0.0; otherwise the real value (a date gives its day number). A
// text is read as a real with "." as the decimal point (blanks and control
// characters around it ignored); a text that is no finite number gives 0.0.
double ValueToReal(const FieldValue& v);
// Null gives the empty text; a text is given unchanged; a whole number in
// decimal, a real in the shortest form that reads back as the same real
// ("2.5", "1e+300", "nan"), a date as "dd/mm/yyyy".
std::string ValueToText(const FieldValue& v);

// Removes the characters of code 0 to 32 from both ends: the part of text
// between them, and that part as a string.
std::string_view TrimmedOfControlAndBlanks(std::string_view text);
std::string TrimControlAndBlanks(std::string_view text);

}  // namespace kit
