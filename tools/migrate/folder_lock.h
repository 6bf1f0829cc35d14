// A lock on the transfer folder for as long as a run converts into it and
// imports from it, so that two runs never write or read the same transfer
// files at once (two shops migrated from one Kolvander folder, each into a
// Mardo folder of its own). The lock goes with the process, however it
// ends; it leaves nothing in the folder (on Windows a hidden file that goes
// when the lock does).
#pragma once

#include <string>

namespace kit::migrate {

class FolderLock {
 public:
  enum class Outcome {
    kHeld,
    kBusy,         // another run held it for longer than the wait
    kNotLockable,  // the folder takes no lock (it cannot be written, say): nobody else's run
                   // can write there either
  };

  // Takes the lock on folder, waiting up to wait_ms for another run's, and
  // less when a stop comes.
  FolderLock(const std::string& folder, int wait_ms);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  [[nodiscard]] Outcome outcome() const { return outcome_; }

 private:
  int fd_ = -1;
  Outcome outcome_ = Outcome::kNotLockable;
};

}  // namespace kit::migrate
