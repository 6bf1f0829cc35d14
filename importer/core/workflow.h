// What the window's buttons start, apart from the single imports: the
// automatic import and the settings it needs.
#pragma once

#include <string_view>

#include "import_host.h"

namespace kit {

// Runs the five imports in order (customers, articles, subscriptions,
// settlements, rounds), each as its own unit of work, after testing the three
// customer settings. An import that stops on an error ends the automatic
// import; a missing transfer file does not. Returns false when it stopped.
bool RunAutomaticImport(ImportHost& host);

// Empties a kind's table and refreshes its buttons (after the user confirmed).
void EmptyTable(ImportHost& host, RecordKind kind);

}  // namespace kit
