// The fixed text of the tab "Help", line by line.
#pragma once

#include <array>
#include <cstddef>

namespace kit {

inline constexpr std::size_t kHelpLineCount = 89;

const std::array<const char*, kHelpLineCount>& HelpLines();

}  // namespace kit
