#include "workflow.h"

#include <charconv>
#include <string>

#include "imports.h"
#include "operation.h"

namespace kit {

std::optional<std::int32_t> TermFromText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool RunAutomaticImport(ImportHost& host) {
  if (host.WhenText().empty() || host.WhereText().empty() || host.TermText().empty()) {
    host.ShowMessage(
        "[Waar], [Wanneer] of [Termijn] in Klanten niet ingevuld\n\r"
        "Invullen en herbeginnen");
    return false;
  }
  if (!TermFromText(host.TermText())) {
    host.ShowMessage(kTermNotWholeMessage);
    return false;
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
