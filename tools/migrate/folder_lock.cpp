/*
 * Tries for the lock every 20 ms until it is held, the deadline passes or a stop is requested. The
 * first try comes before the deadline is looked at, so a wait of 0 still makes one.
 */
#include "tools/migrate/folder_lock.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "tools/migrate/platform_io.h"
#include "tools/migrate/stop_signals.h"

namespace kit::migrate {

FolderLock::FolderLock(const std::string& folder, int wait_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    fd_ = platform::LockFolder(folder);
    if (fd_ >= 0) {
      outcome_ = Outcome::kHeld;
      return;
    }
    // Only EWOULDBLOCK means that another holds the lock; any other error ends the wait at once.
    if (errno != EWOULDBLOCK) return;  // kNotLockable
    outcome_ = Outcome::kBusy;
    if (StopRequested() || std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) platform::ReleaseLock(fd_);
}

}  // namespace kit::migrate
