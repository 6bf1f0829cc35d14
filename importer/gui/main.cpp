// travin: imports the transfer files into Mardo's database. Started in the
// folder of Mardo; --choose-folder asks for that folder first (the desktop
// menu starts it so), and so does a start in its own folder without
// Mardo.db. Other arguments are ignored as they always were.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "importer/app/travin_usage.h"
#include "importer/gui/dialogs.h"
#include "importer/gui/display_check.h"
#include "importer/gui/qt_translations.h"
#include "importer/gui/session_bus.h"
#include "importer/gui/start_up.h"

int main(int argc, char* argv[]) {
  namespace cl = kit::command_line;
  const cl::Scan scan =
      cl::ScanArguments(std::vector<std::string>(argv + 1, argv + argc), {"--choose-folder"});
  if (const std::optional<int> exit_code =
          cl::AnswerWithoutRunning(scan, "travin", kit::kTravinUsage))
    return *exit_code;
  if (const std::optional<std::string> missing = kit::MissingDisplay()) {
    cl::PrintError("travin", *missing);
    return 1;
  }
  kit::KeepDBusFromStartingASessionBus();
  // Only the program's name is passed on, so that not even Qt's own options
  // are taken from the command line.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication application(qt_argc, qt_argv);
  QApplication::setApplicationName(QStringLiteral("Travin"));
  // The icon in every size embedded (travin-N.png), and the menu entry
  // travin.desktop that a desktop finds the icon through.
  QIcon icon;
  const QDir icons(QStringLiteral(":/icons"));
  for (const QString& png : icons.entryList()) icon.addFile(icons.filePath(png));
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("travin"));
  const auto qt_translations = kit::LoadQtTranslations(QLocale::system());
  kit::WidgetDialogs dialogs;
  return kit::RunTravin(
      dialogs, scan.flags.empty() ? kit::MardoFolder::kWorking : kit::MardoFolder::kChosen);
}
