// The window's QProgressBar as ProgressState (progress_state.h) drives it.
#pragma once

#include "importer/app/progress_state.h"

class QProgressBar;

namespace kit {

class QtProgressBar final : public ProgressBar {
 public:
  explicit QtProgressBar(QProgressBar& bar) : bar_(bar) {}

  void Show(int minimum, int maximum, int value) override;
  bool PaintNow() override;

 private:
  QProgressBar& bar_;
};

}  // namespace kit
