// The five kinds of records travin imports, one row each: what the window,
// the automatic import, the report, the tests and the benchmark know of a
// kind is looked up here rather than listed again.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "imports.h"
#include "win_abon.h"
#include "win_afrek.h"
#include "win_artik.h"
#include "win_klant.h"
#include "win_ronde.h"

namespace kit {

// In the order of the automatic import and of the window's tabs.
enum class RecordKind { kCustomers, kParts, kSubscriptions, kBills, kRounds };

struct RecordKindInfo {
  RecordKind kind;
  std::string_view tab_caption;    // the window's tab
  std::string_view table_name;     // its table in Mardo's database
  std::string_view report_title;   // its section heads and count line in the report
  std::string_view transfer_file;  // in the Kolvander folder, with its leading backslash
  std::size_t record_size;         // of a transfer record
  void (*import)(const ImportHost&);
  void (*check)(const CheckHost&);  // nullptr: the kind has no check
  // The column head of the check's section in the report and the length of
  // the rule of dashes under it.
  std::string_view check_column_head;
  std::size_t check_rule_length;
  // The line before the count line ("312 Klanten geimporteerd").
  std::string_view count_lead_line;
};

inline constexpr std::array<RecordKindInfo, 5> kRecordKinds = {{
    {RecordKind::kCustomers, "Klanten", "Customers", "Klanten", winklant::kFileName,
     winklant::kRecordSize, ImportCustomers, CheckCustomers, "IdNr Fout", 31, ""},
    {RecordKind::kParts, "Artikels", "Parts", "Artikels", winartik::kFileName,
     winartik::kRecordSize, ImportParts, CheckParts, "IdNr Fout", 31, ""},
    {RecordKind::kSubscriptions, "Abonnementen", "Subscriptions", "Abonnementen",
     winabon::kFileName, winabon::kRecordSize, ImportSubscriptions, CheckSubscriptions,
     "IdNo   Fout", 49, ""},
    {RecordKind::kBills, "Afrekeningen", "Bills", "Afrekeningen", winafrek::kFileName,
     winafrek::kRecordSize, ImportBills, nullptr, "", 0, ""},
    // The round import opens its count line with a line of one blank.
    {RecordKind::kRounds, "Ronden", "Rounds", "Ronden", winronde::kFileName, winronde::kRecordSize,
     ImportRounds, nullptr, "", 0, " "},
}};

constexpr std::size_t IndexOf(RecordKind kind) { return static_cast<std::size_t>(kind); }

constexpr const RecordKindInfo& InfoOf(RecordKind kind) { return kRecordKinds[IndexOf(kind)]; }

// The kind whose report title is title; nullptr when no kind has it.
constexpr const RecordKindInfo* KindTitled(std::string_view title) {
  for (const RecordKindInfo& kind : kRecordKinds)
    if (kind.report_title == title) return &kind;
  return nullptr;
}

// Each row sits at the index of its kind, so that InfoOf needs no search.
static_assert([] {
  for (std::size_t i = 0; i < kRecordKinds.size(); ++i)
    if (IndexOf(kRecordKinds[i].kind) != i) return false;
  return true;
}());

}  // namespace kit
