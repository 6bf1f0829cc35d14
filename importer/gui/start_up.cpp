#include "start_up.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include "for_omv.h"

namespace kit {

std::unique_ptr<MardoDatabase> OpenMardoOrReport(const QString& folder, Dialogs& dialogs,
                                                 const MardoOptions& options) {
  std::string error;
  std::unique_ptr<MardoDatabase> database =
      MardoDatabase::Open(QFile::encodeName(folder).toStdString(), &error, options);
  if (!database) dialogs.Message(nullptr, QString::fromStdString(error));
  return database;
}

int RunTravin(Dialogs& dialogs, MardoFolder folder) {
  if (folder == MardoFolder::kChosen) {
    const QString chosen = dialogs.ChooseFolder(nullptr, QStringLiteral("Map van Mardo"));
    if (chosen.isEmpty()) return 0;
    if (!QDir::setCurrent(chosen)) {
      dialogs.Message(nullptr, QStringLiteral("De map %1 kan niet geopend worden").arg(chosen));
      return 1;
    }
  }
  std::unique_ptr<MardoDatabase> database = OpenMardoOrReport(QDir::currentPath(), dialogs);
  if (!database) return 1;
  int exit_code = 0;
  {
    ImportWindow window(*database, dialogs);
    window.show();
    exit_code = QApplication::exec();
  }
  return exit_code;
}

}  // namespace kit
