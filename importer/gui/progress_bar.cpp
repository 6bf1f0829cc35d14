#include "importer/gui/progress_bar.h"

#include <QProgressBar>

namespace kit {

void QtProgressBar::Show(int minimum, int maximum, int value) {
  // QProgressBar repaints at once when its drawing changes; hold that back:
  // ProgressState says when to paint.
  bar_.setUpdatesEnabled(false);
  if (bar_.minimum() != minimum || bar_.maximum() != maximum) bar_.setRange(minimum, maximum);
  bar_.setValue(value);
  bar_.setUpdatesEnabled(true);  // schedules a repaint for the event loop
}

bool QtProgressBar::PaintNow() {
  if (!bar_.isVisible()) return false;
  bar_.repaint();
  return true;
}

}  // namespace kit
