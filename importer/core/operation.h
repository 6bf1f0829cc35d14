// Runs one import or check as one unit of work.
#pragma once

#include <functional>

#include "import_host.h"

namespace kit {

// Runs op inside one unit of work (BeginWork ... CommitWork). When op throws,
// the row being filled is dropped, the rows completed so far are committed,
// and the error's message is shown in a message box. Returns false then.
bool RunOperation(ImportHost& host, const std::function<void(ImportHost&)>& op);

}  // namespace kit
