#include "terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace kit::prep {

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

// Whether the terminal has already shown "^C" for a Ctrl+C typed on it.
bool TerminalEchoedBreak() {
  if (!g_break_from_terminal || !::isatty(STDOUT_FILENO)) return false;
  termios mode{};
  if (::tcgetattr(STDOUT_FILENO, &mode) != 0) return false;
  return (mode.c_lflag & ECHO) && (mode.c_lflag & ECHOCTL);
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nothing more can be shown
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

constexpr const char* kClearScreen = "\x1b[H\x1b[2J";
constexpr const char* kSaveCursor = "\x1b" "7";
constexpr const char* kRestoreCursor = "\x1b" "8";

}  // namespace

TerminalConsole::TerminalConsole() : terminal_(::isatty(STDOUT_FILENO) == 1) {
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

TerminalConsole::~TerminalConsole() {
  DrawPendingCounter();
  Flush();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  if (g_wake_read >= 0) ::close(g_wake_read);
  if (g_wake_write >= 0) ::close(g_wake_write);
  g_wake_read = g_wake_write = -1;
}

void TerminalConsole::CheckBreak() {
  if (!g_break_pressed) return;
  g_break_pressed = 0;
  DrawPendingCounter();
  if (!TerminalEchoedBreak()) output_ += "^C";
  output_ += '\n';
  at_line_start_ = true;
  Flush();
  throw BreakKeyPressed{};
}

void TerminalConsole::DrawPendingCounter() {
  if (!pending_counter_) return;
  if (terminal_) output_ += kRestoreCursor;
  output_ += *pending_counter_;
  at_line_start_ = false;
  pending_counter_.reset();
}

void TerminalConsole::Flush() {
  WriteAll(STDOUT_FILENO, output_);
  output_.clear();
}

void TerminalConsole::ClearScreen() {
  CheckBreak();
  DrawPendingCounter();
  if (terminal_) output_ += kClearScreen;
}

void TerminalConsole::Write(std::string_view text) {
  CheckBreak();
  DrawPendingCounter();
  output_ += text;
  if (!text.empty()) at_line_start_ = text.back() == '\n';
  if (terminal_) Flush();
}

void TerminalConsole::WriteLineEnd() {
  CheckBreak();
  DrawPendingCounter();
  output_ += '\n';
  at_line_start_ = true;
  Flush();  // whole lines reach a log file while the run goes on
}

void TerminalConsole::MarkCounterPosition() {
  CheckBreak();
  DrawPendingCounter();
  if (terminal_) output_ += kSaveCursor;
  last_counter_draw_ = Clock::time_point{};  // the first value of a pass is drawn at once
}

void TerminalConsole::ShowCounter(std::int64_t position, std::int64_t last) {
  CheckBreak();
  pending_counter_ = CounterText(position, last);
  if (!terminal_) return;  // only the last value is written, by the next operation
  const Clock::time_point now = Clock::now();
  if (now - last_counter_draw_ < kCounterInterval) return;
  last_counter_draw_ = now;
  DrawPendingCounter();
  Flush();
}

void TerminalConsole::Pause(int milliseconds) {
  CheckBreak();
  DrawPendingCounter();
  Flush();
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return;
    pollfd wake{g_wake_read, POLLIN, 0};
    ::poll(&wake, g_wake_read >= 0 ? 1 : 0, static_cast<int>(left));
    if (g_wake_read >= 0) DrainWakePipe();
    CheckBreak();
  }
}

void TerminalConsole::WaitForInput() {
  for (;;) {
    CheckBreak();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_read, POLLIN, 0}};
    const int ready = ::poll(fds, g_wake_read >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;  // let read() tell what is wrong
    }
    if (g_wake_read >= 0 && fds[1].revents != 0) {
      DrainWakePipe();
      continue;
    }
    if (fds[0].revents != 0) return;
  }
}

bool TerminalConsole::ReadMoreInput() {
  char bytes[4096];
  for (;;) {
    WaitForInput();
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;  // end of input, or input that cannot be read
    input_.assign(bytes, static_cast<std::size_t>(n));
    input_pos_ = 0;
    return true;
  }
}

std::optional<std::string> TerminalConsole::ReadLine() {
  CheckBreak();
  DrawPendingCounter();
  Flush();
  // One character more than is kept, so that a carriage return at the end
  // of a full line can still be told from a typed character.
  std::string line;
  std::size_t typed = 0;
  bool last_was_return = false;
  for (;;) {
    while (input_pos_ < input_.size()) {
      const char c = input_[input_pos_++];
      if (c == '\n') {
        if (last_was_return && typed <= kMaxLineLength + 1) line.pop_back();
        if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
        return line;
      }
      ++typed;
      last_was_return = c == '\r';
      if (line.size() <= kMaxLineLength) line += c;
    }
    if (input_ended_ || !ReadMoreInput()) {
      input_ended_ = true;
      if (typed == 0) return std::nullopt;
      if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
      return line;
    }
  }
}

void TerminalConsole::ReportRunTimeError(std::string_view report) {
  DrawPendingCounter();
  if (!at_line_start_) output_ += '\n';
  at_line_start_ = true;
  Flush();
  std::string line(report);
  line += '\n';
  WriteAll(STDERR_FILENO, line);
}

}  // namespace kit::prep
