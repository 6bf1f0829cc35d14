#include "importer/gui/start_up.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include "importer/app/open_mardo.h"
#include "importer/gui/for_omv.h"
#include "importer/qt_text/legacy_text.h"

namespace kit {
namespace {

// A message box of dialogs, for the shared start.
std::function<void(const Utf8String&)> TellIn(Dialogs& dialogs) {
  return [&dialogs](const Utf8String& text) {
    dialogs.Message(nullptr, kStartMessageKind, QtText(text));
  };
}

// The start from the desktop menu: the folder dialog of dialogs, Qt's
// working folder.
MardoStart StartInChosenFolder(Dialogs& dialogs) {
  return OpenChosenMardoOrTell({
      .ask = [&dialogs]() -> std::optional<ChosenFolder> {
        const QString chosen = dialogs.ChooseFolder(
            nullptr, QString::fromUtf8(kMardoFolderTitle.data(),
                                       static_cast<qsizetype>(kMardoFolderTitle.size())));
        if (chosen.isEmpty()) return std::nullopt;
        return ChosenFolder{QFile::encodeName(chosen).toStdString(), Utf8Of(chosen)};
      },
      .enter =
          [](const std::filesystem::path& folder) {
            return QDir::setCurrent(QFile::decodeName(QByteArray::fromStdString(folder.native())));
          },
      .tell = TellIn(dialogs),
  });
}

}  // namespace

std::unique_ptr<MardoDatabase> OpenMardoOrReport(const QString& folder, Dialogs& dialogs,
                                                 const MardoOptions& options) {
  return OpenMardoOrTell(QFile::encodeName(folder).toStdString(), TellIn(dialogs), options);
}

int RunTravin(Dialogs& dialogs, MardoFolder folder) {
  MardoStart start;
  if (folder == MardoFolder::kChosen) {
    start = StartInChosenFolder(dialogs);
  } else {
    start = {OpenMardoOrReport(QDir::currentPath(), dialogs), 1};
  }
  if (!start.database) return start.exit_code;
  int exit_code = 0;
  {
    ImportWindow window(*start.database, dialogs);
    window.show();
    exit_code = QApplication::exec();
  }
  return exit_code;
}

}  // namespace kit
