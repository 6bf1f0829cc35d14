#include "workflow.h"

#include "customer_settings.h"
#include "imports.h"
#include "operation.h"
#include "record_kinds.h"

namespace kit {

bool RunAutomaticImport(ImportHost& host) {
  switch (CheckCustomerSettings(host)) {
    case CustomerSettingsProblem::kNotFilledIn:
      host.ShowMessage(
          "[Waar], [Wanneer] of [Termijn] in Klanten niet ingevuld\n\r"
          "Invullen en herbeginnen");
      return false;
    case CustomerSettingsProblem::kTermNotWhole:
      host.ShowMessage(kTermNotWholeMessage);
      return false;
    case CustomerSettingsProblem::kNone:
      break;
  }
  for (const RecordKindInfo& kind : kRecordKinds) {
    if (!RunOperation(host, kind.import)) return false;
  }
  return true;
}

void EmptyTable(ImportHost& host, RecordKind kind) {
  RunOperation(host, [kind](ImportHost& h) { h.TableOf(kind).Empty(); });
  host.RefreshButtons(kind);
}

}  // namespace kit
