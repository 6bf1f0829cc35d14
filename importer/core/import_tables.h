// The tables of Mardo's database that the imports and checks fill and walk,
// one per kind, and the unit of work their rows reach the database in.
//
// Contract of the unit of work (one per import or check, RunOperation):
// - BeginWork starts it; when it fails nothing was begun and it throws.
// - CommitWork stores what was done; a crash before it leaves the tables as
//   they were.
// - RollBackWork ends it with nothing of it stored (also when the database
//   has undone it already); it does not throw.
#pragma once

#include "importer/core/record_kinds.h"
#include "importer/core/table.h"

namespace kit {

class ImportTables {
 public:
  virtual ~ImportTables() = default;

  // The table of a kind (Customers, Parts, ...).
  virtual Table& TableOf(RecordKind kind) = 0;

  virtual void BeginWork() = 0;
  virtual void CommitWork() = 0;
  virtual void RollBackWork() = 0;
};

}  // namespace kit
