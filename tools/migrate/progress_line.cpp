#include "progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace kit::migrate {

ProgressLine::ProgressLine() : terminal_(::isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() { End(); }

void ProgressLine::Show(const std::string& step, std::int64_t done, std::int64_t total) {
  if (!terminal_) return;
  const Clock::time_point now = Clock::now();
  if (shown_ && done < total && now - last_draw_ < std::chrono::milliseconds(50)) return;
  last_draw_ = now;
  shown_ = true;
  // "\r" and clear to the end of the line: the line is drawn over itself.
  std::fprintf(stderr, "\r%-14s %lld/%lld\x1b[K", step.c_str(), static_cast<long long>(done),
               static_cast<long long>(total));
  std::fflush(stderr);
}

void ProgressLine::End() {
  if (!shown_) return;
  std::fputc('\n', stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace kit::migrate
