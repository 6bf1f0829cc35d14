// Stopping a run from outside: SIGTERM, SIGINT (Ctrl+C) and SIGHUP, and on
// Windows Ctrl+C, Ctrl+Break and the console's closing. A stop is noted at
// once and acted on by the run's own thread at its next step (a record, a
// row, a page of the backup), which throws RunStopped: everything the run
// made is then removed by its owners on the way out, the transaction is
// rolled back, and the command ends with StopExitCode(). A statement of
// SQLite under way is interrupted, so that a stop does not wait for it.
#pragma once

#include <string>

namespace kit {
class SqliteConnection;
}

namespace kit::migrate {

// Not a std::exception: no operation that handles its own errors takes it
// for one.
struct RunStopped {};

// Installs the handlers. Call once, early in main.
void CatchStopSignals();

bool StopRequested();
// Throws RunStopped once a stop was asked for.
void ThrowIfStopped();

// The exit code of a stopped run, as the platform gives it to a process
// stopped that way (128 + the signal's number; on Windows
// STATUS_CONTROL_C_EXIT), and the stop's name ("SIGTERM", "Ctrl+C").
int StopExitCode();
std::string StopName();

// While it lives, a stop interrupts what connection runs.
class InterruptedOnStop {
 public:
  explicit InterruptedOnStop(SqliteConnection& connection);
  ~InterruptedOnStop();
  InterruptedOnStop(const InterruptedOnStop&) = delete;
  InterruptedOnStop& operator=(const InterruptedOnStop&) = delete;
};

}  // namespace kit::migrate
