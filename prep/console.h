// The console as the preparation run sees it: the few operations of a DOS
// text console that the run needs, so that the run can be driven by a
// terminal or by a test.
//
// The break key: every operation except ReportRunTimeError first looks
// whether the user has hit it since the last operation, and if so throws
// BreakKeyPressed (after showing "^C"). A blocking ReadLine or Pause is cut
// short by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit::prep {

struct BreakKeyPressed {};

// A typed line keeps at most this many characters; the rest is dropped.
inline constexpr std::size_t kMaxLineLength = 255;

class Console {
 public:
  virtual ~Console() = default;

  // Empty screen, cursor at the top left.
  virtual void ClearScreen() = 0;
  // Shows text at the cursor; no line end.
  virtual void Write(std::string_view text) = 0;
  virtual void WriteLineEnd() = 0;
  // The characters typed up to Enter, at most kMaxLineLength of them.
  // nullopt at the end of input when nothing was typed before it.
  virtual std::optional<std::string> ReadLine() = 0;
  virtual void Pause(int milliseconds) = 0;
  // Remembers the cursor position: the progress counter is drawn there.
  virtual void MarkCounterPosition() = 0;
  // Draws CounterText(position, last) at the marked position, replacing the
  // previous counter. A console may skip drawing some values, but the last
  // value given before any other operation is always shown.
  virtual void ShowCounter(std::int64_t position, std::int64_t last) = 0;
  // The run-time error report, on a line of its own. Never throws.
  virtual void ReportRunTimeError(std::string_view report) = 0;
  // The run has shown its last text. A console that closes with the
  // program asks for Enter first, so that the text is read; any other does
  // nothing. Never throws: the break key only ends the wait.
  virtual void WaitBeforeClosing() {}
};

// value in decimal with leading blanks up to width; width 0: no blanks.
std::string RightAligned(std::int64_t value, int width);

// The progress counter: the position right-aligned in 6 columns, "/", the
// last record index without leading blanks ("     0/250").
std::string CounterText(std::int64_t position, std::int64_t last);

}  // namespace kit::prep
