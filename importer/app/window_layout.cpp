/*
 * Keeps the whole form as compile-time tables linked by reference: column lists feed the grids of
 * the tab table, and the tab table feeds the window record. Because that record spans the tab
 * table instead of copying it, TabOf and TheWindow().kind_tabs reach the same objects, which lets
 * ActionOf recognise a clicked button by its address.
 */
#include "importer/app/window_layout.h"

#include "importer/core/travin_texts.h"

namespace kit::layout {

namespace {

// A Grid keeps only a span over its list, so these arrays need the static storage they have at
// namespace scope.
constexpr const char* kCustomerColumns[] = {
    "IdNo",   "Name",  "Street", "Town",  "WhereNo", "WhenNo",   "BilledTo", "Phone",
    "BankNo", "Title", "Term",   "VatNo", "Note",    "Language", "Remark",   "Extra"};
constexpr const char* kPartColumns[] = {"IdNo",     "Name",       "Price", "NewPrice",
                                        "From",     "Week",       "Month", "NotFrom",
                                        "NotUntil", "OnHolidays", "Vat"};
constexpr const char* kPartMoneyColumns[] = {"Price", "NewPrice"};
constexpr const char* kSubscriptionColumns[] = {"IdNo",    "CusNo",     "ParNo",   "Week",
                                                "Month",   "Hol1Begin", "Hol1End", "Hol2Begin",
                                                "Hol2End", "Once"};
// Columns absent from kBillWidths get kColumnWidth: seven at 100 plus 67 + 59 + 56 + 23 make 905
// pixels, wider than the window's 726.
constexpr const char* kBillColumns[] = {"IdNo",  "BillNo", "CusNo", "From", "Until",    "Date",
                                        "Total", "Paid",   "On",    "Vat",  "InvoiceNo"};
// Narrow columns (Vat, 23) are narrower than a grid's usual minimum.
constexpr ColumnWidth kBillWidths[] = {{"From", 67}, {"Date", 59}, {"On", 56}, {"Vat", 23}};
constexpr const char* kRoundColumns[] = {"IdNo", "CusNo", "RoundNo"};

// The {} in the bills and rounds rows leaves check with a null name and caption. AddKindTab and
// RefreshButtons go by the kind's check in kRecordKinds, not by this entry, so the two tables must
// agree.
constexpr KindTab kKindTabs[] = {
    {RecordKind::kCustomers,
     {"TasCus", {"Panel6", 40}},
     {"ButOmvC", "Importeren en Testen", {237, 13, 118, 25}},
     {"ButEmpC", "Ledigen", {366, 13, 51, 25}},
     {"ButTesC", "Test en rappoteer", {430, 13, 97, 25}},  // "rappoteer" on purpose
     {"GrdCus", "DasCus", kCustomerColumns, {}, {}}},
    {RecordKind::kParts,
     {"TasPar", {"Panel1", 41}},
     {"ButOmvP", "Importeren en testen", {13, 8, 109, 25}},
     {"ButEmpP", "Ledigen", {131, 8, 51, 25}},
     {"ButTesP", "Test en rapporteer", {189, 9, 95, 23}},
     {"GrdPar", "DasPar", kPartColumns, {}, kPartMoneyColumns}},
    {RecordKind::kSubscriptions,
     {"TasSub", {"Panel3", 41}},
     {"ButOmvS", "Importeren en testen", {8, 8, 105, 25}},
     {"ButEmpS", "Ledigen", {123, 9, 61, 25}},
     {"ButTesS", "Test en rapporteer", {195, 9, 101, 25}},
     {"GrdSub", "DasSub", kSubscriptionColumns, {}, {}}},
    {RecordKind::kBills,
     {"TasBil", {"Panel2", 41}},
     {"ButOmvB", "Importeren", {12, 8, 68, 25}},
     {"ButEmpB", "Ledigen", {104, 8, 49, 25}},
     {},
     {"GrdAfr", "DasBil", kBillColumns, kBillWidths, {}}},
    {RecordKind::kRounds,
     {"TasRou", {"Panel4", 41}},
     {"ButOmvR", "Importeren", {13, 8, 68, 25}},
     {"ButEmpR", "Ledigen", {99, 8, 53, 25}},
     {},
     {"GrdRon", "DasRou", kRoundColumns, {}, {}}},
};

// Each tab sits at the index of its kind.
static_assert(std::size(kKindTabs) == kRecordKinds.size());
// TabOf indexes without searching, so swapped rows would give one kind another's buttons; here
// they stop the build.
static_assert([] {
  for (std::size_t i = 0; i < kRecordKinds.size(); ++i)
    if (kKindTabs[i].kind != kRecordKinds[i].kind) return false;
  return true;
}());

// Filled by position in the order of Window's fields: swapping 726 and 516 would still compile,
// but exchange width and height.
constexpr Window kWindow = {
    "ForOmv",
    "Kolvander/Mardo",
    726,
    516,
    5,
    5,
    {"MS Sans Serif", 8},
    {"Arial", 8},
    {"Panel7", 41},
    {"EdiPre", {"LabPre", "Map van Kolvander?", 4, 3}, "C:\\Zarp\\", {4, 16, 167, 21}},
    "PacOmv",
    kKindTabs,
    {{"TasAut", {"Panel8", 53}}, "Automatic", {"ButPri", "Afdrukken", {312, 8, 75, 25}}, "RicAut"},
    {"ButAut", "Alle bestanden importeren", {12, 8, 139, 25}},
    {{"Help", {"", 50}}, "Help", {"ButPriH", "Afdrukken", {272, 16, 75, 25}}, "RicHel"},
    {"CobWer", {"LanWer", "Waar", 11, 4}, texts::kWhereItems, {9, 16, 78, 21}},
    {"CobWen", {"LabWen", "Wanneer", 103, 4}, texts::kWhenItems, {100, 16, 82, 21}},
    {"EdiTer", {"LabTer", "Termijn", 192, 0}, "14", {191, 15, 40, 21}},
    "PbaAlg",
    "Voortgang",
    13,
};

}  // namespace

const Window& TheWindow() { return kWindow; }

const KindTab& TabOf(RecordKind kind) { return kKindTabs[IndexOf(kind)]; }

}  // namespace kit::layout
