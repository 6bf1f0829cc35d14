// What the tests of mardo-migrate's runs share: the command with the
// settings, every file of a folder as it is, and a prepared shop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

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

// A view of a folder that nobody may write, root included: the folder bound
// read-only onto a scratch folder.
class ReadOnlyView {
 public:
  explicit ReadOnlyView(const std::filesystem::path& folder);
  ~ReadOnlyView();
  ReadOnlyView(const ReadOnlyView&) = delete;
  ReadOnlyView& operator=(const ReadOnlyView&) = delete;
  bool read_only() const { return read_only_; }
  std::string text() const { return view_.path().string() + "/"; }

 private:
  ScratchFolder view_;
  bool bound_ = false, read_only_ = false;
};

// The environment of the commands started while one lives: TMPDIR a
// folder of the test's own (folder, or a new one), so that what a run
// leaves there is seen.
class PrivateTemporaryFolder {
 public:
  PrivateTemporaryFolder();
  explicit PrivateTemporaryFolder(const std::filesystem::path& folder);
  ~PrivateTemporaryFolder();
  PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
  PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  void TakeTmpdir();

  std::optional<ScratchFolder> own_;
  std::filesystem::path path_;
  std::optional<std::string> before_;
};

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
