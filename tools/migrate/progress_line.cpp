#include "tools/migrate/progress_line.h"

#include <cstdio>

#include "tools/migrate/platform_io.h"

namespace kit::migrate {

ProgressLine::ProgressLine() : terminal_(platform::StandardErrorIsATerminal()) {}

ProgressLine::~ProgressLine() { End(); }

void ProgressLine::Show(const std::string& step, std::int64_t done, std::int64_t total) {
  if (!terminal_) return;
  const Clock::time_point now = Clock::now();
  if (shown_ && done < total && now - last_draw_ < std::chrono::milliseconds(50)) return;
  last_draw_ = now;
  shown_ = true;
  // "\r" and blanks to the width of the longest line: the line is drawn over
  // itself, on any terminal and console.
  char line[160];
  std::snprintf(line, sizeof line, "\r%-14s %lld/%lld", step.c_str(), static_cast<long long>(done),
                static_cast<long long>(total));
  std::string text = line;
  if (text.size() < width_) text.append(width_ - text.size(), ' ');
  width_ = text.size();
  platform::WriteStandardError(text);
}

void ProgressLine::End() {
  if (!shown_) return;
  platform::WriteStandardError("\n");
  shown_ = false;
  width_ = 0;
}

}  // namespace kit::migrate
