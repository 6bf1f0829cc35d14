/*
 * Hands the shared start plain paths and callbacks in place of Qt's strings and dialogs, and runs
 * the window on the database that comes back. EncodedPath turns Qt's paths into the file system's,
 * TellIn shows the start's messages, and ChoiceIn serves both ways of finding the folder. The
 * callbacks refer to the caller's dialogs, which must outlive them.
 */
#include "importer/gui/start_up.h"

#include <QApplication>
#include <QCoreApplication>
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

// A path of Qt's as the file system names it.
std::filesystem::path EncodedPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// The folder dialog of dialogs and Qt's working folder, for the start from
// the desktop menu.
MardoFolderChoice ChoiceIn(Dialogs& dialogs) {
  return {
      .ask = [&dialogs]() -> std::optional<ChosenFolder> {
        const QString chosen = dialogs.ChooseFolder(
            nullptr, QString::fromUtf8(kMardoFolderTitle.data(),
                                       static_cast<qsizetype>(kMardoFolderTitle.size())));
        // An empty path counts as no choice and goes back as nullopt, not as a folder.
        if (chosen.isEmpty()) return std::nullopt;
        return ChosenFolder{EncodedPath(chosen), Utf8Of(chosen)};
      },
      .enter =
          [](const std::filesystem::path& folder) {
            // decodeName undoes the encodeName of EncodedPath, and setCurrent's false tells the
            // start that the folder could not be entered.
            return QDir::setCurrent(QFile::decodeName(QByteArray::fromStdString(folder.native())));
          },
      .tell = TellIn(dialogs),
  };
}

}  // namespace

std::unique_ptr<MardoDatabase> OpenMardoOrReport(const QString& folder, Dialogs& dialogs,
                                                 const MardoOptions& options) {
  return OpenMardoOrTell(EncodedPath(folder), TellIn(dialogs), options);
}

int RunTravin(Dialogs& dialogs, MardoFolder folder) {
  MardoStart start;
  if (folder == MardoFolder::kChosen) {
    start = OpenChosenMardoOrTell(ChoiceIn(dialogs));
  } else {
    start = OpenWorkingMardoOrTell(EncodedPath(QDir::currentPath()),
                                   EncodedPath(QCoreApplication::applicationDirPath()),
                                   ChoiceIn(dialogs));
  }
  if (!start.database) return start.exit_code;
  int exit_code = 0;
  {
    // The window is destroyed at the end of this block, ahead of start, whose database it was
    // given.
    ImportWindow window(*start.database, dialogs);
    window.show();
    exit_code = QApplication::exec();
  }
  return exit_code;
}

}  // namespace kit
