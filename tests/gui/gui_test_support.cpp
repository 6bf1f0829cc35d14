/*
 * Lets the tests run Qt's event loop by hand, once for what is pending or long enough for the
 * grids' next look, and answers the print dialog with a PDF file.
 */
#include "tests/gui/gui_test_support.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPrinter>
#include <QTimer>

#include "importer/app/grid_presenter.h"

namespace kit::testing {

QString QPath(const TempDir& dir) { return QString::fromStdString(dir.path().string()); }

void HandlePendingEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void LetTheGridsLook() {
  QEventLoop loop;
  // The extra 100 ms let a look that is due at kLookMs happen before the loop ends.
  QTimer::singleShot(GridPresenter::kLookMs + 100, &loop, &QEventLoop::quit);
  loop.exec();
  HandlePendingEvents();
}

bool FakeDialogs::ChoosePrinter(QWidget*, QPrinter& printer) {
  ++print_dialogs;
  if (print_file.isEmpty()) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(print_file);
  return true;
}

}  // namespace kit::testing
