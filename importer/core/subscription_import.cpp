// The subscription import (WinAbon.dta into Subscriptions) and the
// subscription check.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "importer/core/dates.h"
#include "importer/core/import_findings.h"
#include "importer/core/imports.h"
#include "importer/core/patterns.h"
#include "importer/core/progress_range.h"
#include "importer/core/report_lines.h"
#include "importer/core/row_check.h"
#include "importer/core/transfer_input.h"
#include "importer/core/travin_texts.h"
#include "importer/core/values.h"
#include "transfer/win_abon.h"

namespace kit {

namespace {

bool IsMonthCharacter(char c) { return c == ' ' || (c >= '0' && c <= '9'); }
bool IsWeekdayDigit(char c) { return c >= '1' && c <= '7'; }

// The fields of a subscription, found once for a whole import or check.
struct SubscriptionFields {
  explicit SubscriptionFields(const Table& subs)
      : id_no(subs.FieldOf("IdNo")),
        cus_no(subs.FieldOf("CusNo")),
        par_no(subs.FieldOf("ParNo")),
        hol1_begin(subs.FieldOf("Hol1Begin")),
        hol1_end(subs.FieldOf("Hol1End")),
        hol2_begin(subs.FieldOf("Hol2Begin")),
        hol2_end(subs.FieldOf("Hol2End")),
        once(subs.FieldOf("Once")),
        month(subs.FieldOf("Month")),
        week(subs.FieldOf("Week")) {}
  Field id_no, cus_no, par_no, hol1_begin, hol1_end, hol2_begin, hol2_end, once, month, week;
};

// Fills the row just appended from one slot. An unreadable first holiday
// begin is replaced and reported; any other unreadable date throws
// DateConversionError out of here and stops the import at this slot.
void FillSubscriptionRow(ReportSink& report, Table& subs, const SubscriptionFields& field,
                         std::int64_t id_no, std::int32_t cus_no, const winabon::Slot& slot) {
  subs.SetField(field.id_no, id_no);
  subs.SetField(field.cus_no, std::int64_t{cus_no});
  subs.SetField(field.par_no, std::int64_t{slot.par_no});

  constexpr PatternVariant kVariant = PatternVariant::kLenient;
  if (DdmmyyReading hol1_begin = ReadDdmmyyNumber(slot.hol1_begin, kVariant); hol1_begin.has_text) {
    std::optional<Date> date = hol1_begin.date;
    if (!date) {
      report.AddFinding(Finding(findings::kHoliday1BeginReplaced, id_no));
      date = kSubstituteDate;
    }
    subs.SetField(field.hol1_begin, *date);
  }
  SetDdmmyyDateIfAny(subs, field.hol1_end, slot.hol1_end, kVariant);
  SetDdmmyyDateIfAny(subs, field.hol2_begin, slot.hol2_begin, kVariant);
  SetDdmmyyDateIfAny(subs, field.hol2_end, slot.hol2_end, kVariant);
  SetDdmmyyDateIfAny(subs, field.once, slot.once, kVariant);

  PatternTranslation pattern = TranslatePattern(slot.pattern, kVariant, id_no);
  if (pattern.month) subs.SetText(field.month, *pattern.month);
  if (pattern.week) subs.SetText(field.week, *pattern.week);
  if (pattern.translation) report.AddFinding(*pattern.translation);
}

// What the check finds in the current row of subs. Every repair of a row is
// made; the line names the last one found.
RowFinding CheckSubscription(Table& subs, const SubscriptionFields& field) {
  const FindingKind* finding = nullptr;
  FieldChanges repairs;
  auto repair = [&](const FindingKind& kind, Field repaired, FieldValue value) {
    finding = &kind;
    repairs.emplace_back(repaired, std::move(value));
  };

  // Read once: the tests of Month and Week look at the texts as they were.
  const std::string week = ValueToText(subs.GetField(field.week));
  const std::string month = ValueToText(subs.GetField(field.month));
  // Whether each holds a value after the repairs so far.
  bool week_left = !week.empty(), month_left = !month.empty();

  if (!month.empty()) {
    if (!std::all_of(month.begin(), month.end(), IsMonthCharacter)) {
      repair(findings::kMonthBadCharacter, field.month, Null{});
      month_left = false;
    }
    if (!week.empty()) {
      // The date must read back exactly as Mardo writes it.
      std::optional<Date> date = ParseDateText(week);
      if (!date || FormatDate(*date) != week) {
        repair(findings::kWeekBadDate, field.week, Null{});
        week_left = false;
      }
    }
  } else if (!week.empty() && !std::all_of(week.begin(), week.end(), IsWeekdayDigit)) {
    repair(findings::kWeekBadCharacter, field.week, std::string("1"));
  }
  // Also when the repairs above emptied both: every row keeps its days.
  if (!week_left && !month_left)
    repair(findings::kSubscriptionWeekAndMonthEmpty, field.week, std::string("1"));

  // An empty date ranks below every date: a period without an end goes.
  if (CompareValues(subs.GetField(field.hol1_begin), subs.GetField(field.hol1_end)) ==
      std::partial_ordering::greater) {
    repair(findings::kHoliday1Reversed, field.hol1_begin, Null{});
    repairs.emplace_back(field.hol1_end, Null{});
  }
  if (CompareValues(subs.GetField(field.hol2_begin), subs.GetField(field.hol2_end)) ==
      std::partial_ordering::greater) {
    repair(findings::kHoliday2Reversed, field.hol2_begin, Null{});
    repairs.emplace_back(field.hol2_end, Null{});
  }

  if (!finding) return {};
  return {Finding{*finding, ValueToInt(subs.GetField(field.id_no))}, std::move(repairs)};
}

// The check of the row just filled, as the import stores it.
void CheckSubscriptionAsStored(Table& subs, const SubscriptionFields& field,
                               ImportFindings& findings) {
  for (Field date : {field.hol1_begin, field.hol1_end, field.hol2_begin, field.hol2_end}) {
    if (!ImportFindings::ReadsBackAs(subs.GetField(date))) {
      findings.GiveUp();
      return;
    }
  }
  findings.Found(CheckSubscription(subs, field));
}

// Every used slot of every record with a customer becomes a row, numbered
// from 1 in this run.
void ImportSubscriptionRecords(const ImportHost& host, TransferFile& file, Table& subs,
                               ImportFindings& findings) {
  const SubscriptionFields fields(subs);
  std::int64_t running_number = 0;
  while (file.HasRecord()) {
    const Bytes record = file.ReadNext();
    host.progress.Step();
    const std::int32_t cus_no = GetI32(record, winabon::kCusNo);
    if (cus_no <= 0) continue;
    // Most of a record's slots are empty: only the used ones are decoded.
    for (int k = 0; k < winabon::kSlots; ++k) {
      if (winabon::SlotParNo(record, k) <= 0) continue;
      findings.Append();
      ++running_number;
      FillSubscriptionRow(host.report, subs, fields, running_number, cus_no,
                          winabon::DecodeSlot(record, k));
      CheckSubscriptionAsStored(subs, fields, findings);
    }
  }
  findings.Post();
}

// The check after an import, or of the table as it stands (no findings).
void CheckSubscriptionRows(const CheckHost& host, ImportFindings* found_on_import) {
  AddCheckHead(host.report, kSubscriptionsTitle);
  Table& subs = host.tables.TableOf(RecordKind::kSubscriptions);
  std::int64_t rows = subs.RowCount();
  if (rows == 0) return;

  const SubscriptionFields field(subs);
  RowCheck check(subs,
                 {field.id_no, field.week, field.month, field.hol1_begin, field.hol1_end,
                  field.hol2_begin, field.hol2_end},
                 found_on_import);
  host.progress.SetPosition(1);
  host.progress.SetMaximum(ProgressMaximumFor(rows));

  check.Run(host.report, host.progress, LineAt::kAfterStep,
            [&field](Table& table) { return CheckSubscription(table, field); });

  host.progress.SetPosition(0);
}

}  // namespace

void ImportSubscriptions(const ImportHost& host) {
  AddCheckHead(host.report, kSubscriptionsTitle);
  Table& subs = host.tables.TableOf(RecordKind::kSubscriptions);

  TransferFile file;
  // A missing file still gets its count line, directly after the head.
  if (file.Open(host, winabon::kFileName, winabon::kRecordSize)) {
    host.progress.SetMaximum(file.ProgressMaximum());
    host.progress.SetMinimum(1);
    ImportFindings findings(subs);
    ImportSubscriptionRecords(host, file, subs, findings);
    file.Close();
    CheckSubscriptionRows(host, &findings);
  }
  AddCountLine(host.report, subs.RowCount(), kSubscriptionsTitle);
}

void CheckSubscriptions(const CheckHost& host) { CheckSubscriptionRows(host, nullptr); }

}  // namespace kit
