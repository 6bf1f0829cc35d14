#include "workflow.h"

#include "customer_settings.h"
#include "imports.h"
#include "operation.h"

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
  for (auto import : {ImportCustomers, ImportArticles, ImportSubscriptions, ImportSettlements,
                      ImportRounds}) {
    if (!RunOperation(host, import)) return false;
  }
  return true;
}

Table& TableOf(ImportHost& host, ImportTab tab) {
  switch (tab) {
    case ImportTab::kCustomers:
      return host.Customers();
    case ImportTab::kArticles:
      return host.Parts();
    case ImportTab::kSubscriptions:
      return host.Subscriptions();
    case ImportTab::kBills:
      return host.Bills();
    case ImportTab::kRounds:
      break;
  }
  return host.Rounds();
}

std::string_view TableNameOf(ImportTab tab) {
  switch (tab) {
    case ImportTab::kCustomers:
      return "Customers";
    case ImportTab::kArticles:
      return "Parts";
    case ImportTab::kSubscriptions:
      return "Subscriptions";
    case ImportTab::kBills:
      return "Bills";
    case ImportTab::kRounds:
      break;
  }
  return "Rounds";
}

void EmptyTable(ImportHost& host, ImportTab tab) {
  RunOperation(host, [tab](ImportHost& h) { TableOf(h, tab).Empty(); });
  host.RefreshButtons(tab);
}

}  // namespace kit
