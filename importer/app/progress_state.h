// The progress bar as the imports drive it: minimum, maximum, position and a
// step of 1. The values are kept as set (a minimum above the maximum is
// accepted, as an empty file gives); the bar shows the position held within
// the range, and shows an empty bar while the range holds nothing.
//
// An operation steps the bar once per record without handing control back
// to the event loop, so every repaint of the bar happens there and then.
// The bar is therefore told of a step only when it moved 1/kShownSteps of
// its range or reached its end (telling it costs more than the rest of a
// record), and it is repainted at most every kRepaintInterval, and never
// while it is empty (as every operation starts and ends); what it holds in
// between is painted when the event loop runs again.
#pragma once

#include <chrono>

#include "importer/core/import_progress.h"

namespace kit {

// A window's progress bar, as ProgressState tells it what to show.
class ProgressBar {
 public:
  virtual ~ProgressBar() = default;

  // Shows value within minimum and maximum (minimum < maximum, value within
  // them); the bar is painted when the event loop runs next.
  virtual void Show(int minimum, int maximum, int value) = 0;
  // Paints the bar now; false when it is not visible, and nothing was painted.
  virtual bool PaintNow() = 0;
};

class ProgressState final : public ImportProgress {
 public:
  // Sets the bar to minimum 0, maximum 100, position 0.
  explicit ProgressState(ProgressBar& bar);

  void SetMinimum(int value) override;
  void SetMaximum(int value) override;
  void SetPosition(int value) override;
  void Step() override;

  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  // The position the bar shows: within minimum and maximum.
  int position() const;

  static constexpr int kShownSteps = 50;
  static constexpr std::chrono::milliseconds kRepaintInterval{40};

 private:
  // Gives the bar its range and the position, painting it only when the
  // last paint is kRepaintInterval ago.
  void Show();

  ProgressBar& bar_;
  int minimum_ = 0;
  int maximum_ = 100;
  int position_ = 0;
  // What the bar was last told.
  int shown_minimum_ = 0;
  int shown_value_ = 0;
  std::chrono::steady_clock::time_point last_paint_{};
};

}  // namespace kit
