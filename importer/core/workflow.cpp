/*
 * Runs each import, and the emptying of a table, through RunOperation as its own unit of work. The
 * automatic import tests the settings first, then takes the kinds in the order of kRecordKinds
 * until one returns false.
 */
#include "importer/core/workflow.h"

#include "importer/core/customer_settings.h"
#include "importer/core/imports.h"
#include "importer/core/operation.h"
#include "importer/core/travin_texts.h"

namespace kit {

bool RunImport(const ImportHost& host, const RecordKindInfo& kind) {
  return RunOperation(host.tables, host.messages, [&] { kind.import(host); });
}

bool RunAutomaticImport(const ImportSettings& settings, MessageBoxes& messages,
                        const std::function<bool(const RecordKindInfo& kind)>& run_import) {
  // Tested before the loop, so a wrong setting stops the run with no table touched.
  switch (CheckCustomerSettings(settings)) {
    case CustomerSettingsProblem::kNotFilledIn:
      messages.Show(Cp850Text(std::string(texts::kSettingsNotFilledIn) + "\n\r" +
                              std::string(texts::kFillInAndStartAgain)));
      return false;
    case CustomerSettingsProblem::kTermNotWhole:
      messages.Show(Cp850Text(texts::kTermNotWhole));
      return false;
    case CustomerSettingsProblem::kNone:
      break;
  }
  // If the third import returns false, the fourth and fifth never start, and nothing here undoes
  // the first two.
  for (const RecordKindInfo& kind : kRecordKinds) {
    if (!run_import(kind)) return false;
  }
  return true;
}

bool RunAutomaticImport(const ImportHost& host) {
  return RunAutomaticImport(host.settings, host.messages,
                            [&host](const RecordKindInfo& kind) { return RunImport(host, kind); });
}

void EmptyTable(ImportTables& tables, MessageBoxes& messages, RecordKind kind) {
  // RunOperation's result is dropped, so the caller is not told whether the table was emptied.
  RunOperation(tables, messages, [&tables, kind] { tables.TableOf(kind).Empty(); });
}

}  // namespace kit
