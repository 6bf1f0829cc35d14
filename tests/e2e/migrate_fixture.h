// What the tests of mardo-migrate's runs share: the command with the
// settings, every file of a folder as it is, and a prepared shop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace kit::e2e {

inline constexpr int kSeed = 20262;
inline constexpr char kRunUndone[] = "Nothing of this run stays in Mardo.db";

// The two customer settings, then rest.
std::vector<std::string> Settings(std::vector<std::string> rest);

ProcessResult Migrate(const std::vector<std::string>& args);

// Every entry below folder as it is: a file's size and the hash of its
// bytes, where a link leads, or what else it is (a FIFO, a device). Equal
// maps mean nothing changed.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder);

// A prepared shop (legacy and transfer files) and an empty Mardo.db.
class MigrateReport : public ::testing::Test {
 protected:
  WithoutDisplay without_display_;

  void Prepare(int customers);
  std::vector<std::string> Folders() const;
  // The settings, options and both folders.
  std::vector<std::string> WithFolders(const std::vector<std::string>& options) const;
  // The run was undone whole: Mardo.db as before it, and said so.
  void ExpectUndone(const ProcessResult& run, int exit_code) const;
  void ExpectImported() const;

  ScratchFolder kolvander_{"report_kolvander"}, mardo_{"report_mardo"},
      elsewhere_{"report_elsewhere"};
  std::string empty_;
};

}  // namespace kit::e2e
