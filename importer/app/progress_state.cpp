#include "importer/app/progress_state.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kit {

ProgressState::ProgressState(ProgressBar& bar) : bar_(bar) { Show(); }

void ProgressState::SetMinimum(int value) {
  minimum_ = value;
  Show();
}

void ProgressState::SetMaximum(int value) {
  maximum_ = value;
  Show();
}

void ProgressState::SetPosition(int value) {
  position_ = value;
  Show();
}

void ProgressState::Step() {
  if (position_ < std::numeric_limits<int>::max()) ++position_;
  if (minimum_ >= maximum_) return;  // the bar stays empty
  const int shown = position();
  const std::int64_t moved = std::int64_t{shown} - shown_value_;
  const std::int64_t range = std::int64_t{maximum_} - minimum_;
  if (shown != maximum_ && moved >= 0 && moved * kShownSteps < range) return;
  Show();
}

int ProgressState::position() const {
  if (minimum_ > maximum_) return minimum_;
  return std::clamp(position_, minimum_, maximum_);
}

void ProgressState::Show() {
  // A range of one value would make a bar show a busy indicator: a range
  // that holds nothing is shown as an empty bar of 0 to 1.
  if (minimum_ >= maximum_) {
    shown_minimum_ = 0;
    shown_value_ = 0;
    bar_.Show(0, 1, 0);
  } else {
    shown_minimum_ = minimum_;
    shown_value_ = position();
    bar_.Show(minimum_, maximum_, shown_value_);
  }
  // An empty bar waits for the event loop: no progress to show yet, or none left.
  if (shown_value_ <= shown_minimum_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_paint_ >= kRepaintInterval && bar_.PaintNow()) last_paint_ = now;
}

}  // namespace kit
