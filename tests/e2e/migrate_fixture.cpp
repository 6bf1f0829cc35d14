/*
 * Builds the command lines for the migrate program, runs it, and checks what a run left behind.
 * Prepare fills the two shop folders and keeps a dump of the new database in empty_, which
 * ExpectUndone later compares with, so it has to come first. The two scoped helpers change state
 * outside their objects, a mount and the process's TMPDIR, and put it back in their destructors.
 */
#include "tests/e2e/migrate_fixture.h"

#include <sys/mount.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace kit::e2e {

namespace fs = std::filesystem;

std::vector<std::string> Settings(std::vector<std::string> rest) {
  std::vector<std::string> args = {"--waar", "Domiciliering", "--wanneer", "Einde maand"};
  args.insert(args.end(), rest.begin(), rest.end());
  return args;
}

ProcessResult Migrate(const std::vector<std::string>& args) {
  return RunProgram(kMigrate, args, "");
}

std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    // The link itself is looked at, not its target, so a dangling link is recorded too.
    const fs::file_status status = entry.symlink_status();
    std::string& what = entries[entry.path().string()];
    if (fs::is_symlink(status)) {
      what = "link to " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      // Its size and a hash of its bytes, which read well in a failure.
      std::ifstream file(entry.path(), std::ios::binary);
      const std::string bytes(std::istreambuf_iterator<char>(file), {});
      what = "file of " + std::to_string(bytes.size()) + " bytes, hash " +
             std::to_string(std::hash<std::string>{}(bytes));
    } else {
      what = "type " + std::to_string(static_cast<int>(status.type()));
    }
  }
  return entries;
}

ReadOnlyView::ReadOnlyView(const fs::path& folder) : view_("read_only_view") {
  // A bind mount ignores the read-only flag when it is made, so a second call remounts it. If only
  // that one fails, bound_ is true and read_only_ false: the view is still unmounted, but can be
  // written through.
  if (::mount(folder.c_str(), view_.path().c_str(), nullptr, MS_BIND, nullptr) != 0) return;
  bound_ = true;
  read_only_ = ::mount(nullptr, view_.path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                       nullptr) == 0;
}

ReadOnlyView::~ReadOnlyView() {
  if (bound_) ::umount(view_.path().c_str());
}

PrivateTemporaryFolder::PrivateTemporaryFolder() : own_(std::in_place, "private_tmp") {
  path_ = own_->path();
  TakeTmpdir();
}

PrivateTemporaryFolder::PrivateTemporaryFolder(const fs::path& folder) : path_(folder) {
  TakeTmpdir();
}

void PrivateTemporaryFolder::TakeTmpdir() {
  // Copied before setenv, which may invalidate the pointer. An unset TMPDIR leaves before_ empty,
  // and the destructor then unsets it again.
  if (const char* before = std::getenv("TMPDIR")) before_ = before;
  ::setenv("TMPDIR", path_.c_str(), 1);
}

PrivateTemporaryFolder::~PrivateTemporaryFolder() {
  if (before_)
    ::setenv("TMPDIR", before_->c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

void MigrateReport::Prepare(int customers) {
  // A fatal failure returns from Prepare only, so callers wrap it in the same macro.
  ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(kolvander_, customers, kSeed));
  ASSERT_NO_FATAL_FAILURE(CreateMardoDb(mardo_));
  empty_ = Dump(MardoDbPath(mardo_));
}

std::vector<std::string> MigrateReport::Folders() const {
  return {FolderText(kolvander_), mardo_.path().string()};
}

std::vector<std::string> MigrateReport::WithFolders(const std::vector<std::string>& options) const {
  // {"--dry-run"} gives seven arguments: four of settings, the option, two folders.
  std::vector<std::string> args = Settings(options);
  for (const std::string& folder : Folders()) args.push_back(folder);
  return args;
}

void MigrateReport::ExpectUndone(const ProcessResult& run, int exit_code) const {
  EXPECT_EQ(run.exit_code, exit_code) << run.err;
  EXPECT_NE(run.err.find(kRunUndone), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\nTotal "), std::string::npos) << "the summary: " << run.err;
  EXPECT_EQ(Dump(MardoDbPath(mardo_)), empty_);
}

void MigrateReport::ExpectImported() const {
  EXPECT_GT(RowCount(MardoDbPath(mardo_), "Customers"), 0);
}

}  // namespace kit::e2e
