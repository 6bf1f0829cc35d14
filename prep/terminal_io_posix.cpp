#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "prep/terminal_io.h"

namespace kit::prep::terminal_io {

namespace {

volatile std::sig_atomic_t g_break_pressed = 0;
volatile std::sig_atomic_t g_break_from_terminal = 0;
// The handler writes a byte here so that a poll() that is about to start
// still wakes up (a flag alone could be missed between test and wait).
int g_wake_read = -1;
int g_wake_write = -1;

void OnBreakKey(int, siginfo_t* info, void*) {
  const int saved_errno = errno;
  // The terminal driver sends SIGINT as the kernel; kill() does not.
  g_break_from_terminal = info != nullptr && info->si_code == SI_KERNEL;
  g_break_pressed = 1;
  if (g_wake_write >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_wake_write, &byte, 1);
  }
  errno = saved_errno;
}

void DrainWakePipe() {
  char bytes[64];
  while (::read(g_wake_read, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void Open() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    g_wake_read = fds[0];
    g_wake_write = fds[1];
  }
  struct sigaction action {};
  action.sa_sigaction = OnBreakKey;
  action.sa_flags = SA_SIGINFO;  // no SA_RESTART: a blocking call returns EINTR
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
}

void Close() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  if (g_wake_read >= 0) ::close(g_wake_read);
  if (g_wake_write >= 0) ::close(g_wake_write);
  g_wake_read = g_wake_write = -1;
}

bool OutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool ConsoleClosesWithProgram() { return false; }

void ClearScreen(std::string& pending) { pending += "\x1b[H\x1b[2J"; }
void MarkCursor(std::string& pending) {
  pending +=
      "\x1b"
      "7";
}
void ReturnToMark(std::string& pending) {
  pending +=
      "\x1b"
      "8";
}

bool TakeBreak() {
  if (!g_break_pressed) return false;
  g_break_pressed = 0;
  return true;
}

bool TerminalEchoedBreak() {
  if (!g_break_from_terminal || !::isatty(STDOUT_FILENO)) return false;
  termios mode{};
  if (::tcgetattr(STDOUT_FILENO, &mode) != 0) return false;
  return (mode.c_lflag & ECHO) && (mode.c_lflag & ECHOCTL);
}

void WriteAll(Stream stream, std::string_view bytes) {
  const int fd = stream == Stream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nothing more can be shown
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void WaitOrBreak(int milliseconds) {
  pollfd wake{g_wake_read, POLLIN, 0};
  ::poll(&wake, g_wake_read >= 0 ? 1 : 0, milliseconds);
  if (g_wake_read >= 0) DrainWakePipe();
}

long ReadInput(char* bytes, std::size_t size) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_read, POLLIN, 0}};
  const int ready = ::poll(fds, g_wake_read >= 0 ? 2 : 1, -1);
  if (ready < 0 && errno == EINTR) return kInterrupted;
  // On another failure of poll(), read() tells what is wrong.
  if (ready > 0 && g_wake_read >= 0 && fds[1].revents != 0) {
    DrainWakePipe();
    return kInterrupted;
  }
  const ssize_t n = ::read(STDIN_FILENO, bytes, size);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return kInterrupted;
  return n < 0 ? 0 : static_cast<long>(n);
}

}  // namespace kit::prep::terminal_io
