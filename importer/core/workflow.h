// What the window's buttons start, apart from the single imports and
// checks: the automatic import and the settings it needs, and emptying a
// table.
#pragma once

#include <functional>

#include "importer/core/import_host.h"
#include "importer/core/record_kinds.h"

namespace kit {

// Runs one kind's import as its own unit of work (RunOperation); returns
// false when it stopped on an error.
bool RunImport(const ImportHost& host, const RecordKindInfo& kind);

// Runs the five imports in order (customers, parts, subscriptions,
// bills, rounds) after testing the three customer settings. An import
// that stops on an error ends the automatic import; a missing transfer file
// does not. Returns false when it stopped. run_import runs one import as
// RunImport does; a front end wraps what it does around each (the window
// keeps the kind's grid from redrawing while its table fills).
bool RunAutomaticImport(const ImportSettings& settings, MessageBoxes& messages,
                        const std::function<bool(const RecordKindInfo& kind)>& run_import);
// The same with each import run by RunImport.
bool RunAutomaticImport(const ImportHost& host);

// Empties a kind's table as one unit of work (after the user confirmed).
void EmptyTable(ImportTables& tables, MessageBoxes& messages, RecordKind kind);

}  // namespace kit
