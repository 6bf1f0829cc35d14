// The dry run's scratch folder: a new folder in the system's temporary
// folder that only this user may enter (mode 0700 on POSIX), holding copies
// of the shop's transfer files and Mardo.db, and removed with everything in
// it when the object goes. While it lives, a lock on a file inside tells
// other runs that it is in use; a later run removes the folders of runs
// that no longer run (a kill -9 leaves its folder behind).
#pragma once

#include <filesystem>

namespace kit::migrate {

class ScratchFolder {
 public:
  // Makes the folder; path() is empty when it could not (errno set).
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int lock_ = -1;
};

// Removes the scratch folders of dry runs that no longer run.
void RemoveLeftoverScratchFolders();

}  // namespace kit::migrate
