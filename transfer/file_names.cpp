/*
 * Makes folders without throwing for a system error: its text comes back instead.
 */
#include "transfer/file_names.h"

#include <system_error>

namespace kit {

std::string MakeFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return ec ? ec.message() : std::string();
}

}  // namespace kit
