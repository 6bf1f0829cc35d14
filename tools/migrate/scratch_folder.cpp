/*
 * Makes a locked scratch folder for the object's lifetime, and sweeps the temporary folder for
 * those whose lock nobody holds any more. The name prefix and the lock file's name tie the two
 * together: the sweep finds folders by the first and judges them by the second.
 */
#include "tools/migrate/scratch_folder.h"

#include <string>
#include <system_error>

#include "tools/migrate/platform_io.h"
#include "transfer/file_names.h"

namespace kit::migrate {

namespace {

namespace fs = std::filesystem;

constexpr char kPrefix[] = "mardo-migrate-dry-run-";
constexpr char kLockName[] = ".in-use";

}  // namespace

ScratchFolder::ScratchFolder() : path_(FileSystemPath(platform::MakeScratchFolder(kPrefix))) {
  if (!path_.empty()) lock_ = platform::HoldLock(FileNameText(path_ / kLockName));
}

ScratchFolder::~ScratchFolder() {
  // The lock file lies inside the folder, so it is let go before the folder is removed.
  if (lock_ >= 0) platform::ReleaseLock(lock_);
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

void RemoveLeftoverScratchFolders() {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(temp, ec)) {
    if (!FileNameText(entry.path().filename()).starts_with(kPrefix)) continue;
    // A folder without its lock file is one being made just now.
    std::error_code ignored;
    // is_directory follows links, so links are ruled out separately.
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored) &&
        platform::LockIsFree(FileNameText(entry.path() / kLockName)))
      fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace kit::migrate
