#include "prep/terminal_console.h"

#include "prep/plinda_texts.h"
#include "prep/terminal_io.h"

namespace kit::prep {

namespace {

using terminal_io::Stream;

}  // namespace

TerminalConsole::TerminalConsole() {
  terminal_io::Open();
  terminal_ = terminal_io::OutputIsTerminal();
}

TerminalConsole::~TerminalConsole() {
  DrawPendingCounter();
  // The DOS window closed after the last text; a terminal stays, and the
  // shell's prompt belongs on a line of its own. A file or pipe gets the
  // bytes as they always were.
  if (terminal_ && !at_line_start_) output_ += '\n';
  Flush();
  terminal_io::Close();
}

void TerminalConsole::CheckBreak() {
  if (!terminal_io::TakeBreak()) return;
  DrawPendingCounter();
  if (!terminal_io::TerminalEchoedBreak()) output_ += texts::kBreakEcho;
  output_ += '\n';
  at_line_start_ = true;
  Flush();
  throw BreakKeyPressed{};
}

void TerminalConsole::DrawPendingCounter() {
  if (!pending_counter_) return;
  if (terminal_) terminal_io::ReturnToMark(output_);
  output_ += CounterText(pending_counter_->position, pending_counter_->last);
  at_line_start_ = false;
  pending_counter_.reset();
}

void TerminalConsole::Flush() {
  terminal_io::WriteAll(Stream::kOutput, output_);
  output_.clear();
}

void TerminalConsole::ClearScreen() {
  CheckBreak();
  DrawPendingCounter();
  if (terminal_) terminal_io::ClearScreen(output_);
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
  if (terminal_) terminal_io::MarkCursor(output_);
  last_counter_draw_ = Clock::time_point{};  // the first value of a pass is drawn at once
}

void TerminalConsole::ShowCounter(std::int64_t position, std::int64_t last) {
  CheckBreak();
  pending_counter_ = CounterValue{position, last};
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
    terminal_io::WaitOrBreak(static_cast<int>(left));
    CheckBreak();
  }
}

bool TerminalConsole::ReadMoreInput() {
  char bytes[4096];
  for (;;) {
    CheckBreak();
    const long n = terminal_io::ReadInput(bytes, sizeof bytes);
    if (n == terminal_io::kInterrupted) continue;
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

void TerminalConsole::WaitBeforeClosing() {
  if (!terminal_io::ConsoleClosesWithProgram()) return;
  try {
    if (!at_line_start_) WriteLineEnd();
    Write(texts::kPressEnterToClose);
    ReadLine();  // up to Enter, or the end of input
  } catch (const BreakKeyPressed&) {
    // The break key ends the wait as Enter does; the run's exit code stays.
  }
}

void TerminalConsole::ReportRunTimeError(std::string_view report) {
  DrawPendingCounter();
  if (!at_line_start_) output_ += '\n';
  at_line_start_ = true;
  Flush();
  std::string line(report);
  line += '\n';
  terminal_io::WriteAll(Stream::kError, line);
}

}  // namespace kit::prep
