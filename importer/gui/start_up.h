// The start of travin in Qt: Mardo's database in the working folder
// (open_mardo.h says what is told when it fails), then the
// window and its event loop.
#pragma once

#include <QString>
#include <memory>

#include "importer/app/open_mardo.h"
#include "importer/gui/dialogs.h"

namespace kit {

// Opens Mardo.db in folder. When that fails, shows the reason in a message
// box and returns nothing: the program then ends without its window.
std::unique_ptr<MardoDatabase> OpenMardoOrReport(const QString& folder, Dialogs& dialogs,
                                                 const MardoOptions& options = {});

// Where travin looks for Mardo.db.
enum class MardoFolder {
  kWorking,  // the folder it was started in
  kChosen,   // a folder the user picks first in the folder dialog
};

// REQUIRES a QApplication. Opens the database in the working folder, shows
// the window and runs the event loop until it is closed. Returns the exit
// code: 0, or 1 when the database could not be opened. With kChosen the
// folder dialog comes first, as OpenChosenMardoOrTell (open_mardo.h) says:
// it asks again after a folder without Mardo.db, and cancelling it ends
// the program with exit code 0. With kWorking it comes only where
// OpenWorkingMardoOrTell says: in the program's own folder without Mardo.db.
int RunTravin(Dialogs& dialogs, MardoFolder folder = MardoFolder::kWorking);

}  // namespace kit
