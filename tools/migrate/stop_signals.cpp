#include "tools/migrate/stop_signals.h"

#include <atomic>
#include <thread>

#include "importer/db/sqlite_connection.h"
#include "tools/migrate/platform_io.h"

namespace kit::migrate {

namespace {

// Written by the handler, which may run on another thread (Windows) or
// interrupt this one (POSIX): lock-free atomics only.
std::atomic<int> g_stop_exit_code{0};
std::atomic<const char*> g_stop_name{nullptr};
std::atomic<SqliteConnection*> g_running{nullptr};
// Handlers inside the interrupt call: a connection is given up only once
// none is using it.
std::atomic<int> g_interrupting{0};

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<SqliteConnection*>::is_always_lock_free);

void OnStop(int exit_code, const char* name) {
  int none = 0;
  // The first stop counts; a second one changes nothing.
  if (!g_stop_exit_code.compare_exchange_strong(none, exit_code)) return;
  g_stop_name.store(name);
  ++g_interrupting;
  if (SqliteConnection* connection = g_running.load()) connection->Interrupt();
  --g_interrupting;
}

}  // namespace

void CatchStopSignals() { platform::CatchStopSignals(&OnStop); }

bool StopRequested() { return g_stop_exit_code.load() != 0; }

void ThrowIfStopped() {
  if (StopRequested()) throw RunStopped{};
}

int StopExitCode() { return g_stop_exit_code.load(); }

std::string StopName() {
  const char* name = g_stop_name.load();
  return name ? name : "a signal";
}

InterruptedOnStop::InterruptedOnStop(SqliteConnection& connection) {
  g_running.store(&connection);
  // A stop that came before the connection was known interrupts it now.
  if (StopRequested()) connection.Interrupt();
}

InterruptedOnStop::~InterruptedOnStop() {
  g_running.store(nullptr);
  while (g_interrupting.load() > 0) std::this_thread::yield();
}

}  // namespace kit::migrate
