#include "start_up.h"

#include <QApplication>
#include <QDir>

#include "for_omv.h"

namespace kit {

std::unique_ptr<MardoDatabase> OpenMardoOrReport(const QString& folder, Dialogs& dialogs,
                                                 const MardoOptions& options) {
  QString error;
  std::unique_ptr<MardoDatabase> database = MardoDatabase::Open(folder, &error, options);
  if (!database) dialogs.Message(nullptr, error);
  return database;
}

int RunTravin(Dialogs& dialogs) {
  std::unique_ptr<MardoDatabase> database = OpenMardoOrReport(QDir::currentPath(), dialogs);
  if (!database) return 1;
  int exit_code = 0;
  {
    TForOmv window(*database, dialogs);
    window.show();
    exit_code = QApplication::exec();
  }
  return exit_code;
}

}  // namespace kit
