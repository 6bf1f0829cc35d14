// The start of travin: Mardo's database in the working folder, then the
// window and its event loop.
#pragma once

#include <QString>

#include <memory>

#include "dialogs.h"
#include "mardo_database.h"

namespace kit {

// Opens Mardo.db in folder. When that fails, shows the reason in a message
// box and returns nothing: the program then ends without its window.
std::unique_ptr<MardoDatabase> OpenMardoOrReport(const QString& folder, Dialogs& dialogs,
                                                 const MardoOptions& options = {});

// REQUIRES a QApplication. Opens the database in the working folder, shows
// the window and runs the event loop until it is closed. Returns the exit
// code: 0, or 1 when the database could not be opened.
int RunTravin(Dialogs& dialogs);

}  // namespace kit
