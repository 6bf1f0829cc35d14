// The progress bar as the imports drive it: minimum, maximum, position and a
// step of 1. The values are kept as set (a minimum above the maximum is
// accepted, as an empty file gives); the bar shows the position held within
// the range, and shows an empty bar while the range holds nothing.
#pragma once

class QProgressBar;

namespace kit {

class ProgressState {
 public:
  // Sets the bar to minimum 0, maximum 100, position 0.
  explicit ProgressState(QProgressBar& bar);

  void SetMinimum(int value);
  void SetMaximum(int value);
  void SetPosition(int value);
  void Step();

  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  // The position the bar shows: within minimum and maximum.
  int position() const;

 private:
  // Only a change the bar can show repaints it (QProgressBar::setValue
  // repaints at once when its drawing changes).
  void Show();

  QProgressBar& bar_;
  int minimum_ = 0;
  int maximum_ = 100;
  int position_ = 0;
};

}  // namespace kit
