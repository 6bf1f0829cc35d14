// The progress of mardo-migrate on standard error: one line per step, drawn
// in place ("Klanten      1200/5000"), only when standard error is a
// terminal; nothing at all otherwise.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace kit::migrate {

class ProgressLine {
 public:
  ProgressLine();  // looks whether standard error is a terminal
  explicit ProgressLine(bool terminal) : terminal_(terminal) {}
  ~ProgressLine();

  // Shows how far a step is; redrawn at most every 50 ms, and always when
  // done reaches total.
  void Show(const std::string& step, std::int64_t done, std::int64_t total);
  // Ends the current line, if one is shown.
  void End();

 private:
  using Clock = std::chrono::steady_clock;
  bool terminal_;
  bool shown_ = false;
  Clock::time_point last_draw_{};
  std::size_t width_ = 0;  // of the line drawn last, blanks included
};

}  // namespace kit::migrate
