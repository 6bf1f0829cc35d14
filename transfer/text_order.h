// Kolvander's text comparison, as both programs use it to tell a record that
// holds something from an empty one: "does the name sort after N blanks?".
#pragma once

#include <cstddef>
#include <string_view>

namespace kit {

// Whether a text sorts after a text of `blanks` blanks, comparing unsigned
// byte codes; when one is the start of the other, the longer sorts after. So
// an empty or all-blank text of at most `blanks` characters does not, nor one
// whose first non-blank is below the blank. `length` is the text's length;
// only its first min(length, blanks) characters are looked at, so `shown`
// needs to hold only those.
bool SortsAfterBlanks(std::string_view shown, std::size_t length, std::size_t blanks);

inline bool SortsAfterBlanks(std::string_view text, std::size_t blanks) {
  return SortsAfterBlanks(text, text.size(), blanks);
}

}  // namespace kit
