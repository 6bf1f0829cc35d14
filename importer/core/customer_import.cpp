// The customer import (WinKlant.dta into Customers) and the customer check,
// which clears bank numbers that fail the modulo-97 test.
#include <cstdint>
#include <string>
#include <string_view>

#include "bank_number.h"
#include "customer_settings.h"
#include "imports.h"
#include "progress_range.h"
#include "report_lines.h"
#include "text_order.h"
#include "transfer_input.h"
#include "values.h"
#include "win_klant.h"

namespace kit {

namespace {

constexpr std::string_view kSettingsMissingMessage = "[Waar], [Wanneer] of [Termijn] niet ingevuld";

// Kolvander counts days from 31 December 1900, Mardo from 30 December 1899.
constexpr std::int64_t kKolvanderDayOffset = 366;
// A last billed day of 30 December 1999 is taken as the end of that year.
constexpr std::int64_t k30Dec1999 = 36524;
constexpr std::int64_t k31Dec1999 = 36525;

// A record is imported only when name and street, cut to 60 characters,
// sort after 60 blanks (unsigned bytes; a shorter text that is the start of
// the other sorts first). So blanks only, or a first non-blank character
// below the blank, skip the record.
bool HoldsACustomer(const winklant::Record& r) {
  constexpr std::size_t kWidth = 60;
  const std::string formed = r.name + r.street;
  return SortsAfterBlanks(std::string_view(formed).substr(0, kWidth), kWidth);
}

FieldValue Trimmed(std::string_view text) { return TrimControlAndBlanks(text); }

}  // namespace

void ImportCustomers(ImportHost& host) {
  // Tested before the file is opened, so a bad term leaves no half-filled row.
  switch (CheckCustomerSettings(host)) {
    case CustomerSettingsProblem::kNotFilledIn:
      host.ShowMessage(kSettingsMissingMessage);
      return;
    case CustomerSettingsProblem::kTermNotWhole:
      host.ShowMessage(kTermNotWholeMessage);
      return;
    case CustomerSettingsProblem::kNone:
      break;
  }
  const std::int32_t term = *TermFromText(host.TermText());

  TransferFile file;
  if (!file.Open(host, winklant::kFileName, winklant::kRecordSize)) return;

  Table& customers = host.TableOf(RecordKind::kCustomers);
  {
    DisplaySuspension suspension(customers);
    // An empty file sets the minimum above the maximum; the bar accepts it.
    host.SetProgressMaximum(file.ProgressMaximum());
    host.SetProgressMinimum(1);
    host.SetProgressPosition(0);

    // The settings cannot change while the import runs.
    const std::int64_t where_no = host.WhereNo();
    const std::int64_t when_no = host.WhenNo();

    while (file.HasRecord()) {
      const std::int64_t id_no = file.Position();
      const winklant::Record r = winklant::Decode(file.ReadNext());
      host.StepProgress();
      if (!HoldsACustomer(r)) continue;

      customers.Append();
      customers.SetField("IdNo", id_no);
      customers.SetField("Name", Trimmed(r.name));
      customers.SetField("Street", Trimmed(r.street));
      customers.SetField("Town", Trimmed(r.town));
      customers.SetField("Where", Null{});
      customers.SetField("WhereNo", where_no);
      customers.SetField("When", Null{});
      customers.SetField("WhenNo", when_no);
      customers.SetField("Phone", Trimmed(r.phone));
      customers.SetField("BankNo", Trimmed(r.bank_no));
      customers.SetField("Title", Trimmed(r.title));
      customers.SetField("Term", std::int64_t{term});
      customers.SetField("Note", Trimmed(r.note));
      // One character, untrimmed; a zero byte is a character too.
      customers.SetField("Language", std::string(1, static_cast<char>(r.language)));
      customers.SetField("Remark", Trimmed(r.remark));
      customers.SetField("Extra", Null{});
      customers.SetField("BilledTo", std::int64_t{r.billed_to} + kKolvanderDayOffset);
      if (ValueToInt(customers.GetField("BilledTo")) == k30Dec1999)
        customers.SetField("BilledTo", k31Dec1999);
    }
    customers.Post();
    file.Close();

    AddCountLine(host, customers.RowCount(), kCustomersTitle);
  }
  host.RefreshButtons(RecordKind::kCustomers);
  CheckCustomers(host);
}

void CheckCustomers(ImportHost& host) {
  AddCheckHead(host, kCustomersTitle);

  Table& customers = host.TableOf(RecordKind::kCustomers);
  DisplaySuspension suspension(customers);
  bool found = false;
  host.SetProgressPosition(0);
  const std::int64_t rows = customers.RowCount();
  host.SetProgressMaximum(ProgressMaximumFor(rows));

  // The body runs once on an empty table too (no current row: BankNo is Null).
  customers.First();
  do {
    const FieldValue bank_no = customers.GetField("BankNo");
    if (TestBankNumber(bank_no) == BankNumberOutcome::kInvalid) {
      host.AddReportLine(FindingLine(customers.GetField("IdNo"),
                                     " BankNummer Fout " + ValueToText(bank_no) + " en gewist"));
      customers.Edit();
      customers.SetField("BankNo", Null{});
      found = true;
    }
    host.StepProgress();
    customers.Next();  // stores the edited row
  } while (!customers.Eof());

  if (!found) host.AddReportLine("Geen fouten ontdekt");
  host.SetProgressPosition(0);
}

}  // namespace kit
