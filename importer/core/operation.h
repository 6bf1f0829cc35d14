// Runs one import or check as one unit of work.
#pragma once

#include <functional>
#include <string_view>

#include "importer/core/import_tables.h"
#include "importer/core/message_boxes.h"

namespace kit {

// Runs op inside one unit of work (BeginWork ... CommitWork). When op throws,
// the row being filled is dropped, the rows completed so far are committed,
// and the error's message is shown in a message box. Returns false then.
// After a WorkUndoneError nothing is committed: the unit of work is rolled
// back and the message ends with kWorkUndoneMessage. When BeginWork fails,
// nothing was begun and only its message is shown.
bool RunOperation(ImportTables& tables, MessageBoxes& messages, const std::function<void()>& op);

// The last line of the message when the unit of work was undone whole.
inline constexpr std::string_view kWorkUndoneMessage =
    "De import die bezig was, is helemaal ongedaan gemaakt: de tabellen zijn zoals voor die "
    "import.";

}  // namespace kit
