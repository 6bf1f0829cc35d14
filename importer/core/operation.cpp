#include "importer/core/operation.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "importer/core/operation_error.h"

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

Utf8String MessageOf(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return Utf8String("Out of memory");
  if (const auto* failure = dynamic_cast<const OperationError*>(&e)) return failure->message();
  return Utf8String(std::string_view(e.what()));
}

}  // namespace

bool RunOperation(ImportTables& tables, MessageBoxes& messages, const std::function<void()>& op) {
  try {
    tables.BeginWork();
  } catch (const std::exception& e) {
    messages.Show(MessageOf(e));  // nothing was begun, so nothing changed
    return false;
  }
  Utf8String failure;
  bool undone = false;
  try {
    op();
    tables.CommitWork();
    return true;
  } catch (const WorkUndoneError& e) {
    failure = e.message();
    undone = true;
  } catch (const std::exception& e) {
    failure = MessageOf(e);
  }
  DropPendingRows(tables);
  if (!undone) {
    try {
      tables.CommitWork();
    } catch (const WorkUndoneError& e) {
      failure.AddLine(e.message());
      undone = true;
    } catch (const std::exception& e) {
      failure.AddLine(MessageOf(e));
    }
  }
  if (undone) {
    tables.RollBackWork();
    failure.AddLine(Utf8String(kWorkUndoneMessage));
  }
  messages.Show(failure);
  return false;
}

}  // namespace kit
