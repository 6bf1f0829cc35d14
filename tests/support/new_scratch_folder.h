// A new, empty folder of a test's own in the system's temporary folder. Its
// name holds the process's id and a random part: on Windows a process id
// comes back soon after its process ended, and a folder a test could not
// remove (a file in it still open) must never become another test's.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace kit::testing {

inline std::filesystem::path NewScratchFolder(std::string_view tag) {
  static std::mt19937_64 random{std::random_device{}()};
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder =
        temp / (std::string(tag) + "_" + std::to_string(::getpid()) + "_" +
                std::to_string(random() % 1000000000));
    std::error_code ec;
    if (std::filesystem::create_directory(folder, ec)) return folder;
  }
  throw std::runtime_error("no new scratch folder in " + temp.string());
}

}  // namespace kit::testing
