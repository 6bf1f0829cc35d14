// The line breaks of a message (the imports write "\r\n", some "\n\r") as
// the one line break a message box or a terminal line shows.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// CR LF, LF CR, a lone CR or LF, each as one LF. Works on legacy bytes and
// on UTF-8 alike: both keep CR and LF as themselves.
std::string DisplayLineBreaks(std::string_view text);

}  // namespace kit
