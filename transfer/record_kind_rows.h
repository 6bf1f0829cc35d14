// What each kind of record is, one row per kind, as plain data that every
// layer reads: plinda (its pass), travin's core and window (its table, tab
// and report), and mardo-migrate (its summary and the JSON summary's lists).
// What runs for a kind (its pass's conversion, its import and check) and
// its record layouts are code, registered once beside this row: the pass in
// prep/passes.cpp, the import and check in importer/core/record_kinds.h,
// the tab's controls in importer/app/window_layout.cpp. Adding a kind is the
// recipe in CONTRIBUTING.md.
//
// The texts are the shop's own, byte for byte (misspellings included).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "transfer/win_abon.h"
#include "transfer/win_afrek.h"
#include "transfer/win_artik.h"
#include "transfer/win_klant.h"
#include "transfer/win_ronde.h"

namespace kit {

// In the order of the automatic import and of the window's tabs: the order
// of kKindRows.
enum class RecordKind { kCustomers, kParts, kSubscriptions, kBills, kRounds };

// Where the records of a file go, by a rule of the pass or of the import
// that reads them: each record gives one or none, and the words say why a
// record gives none; or a record gives any number, and the words say how
// many.
struct SkipRule {
  bool one_or_none;
  std::string_view words;
};

// plinda's pass that writes the kind's transfer file.
struct PassRow {
  int order;                // its place in plinda's run, from 0
  const char* legacy_file;  // in the Kolvander folder, with its leading backslash
  // Its title line, its source line and its progress text.
  const char* title;
  const char* source;
  const char* progress;
  SkipRule skips;
};

struct KindRow {
  RecordKind kind;
  std::string_view tab_caption;   // the window's tab
  std::string_view table_name;    // its table in Mardo's database
  std::string_view report_title;  // its section heads and count line in the report
  // In the Kolvander folder, with its leading backslash (a literal: its
  // data() ends in a zero byte).
  std::string_view transfer_file;
  std::size_t record_size;  // of a transfer record
  // The column head of the check's section in the report and the length of
  // the rule of dashes under it; empty: the kind has no check.
  std::string_view check_column_head;
  std::size_t check_rule_length;
  // The line before the count line ("312 Klanten geimporteerd").
  std::string_view count_lead_line;
  SkipRule import_skips;  // the import's, told by mardo-migrate's summary
  PassRow pass;
};

inline constexpr std::array kKindRows = {
    KindRow{RecordKind::kCustomers,
            "Klanten",
            "Customers",
            "Klanten",
            winklant::kFileName,
            winklant::kRecordSize,
            "IdNr Fout",
            31,
            "",
            {true, "name and street blank"},
            {0,
             "\\Klan.dta",
             "Klanten omvormen naar WinKlant.pas",  // ".pas" on purpose
             "Klan.dta > Winklant.dta",             // "Winklant" lower-case k
             "Klanten worden aangepast:",
             {true, ""}}},
    KindRow{RecordKind::kParts,
            "Artikels",
            "Parts",
            "Artikels",
            winartik::kFileName,
            winartik::kRecordSize,
            "IdNr Fout",
            31,
            "",
            {true, "name blank"},
            {2,
             "\\Arti.dta",
             "Artikels omvormen naar WinArtik",
             "Arti.dta > WinArtik.dta",
             "Artikels worden aangepast:",
             {true, ""}}},
    // Klan.dta again, from its first record.
    KindRow{RecordKind::kSubscriptions,
            "Abonnementen",
            "Subscriptions",
            "Abonnementen",
            winabon::kFileName,
            winabon::kRecordSize,
            "IdNo   Fout",
            49,
            "",
            {false, "one row per subscription of a customer"},
            {1,
             "\\Klan.dta",
             "Abonnement uit Klanten omvormen naar WinAbon",
             "Klan.dta > WinAbon.dta",
             "Abonementen worden aangepast:",  // "Abonementen" on purpose
             {true, "name blank"}}},
    KindRow{RecordKind::kBills,
            "Afrekeningen",
            "Bills",
            "Afrekeningen",
            winafrek::kFileName,
            winafrek::kRecordSize,
            "",
            0,
            "",
            {true, "no customer number"},
            {3,
             "\\Afre99.dta",
             "Afrekeningen omvormen naam WinAfrek",  // "naam" (for "naar")
             "Afre99.dta > WinAfrek.dta",
             "Afrekeningen worden aangepast:",
             {true, "record zero, and settlements whose total is 0"}}},
    // The round import opens its count line with a line of one blank.
    KindRow{RecordKind::kRounds,
            "Ronden",
            "Rounds",
            "Ronden",
            winronde::kFileName,
            winronde::kRecordSize,
            "",
            0,
            " ",
            {true, "no customer number, or no round of Kolvander's"},
            {4,
             "\\Rond.dta",
             "Ronden omvormen naam WinRonde",  // "naam" (for "naar")
             "Rond.dta > WinRonde.dta",
             "Ronden worden aangepast:",
             {false,
              "one per member of a round; none for record zero and a round whose name is"
              " blank"}}},
};

inline constexpr std::size_t kKindCount = kKindRows.size();

constexpr std::size_t IndexOf(RecordKind kind) { return static_cast<std::size_t>(kind); }

constexpr const KindRow& RowOf(RecordKind kind) { return kKindRows[IndexOf(kind)]; }

// The legacy file the kind's pass reads, with its leading backslash.
constexpr const char* LegacyFileOf(RecordKind kind) { return RowOf(kind).pass.legacy_file; }

// The rows in the order of plinda's passes.
inline constexpr std::array<const KindRow*, kKindCount> kRowsInPassOrder = [] {
  std::array<const KindRow*, kKindCount> rows{};
  for (const KindRow& row : kKindRows) rows[static_cast<std::size_t>(row.pass.order)] = &row;
  return rows;
}();

// Each row sits at the index of its kind, so that RowOf needs no search,
// and each pass has a place of its own.
static_assert([] {
  std::array<bool, kKindCount> placed{};
  for (std::size_t i = 0; i < kKindCount; ++i) {
    if (IndexOf(kKindRows[i].kind) != i) return false;
    const int order = kKindRows[i].pass.order;
    if (order < 0 || static_cast<std::size_t>(order) >= kKindCount || placed[order]) return false;
    placed[static_cast<std::size_t>(order)] = true;
  }
  return true;
}());

}  // namespace kit
