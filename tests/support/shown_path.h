// The path a message names for a file in a folder typed as folder_text, as
// each platform writes it. Tests build their expected messages with it, so
// that one fixture holds on Linux and under Wine.
#pragma once

#include <string>
#include <string_view>

namespace kit::testing {

// Windows: the folder text, a backslash and the name, as DOS wrote it
// ("C:\kolv\" gives "C:\kolv\\Klan.dta"). Linux: the folder text without its
// closing "/", then "/" and the name.
inline std::string ShownPath(std::string folder_text, std::string_view name) {
#ifdef _WIN32
  return folder_text + '\\' + std::string(name);
#else
  if (folder_text.ends_with('/')) folder_text.pop_back();
  return folder_text + '/' + std::string(name);
#endif
}

}  // namespace kit::testing
