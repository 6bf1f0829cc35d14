// travin: imports the transfer files into Mardo's database. Started in the
// folder of Mardo; reads no command-line arguments.
#include <QApplication>

#include "dialogs.h"
#include "start_up.h"

int main(int, char* argv[]) {
  // Only the program's name is passed on, so that not even Qt's own options
  // are taken from the command line.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication application(qt_argc, qt_argv);
  QApplication::setApplicationName(QStringLiteral("Travin"));
  kit::WidgetDialogs dialogs;
  return kit::RunTravin(dialogs);
}
