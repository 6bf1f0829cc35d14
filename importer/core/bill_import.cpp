// The settlement import (WinAfrek.dta into Bills). Dates that cannot be read
// are replaced by 1 January 1950, with a report line for each replacement.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "importer/core/dates.h"
#include "importer/core/imports.h"
#include "importer/core/patterns.h"
#include "importer/core/report_lines.h"
#include "importer/core/transfer_input.h"
#include "importer/core/travin_texts.h"
#include "importer/core/values.h"
#include "transfer/win_afrek.h"

namespace kit {

namespace {

// REQUIRES number > 0. The date of a DDMMYY number, or nothing when it cannot
// be read. Every number above 0 is read, as in the strict variant.
std::optional<Date> DateFromNumber(std::int32_t number) {
  return ReadDdmmyyNumber(number, PatternVariant::kStrict).date;
}

// The date at digit position first (0 for From, 6 for Until) of the period's
// digits, or nothing when it cannot be read (digits cut short included).
std::optional<Date> DateFromPeriodDigits(std::string_view digits, std::size_t first) {
  return ReadDdmmyyText(first < digits.size() ? digits.substr(first) : "");
}

}  // namespace

void ImportBills(const ImportHost& host) {
  AddSectionHead(host.report, kBillsTitle);

  TransferFile file;
  if (!file.Open(host, winafrek::kFileName, winafrek::kRecordSize)) return;

  Table& bills = host.tables.TableOf(RecordKind::kBills);
  host.progress.SetMaximum(file.ProgressMaximum());
  host.progress.SetPosition(0);

  // The row's IdNo and the line number in the replacement lines.
  std::int64_t line = 0;
  auto set_date = [&](Field field, std::optional<Date> date, const FindingKind& replaced) {
    if (!date) {
      date = kSubstituteDate;
      host.report.AddFinding(Finding(replaced, line));
    }
    bills.SetField(field, *date);
  };

  const Field id_no = bills.FieldOf("IdNo"), cus_no = bills.FieldOf("CusNo"),
              bill_date = bills.FieldOf("Date"), total = bills.FieldOf("Total"),
              paid = bills.FieldOf("Paid"), on = bills.FieldOf("On"),
              bill_no = bills.FieldOf("BillNo"), invoice_no = bills.FieldOf("InvoiceNo"),
              from = bills.FieldOf("From"), until = bills.FieldOf("Until");
  while (file.HasRecord()) {
    const winafrek::Record r = winafrek::Decode(file.ReadNext());
    if (r.cus_no <= 0) continue;  // no customer: dropped without a trace

    host.progress.Step();
    bills.Append();
    ++line;
    bills.SetField(id_no, line);
    bills.SetField(cus_no, std::int64_t{r.cus_no});
    if (r.date > 0) set_date(bill_date, DateFromNumber(r.date), findings::kDateReplaced);
    bills.SetField(total, std::int64_t{r.total});
    bills.SetField(paid, std::int64_t{r.paid});
    if (r.on > 0) set_date(on, DateFromNumber(r.on), findings::kOnReplaced);
    bills.SetField(bill_no, std::int64_t{r.bill_no});
    bills.SetField(invoice_no, std::int64_t{r.invoice_no});
    const std::string digits = KeepChars(r.period, DigitChars);
    set_date(from, DateFromPeriodDigits(digits, 0), findings::kFromReplaced);
    set_date(until, DateFromPeriodDigits(digits, 6), findings::kUntilReplaced);
  }
  bills.Post();
  file.Close();

  AddCountLine(host.report, bills.RowCount(), kBillsTitle);
  host.progress.SetPosition(0);
}

}  // namespace kit
