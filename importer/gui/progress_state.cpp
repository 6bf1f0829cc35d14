#include "progress_state.h"

#include <QProgressBar>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace kit {

ProgressState::ProgressState(QProgressBar& bar) : bar_(bar) { Show(); }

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
  const std::int64_t moved = std::int64_t{shown} - bar_.value();
  const std::int64_t range = std::int64_t{maximum_} - minimum_;
  if (shown != maximum_ && moved >= 0 && moved * kShownSteps < range) return;
  Show();
}

int ProgressState::position() const {
  if (minimum_ > maximum_) return minimum_;
  return std::clamp(position_, minimum_, maximum_);
}

void ProgressState::Show() {
  // QProgressBar repaints at once when its drawing changes; hold that back
  // and repaint here, at most every kRepaintInterval.
  bar_.setUpdatesEnabled(false);
  // A range of one value would make QProgressBar show a busy indicator.
  if (minimum_ >= maximum_) {
    if (bar_.minimum() != 0 || bar_.maximum() != 1) bar_.setRange(0, 1);
    bar_.setValue(0);
  } else {
    if (bar_.minimum() != minimum_ || bar_.maximum() != maximum_) bar_.setRange(minimum_, maximum_);
    bar_.setValue(position());
  }
  bar_.setUpdatesEnabled(true);  // schedules a repaint for the event loop
  // An empty bar waits for the event loop: no progress to show yet, or none left.
  if (bar_.value() <= bar_.minimum()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_repaint_ >= kRepaintInterval && bar_.isVisible()) {
    bar_.repaint();
    last_repaint_ = now;
  }
}

}  // namespace kit
