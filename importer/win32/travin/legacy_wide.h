// Texts between the kit and the system's wide functions: legacy bytes (code
// page 850) and UTF-8 to UTF-16 and back.
#pragma once

#include <string>
#include <string_view>

#include "importer/core/text_types.h"

namespace kit::travin {

// Legacy bytes (code page 850) as UTF-16.
std::wstring LegacyWide(std::string_view bytes);
// A text of either kind as UTF-16.
std::wstring Wide(const Cp850Text& text);
std::wstring Wide(const Utf8String& text);
// UTF-16 as legacy bytes, a character code page 850 lacks as "?".
std::string LegacyBytes(std::wstring_view text);
// UTF-8 as UTF-16, what cannot be converted as U+FFFD.
std::wstring Utf8Wide(std::string_view utf8);
// A message's line breaks (CR LF, LF CR, lone CR or LF) as a box shows them.
std::wstring BoxLineBreaks(std::wstring_view text);

}  // namespace kit::travin
