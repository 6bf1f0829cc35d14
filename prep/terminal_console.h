// The console on standard input and output of this system.
//
// On a terminal, clear screen and the progress counter use ANSI escapes (on
// the Windows console, its own functions); the counter is drawn in place, at
// most every 50 ms, and always with its last value. When standard output is
// not a terminal, no escape codes are written, clear screen does nothing and
// only the last counter value of each pass is written, behind its progress
// text.
//
// Ctrl+C (SIGINT; on Windows also Ctrl+Break) is the break key: a handler
// notes it, and the next console operation shows "^C" (unless the terminal
// has echoed it already), ends the line and throws BreakKeyPressed. A
// waiting ReadLine or Pause is woken at once.
//
// End of input: ReadLine returns what was typed before it (a last line
// without a line end counts as typed), or nullopt when nothing was. A
// carriage return directly before the line feed belongs to the line end.
//
// On a terminal, a last text that does not end its line is ended when the
// console closes, so that the shell's prompt starts a line of its own.
//
// A console that closes with the program (Windows, a double-click) waits
// for Enter after the run's last text (WaitBeforeClosing).
//
// Only one TerminalConsole may exist at a time: it owns the break-key handler.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "prep/console.h"

namespace kit::prep {

class TerminalConsole : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void ClearScreen() override;
  void Write(std::string_view text) override;
  void WriteLineEnd() override;
  std::optional<std::string> ReadLine() override;
  void Pause(int milliseconds) override;
  void MarkCounterPosition() override;
  void ShowCounter(std::int64_t position, std::int64_t last) override;
  void ReportRunTimeError(std::string_view report) override;
  // On a console that closes with plinda: texts::kPressEnterToClose on a
  // line of its own, then a line read. Elsewhere nothing, so that the output
  // is as it always was.
  void WaitBeforeClosing() override;

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kCounterInterval = std::chrono::milliseconds(50);

  void CheckBreak();
  void DrawPendingCounter();
  void Flush();
  bool ReadMoreInput();  // false at end of input

  bool terminal_;
  std::string output_;
  bool at_line_start_ = true;
  // The counter value given last and not yet drawn; its text is made only
  // when it is drawn.
  struct CounterValue {
    std::int64_t position, last;
  };
  std::optional<CounterValue> pending_counter_;
  Clock::time_point last_counter_draw_{};
  std::string input_;
  std::size_t input_pos_ = 0;
  bool input_ended_ = false;
};

}  // namespace kit::prep
