// The customer import (WinKlant.dta into Customers) and the customer check,
// which clears bank numbers that fail the modulo-97 test.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "importer/core/bank_number.h"
#include "importer/core/customer_settings.h"
#include "importer/core/import_findings.h"
#include "importer/core/imports.h"
#include "importer/core/progress_range.h"
#include "importer/core/report_lines.h"
#include "importer/core/row_check.h"
#include "importer/core/transfer_input.h"
#include "importer/core/travin_texts.h"
#include "importer/core/values.h"
#include "transfer/text_order.h"
#include "transfer/win_klant.h"

namespace kit {

namespace {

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

// What the check finds in the current row: a bank number that fails the
// test is reported and cleared.
RowFinding CheckCustomer(Table& customers, Field id_no, Field bank_no) {
  const FieldValue& number = customers.GetField(bank_no);
  if (TestBankNumber(number) != BankNumberOutcome::kInvalid) return {};
  return {Finding{findings::kBankNumberWrong, ValueToInt(customers.GetField(id_no)),
                  ValueToText(number)},
          {{bank_no, Null{}}}};
}

// The check after an import, or of the table as it stands (no findings).
void CheckCustomerRows(const CheckHost& host, ImportFindings* found_on_import) {
  AddCheckHead(host.report, kCustomersTitle);

  Table& customers = host.tables.TableOf(RecordKind::kCustomers);
  host.progress.SetPosition(0);
  const std::int64_t rows = customers.RowCount();
  host.progress.SetMaximum(ProgressMaximumFor(rows));

  const Field id_no = customers.FieldOf("IdNo"), bank_no = customers.FieldOf("BankNo");
  RowCheck check(customers, {id_no, bank_no}, found_on_import);
  const bool found = check.Run(host.report, host.progress, LineAt::kBeforeStep,
                               [&](Table& table) { return CheckCustomer(table, id_no, bank_no); });

  if (!found) host.report.AddLine(Cp850Text(texts::kNoErrorsFound));
  host.progress.SetPosition(0);
}

}  // namespace

void ImportCustomers(const ImportHost& host) {
  // Tested before the file is opened, so a bad term leaves no half-filled row.
  switch (CheckCustomerSettings(host.settings)) {
    case CustomerSettingsProblem::kNotFilledIn:
      host.messages.Show(Cp850Text(texts::kSettingsNotFilledInLine));
      return;
    case CustomerSettingsProblem::kTermNotWhole:
      host.messages.Show(Cp850Text(texts::kTermNotWhole));
      return;
    case CustomerSettingsProblem::kNone:
      break;
  }
  const std::int32_t term = *TermFromText(host.settings.term_text.bytes());

  TransferFile file;
  if (!file.Open(host, winklant::kFileName, winklant::kRecordSize)) return;

  Table& customers = host.tables.TableOf(RecordKind::kCustomers);
  ImportFindings findings(customers);
  {
    // An empty file sets the minimum above the maximum; the bar accepts it.
    host.progress.SetMaximum(file.ProgressMaximum());
    host.progress.SetMinimum(1);
    host.progress.SetPosition(0);

    // The settings cannot change while the import runs.
    const std::int64_t where_no = host.settings.where_no;
    const std::int64_t when_no = host.settings.when_no;

    const Field id_no_field = customers.FieldOf("IdNo"), name = customers.FieldOf("Name"),
                street = customers.FieldOf("Street"), town = customers.FieldOf("Town"),
                where = customers.FieldOf("Where"), where_no_field = customers.FieldOf("WhereNo"),
                when = customers.FieldOf("When"), when_no_field = customers.FieldOf("WhenNo"),
                phone = customers.FieldOf("Phone"), bank_no = customers.FieldOf("BankNo"),
                title = customers.FieldOf("Title"), term_field = customers.FieldOf("Term"),
                note = customers.FieldOf("Note"), language = customers.FieldOf("Language"),
                remark = customers.FieldOf("Remark"), extra = customers.FieldOf("Extra"),
                billed_to = customers.FieldOf("BilledTo");

    while (file.HasRecord()) {
      const std::int64_t id_no = file.Position();
      const winklant::Record r = winklant::Decode(file.ReadNext());
      host.progress.Step();
      if (!HoldsACustomer(r)) continue;

      findings.Append();
      customers.SetField(id_no_field, id_no);
      customers.SetText(name, TrimmedOfControlAndBlanks(r.name));
      customers.SetText(street, TrimmedOfControlAndBlanks(r.street));
      customers.SetText(town, TrimmedOfControlAndBlanks(r.town));
      customers.SetField(where, Null{});
      customers.SetField(where_no_field, where_no);
      customers.SetField(when, Null{});
      customers.SetField(when_no_field, when_no);
      customers.SetText(phone, TrimmedOfControlAndBlanks(r.phone));
      customers.SetText(bank_no, TrimmedOfControlAndBlanks(r.bank_no));
      customers.SetText(title, TrimmedOfControlAndBlanks(r.title));
      customers.SetField(term_field, std::int64_t{term});
      customers.SetText(note, TrimmedOfControlAndBlanks(r.note));
      // One character, untrimmed; a zero byte is a character too.
      const char language_char = static_cast<char>(r.language);
      customers.SetText(language, std::string_view(&language_char, 1));
      customers.SetText(remark, TrimmedOfControlAndBlanks(r.remark));
      customers.SetField(extra, Null{});
      customers.SetField(billed_to, std::int64_t{r.billed_to} + kKolvanderDayOffset);
      if (ValueToInt(customers.GetField(billed_to)) == k30Dec1999)
        customers.SetField(billed_to, k31Dec1999);
      findings.Found(CheckCustomer(customers, id_no_field, bank_no));
    }
    findings.Post();
    file.Close();

    AddCountLine(host.report, customers.RowCount(), kCustomersTitle);
  }
  CheckCustomerRows(host, &findings);
}

void CheckCustomers(const CheckHost& host) { CheckCustomerRows(host, nullptr); }

}  // namespace kit
