/*
 * Converts between code page 850, UTF-8 and UTF-16; the way from UTF-16 to code page 850 leads
 * through UTF-8.
 */
#include "importer/win32/travin/legacy_wide.h"

#include "importer/core/code_page_850.h"
#include "importer/core/line_breaks.h"
#include "transfer/file_names.h"

namespace kit::travin {

std::wstring LegacyWide(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  // One byte gives one UTF-16 unit. The cast to unsigned keeps bytes from 0x80 up from turning
  // negative where char is signed.
  for (char byte : bytes)
    text += static_cast<wchar_t>(Cp850ToUnicode(static_cast<std::uint8_t>(byte)));
  return text;
}

std::wstring Wide(const Cp850Text& text) { return LegacyWide(text.bytes()); }
std::wstring Wide(const Utf8String& text) { return Utf8Wide(text.utf8()); }

std::string LegacyBytes(std::wstring_view text) {
  return Utf8ToCp850OrQuestionMarks(Utf8FromWideShown(text));
}

std::wstring Utf8Wide(std::string_view utf8) { return WideFromUtf8Shown(utf8); }

std::wstring BoxLineBreaks(std::wstring_view text) {
  std::wstring shown;
  for (wchar_t c : Utf8Wide(DisplayLineBreaks(Utf8FromWideShown(text)))) {
    if (c == L'\n') shown += L'\r';
    shown += c;
  }
  return shown;
}

}  // namespace kit::travin
