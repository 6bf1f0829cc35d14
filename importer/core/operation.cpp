#include "operation.h"

#include <exception>
#include <new>
#include <string>

#include "operation_error.h"

namespace kit {

namespace {

// After a failure: drop every half-filled row and keep the completed ones.
void DropPendingRows(ImportHost& host) {
  for (Table* t : {&host.Customers(), &host.Parts(), &host.Subscriptions(), &host.Bills(),
                   &host.Rounds()}) {
    try {
      t->Cancel();
    } catch (const std::exception&) {
      // The table is already in trouble; the commit below keeps what it stored.
    }
  }
}

}  // namespace

bool RunOperation(ImportHost& host, const std::function<void(ImportHost&)>& op) {
  std::string failure;
  try {
    host.BeginWork();
    op(host);
    host.CommitWork();
    return true;
  } catch (const std::bad_alloc&) {
    failure = "Out of memory";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  DropPendingRows(host);
  try {
    host.CommitWork();
  } catch (const std::exception& e) {
    failure += "\r\n";
    failure += e.what();
  }
  host.ShowMessage(failure);
  return false;
}

}  // namespace kit
