/*
 * Builds the JSON string one decoded character at a time, copying whatever needs no escape byte
 * for byte.
 */
#include "tools/migrate/json_string.h"

#include <cstdio>

#include "importer/core/code_page_850.h"

namespace kit::migrate {

std::string JsonString(std::string_view text) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = i;
    const char32_t c = NextUtf8(text, next);
    // U+FFFD may stand in the text itself, so its three bytes are looked for: found, they are
    // copied below; otherwise one bad byte is replaced and decoding resumes at the next.
    if (c == 0xFFFD && text.substr(i, kReplacement.size()) != kReplacement) {
      json += "\\ufffd";
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c == '\n') {
      json += "\\n";
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      json += escaped;
    } else {
      json.append(text, i, next - i);
    }
    i = next;
  }
  return json + "\"";
}

}  // namespace kit::migrate
