#include "operation.h"

#include <exception>
#include <new>
#include <string>

#include "operation_error.h"

namespace kit {

namespace {

// After a failure: drop every half-filled row and keep the completed ones.
void DropPendingRows(ImportTables& tables) {
  for (const RecordKindInfo& kind : kRecordKinds) {
    try {
      tables.TableOf(kind.kind).Cancel();
    } catch (const std::exception&) {
      // The table is already in trouble; the commit below keeps what it stored.
    }
  }
}

std::string MessageOf(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "Out of memory";
  return e.what();
}

// Adds a line to a message; an empty one adds nothing.
void AddLine(std::string& message, std::string_view line) {
  if (line.empty()) return;
  if (!message.empty()) message += "\r\n";
  message += line;
}

}  // namespace

bool RunOperation(ImportTables& tables, MessageBoxes& messages, const std::function<void()>& op) {
  try {
    tables.BeginWork();
  } catch (const std::exception& e) {
    messages.Show(MessageOf(e));  // nothing was begun, so nothing changed
    return false;
  }
  std::string failure;
  bool undone = false;
  try {
    op();
    tables.CommitWork();
    return true;
  } catch (const WorkUndoneError& e) {
    failure = e.what();
    undone = true;
  } catch (const std::exception& e) {
    failure = MessageOf(e);
  }
  DropPendingRows(tables);
  if (!undone) {
    try {
      tables.CommitWork();
    } catch (const WorkUndoneError& e) {
      AddLine(failure, e.what());
      undone = true;
    } catch (const std::exception& e) {
      AddLine(failure, MessageOf(e));
    }
  }
  if (undone) {
    tables.RollBackWork();
    AddLine(failure, kWorkUndoneMessage);
  }
  messages.Show(failure);
  return false;
}

}  // namespace kit
