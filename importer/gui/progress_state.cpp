#include "progress_state.h"

#include <QProgressBar>

#include <algorithm>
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
  Show();
}

int ProgressState::position() const {
  if (minimum_ > maximum_) return minimum_;
  return std::clamp(position_, minimum_, maximum_);
}

void ProgressState::Show() {
  // A range of one value would make QProgressBar show a busy indicator.
  if (minimum_ >= maximum_) {
    if (bar_.minimum() != 0 || bar_.maximum() != 1) bar_.setRange(0, 1);
    bar_.setValue(0);
    return;
  }
  if (bar_.minimum() != minimum_ || bar_.maximum() != maximum_) bar_.setRange(minimum_, maximum_);
  bar_.setValue(position());
}

}  // namespace kit
