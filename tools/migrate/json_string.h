// A text as a JSON string, for the JSON summary and the lists of its
// schema. The text is taken as UTF-8: each byte that belongs to no valid
// UTF-8 sequence becomes a U+FFFD of its own, so that whatever bytes a
// folder name holds the JSON stays valid.
#pragma once

#include <string>
#include <string_view>

namespace kit::migrate {

// text between double quotes, with '"', '\\' and the control characters
// escaped.
std::string JsonString(std::string_view text);

}  // namespace kit::migrate
