#include "start_up.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include "for_omv.h"
#include "open_mardo.h"

namespace kit {

std::unique_ptr<MardoDatabase> OpenMardoOrReport(const QString& folder, Dialogs& dialogs,
                                                 const MardoOptions& options) {
  return OpenMardoOrTell(
      QFile::encodeName(folder).toStdString(),
      [&dialogs](const std::string& error) {
        dialogs.Message(nullptr, QString::fromStdString(error));
      },
      options);
}

int RunTravin(Dialogs& dialogs, MardoFolder folder) {
  if (folder == MardoFolder::kChosen) {
    const QString chosen = dialogs.ChooseFolder(
        nullptr, QString::fromUtf8(kMardoFolderTitle.data(),
                                   static_cast<qsizetype>(kMardoFolderTitle.size())));
    if (chosen.isEmpty()) return 0;
    if (!QDir::setCurrent(chosen)) {
      dialogs.Message(nullptr,
                      QString::fromStdString(FolderNotOpenedMessage(chosen.toStdString())));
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
