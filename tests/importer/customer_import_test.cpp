// The customer import (WinKlant.dta into Customers), the customer check and
// the bank number test.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "importer/core/bank_number.h"
#include "importer/core/imports.h"
#include "importer/core/operation.h"
#include "importer/core/values.h"
#include "tests/importer/fake_host.h"
#include "tests/importer/transfer_fixtures.h"
#include "transfer/win_klant.h"

namespace kit {

namespace {

using testing::CheckHead;
using testing::FakeHost;
using testing::Joined;
using testing::ShownPath;
using testing::TempFolder;
using testing::TransferRecords;

const std::vector<std::string> kCheckHead = CheckHead("Klanten", "IdNr Fout", 31);
constexpr const char* kSettingsMissing = "[Waar], [Wanneer] of [Termijn] niet ingevuld";

// What a clean import into an empty table writes: the count, then a check
// that finds nothing.
std::vector<std::string> CleanImportReport(int rows) {
  return Joined({"", std::to_string(rows) + " Klanten geimporteerd"},
                Joined(kCheckHead, {"Geen fouten ontdekt"}));
}

// The bank number is left unset, so the check that follows the import has nothing to report or
// clear.
winklant::Record Customer(std::string name, std::string street = "Kerkstraat 1") {
  winklant::Record r;
  r.name = std::move(name);
  r.street = std::move(street);
  r.town = "Gent";
  r.billed_to = 35000;
  r.language = 'N';
  return r;
}

// The empty name and street alone make the import skip this record; a town or another filled
// member would not save it.
const winklant::Record kBlank{};

class CustomerImport : public testing::ImportTest {
 protected:
  std::vector<FieldValue> Column(std::string_view field) const {
    return host.customers.ColumnValues(field);
  }
};

// The settings are tested before the file is opened, so the valid WinKlant.dta in the folder makes
// no difference. One message covers the three missing settings; a term that is filled in but not a
// whole number has its own.
TEST_F(CustomerImport, MissingOrBadSettingStopsWithItsMessageBeforeAnythingElse) {
  WriteCustomers({Customer("Jan")});
  struct Case {
    int where_no, when_no;
    const char* term;
    const char* message;
  } cases[] = {
      {1, 0, "14", kSettingsMissing},  // "Wanneer" not chosen
      {0, 1, "14", kSettingsMissing},  // "Waar" not chosen
      {1, 1, "", kSettingsMissing},    // "Termijn" empty
      {1, 1, "12a", "[Termijn] is geen geheel getal"},
      {1, 1, "1.5", "[Termijn] is geen geheel getal"},
  };
  for (const auto& c : cases) {
    FakeHost h;
    h.folder = folder.text();
    h.where_no = c.where_no;
    h.when_no = c.when_no;
    h.term = c.term;
    // A refused setting counts as handled, so the result is true; only the message tells that
    // nothing was imported.
    EXPECT_TRUE(RunOperation(h, ImportCustomers)) << c.term;
    EXPECT_EQ(h.messages, std::vector<std::string>{c.message}) << c.term;
    EXPECT_TRUE(h.report.empty());
    EXPECT_EQ(h.customers.RowCount(), 0);
    EXPECT_EQ(h.progress_max, 100);  // the file was not opened
  }
}

TEST_F(CustomerImport, WritesEveryColumnWithTheSettingsAndTextsByteForByte) {
  host.where_no = 2;  // Domiciliering
  host.when_no = 6;   // Einde maand
  // The term is typed text: its blanks are trimmed and it is stored as the integer 30.
  host.term = " 30 ";
  winklant::Record r;
  // Trimming takes blanks and control characters such as 0x1F off both ends, while byte 0xE9, a
  // quote or a semicolon inside the text passes unchanged.
  r.name = "  Caf\xE9 \"De Kroon\"; 5% \x1f";
  r.street = "  Markt 1 ";
  r.town = "\x01Gent\r\n";
  r.phone = "09/123.45.67";
  r.spare1 = "niet overgenomen";
  r.spare2 = "evenmin";
  r.note = "   ";
  r.remark = "100% 'zeker'; \xA0";  // 160 is no blank: it stays
  r.title = "Mevr.";
  r.bank_no = "000-0000001-01";  // fills the room of 14
  r.billed_to = 36000;
  r.language = ' ';  // not trimmed
  // The first customer's name and street are 30 characters each. The odd record comes second, so
  // its values also show that it is read from the right place after a full one.
  WriteCustomers({Customer("Een heel lange naam van dertig", "Een heel lange straat van 30 c"), r});

  ASSERT_TRUE(RunOperation(host, ImportCustomers));
  ASSERT_EQ(host.customers.RowCount(), 2);
  // The second row has IdNo 1 because customers are numbered from 0 by their place in the file.
  // The chosen settings go to WhereNo and WhenNo; Where and When stay Null.
  const std::vector<std::pair<const char*, FieldValue>> expected = {
      {"IdNo", std::int64_t{1}}, {"Name", "Caf\xE9 \"De Kroon\"; 5%"},
      {"Street", "Markt 1"},     {"Town", "Gent"},
      {"Where", Null{}},         {"WhereNo", std::int64_t{2}},
      {"When", Null{}},          {"WhenNo", std::int64_t{6}},
      {"Phone", "09/123.45.67"}, {"BankNo", "000-0000001-01"},
      {"Title", "Mevr."},        {"Term", std::int64_t{30}},
      {"VatNo", Null{}},         {"Note", Null{}},  // trimmed to nothing
      {"Language", " "},         {"Remark", "100% 'zeker'; \xA0"},
      {"Extra", Null{}},         {"BilledTo", Date{36366}},
  };
  for (const auto& [field, value] : expected)
    EXPECT_EQ(host.customers.Value(1, field), value) << field;
  EXPECT_EQ(Column("WhereNo"), (std::vector<FieldValue>(2, std::int64_t{2})));
  EXPECT_EQ(host.report, CleanImportReport(2));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CustomerImport, LanguageIsOneCharacterEvenForAZeroByte) {
  winklant::Record r = Customer("Jan");
  r.language = 0;
  WriteCustomers({r});
  ASSERT_TRUE(RunOperation(host, ImportCustomers));
  // The string is built by length, as the literal "\0" would convert to an empty text. A zero byte
  // is stored as one character, not as Null.
  EXPECT_EQ(host.customers.Value(0, "Language"), FieldValue{std::string(1, '\0')});
}

TEST_F(CustomerImport, BlankRecordsAreSkippedAndLeaveGapsInIdNo) {
  // The places in the file are 0 to 4. Numbers 0 and 3 have neither name nor street and are
  // skipped, which leaves IdNo 1, 2 and 4. A street alone is enough to keep a record, with Name as
  // Null.
  WriteCustomers({kBlank, Customer("Jan"), Customer("", "Kerkstraat 2"), Customer("   ", " "),
                  Customer("Piet")});
  ASSERT_TRUE(RunOperation(host, ImportCustomers));
  EXPECT_EQ(Column("IdNo"),
            (std::vector<FieldValue>{std::int64_t{1}, std::int64_t{2}, std::int64_t{4}}));
  EXPECT_EQ(Column("Name"), (std::vector<FieldValue>{"Jan", Null{}, "Piet"}));
  EXPECT_EQ(host.customers.Value(1, "Street"), FieldValue{"Kerkstraat 2"});
  // Every record steps the bar, skipped or not; the check then steps per row.
  EXPECT_EQ(host.progress_min, 1);
  // The check has replaced the import's range of five records by its own of three rows.
  EXPECT_EQ(host.progress_max, 3);
  EXPECT_EQ(host.progress_steps, 5 + 3);
  EXPECT_EQ(host.progress_position, 0);
}

// A record is imported only if its name and street together sort above 60 blanks. The first byte
// that is not a blank decides: a tab (9) or 0x01 lies below the blank (32) and drops the record
// although text follows, while 0xE9 (233) lies above it. Compared as signed bytes, 0xE9 would be
// negative and the customer would be lost.
TEST_F(CustomerImport, SkipTestComparesNameAndStreetWithSixtyBlanksByUnsignedBytes) {
  const std::string blanks30(30, ' ');
  struct Case {
    std::string name, street;
    bool imported;
  } cases[] = {
      {"", "", false},
      {blanks30, blanks30, false},  // exactly the 60 blanks
      {" ", "x", true},
      {"\x01Jan", "", false},  // first non-blank below the blank
      {"\tJan", "Kerkstraat", false},
      {blanks30, "A", true},
      {"\xE9", "", true},  // above 127 sorts after the blank
      {"", "\x80", true},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    FakeHost h;
    h.folder = dir.text();
    dir.WriteFile("WinKlant.dta", TransferRecords(std::vector{Customer(c.name, c.street)}));
    ASSERT_TRUE(RunOperation(h, ImportCustomers));
    EXPECT_EQ(h.customers.RowCount(), c.imported ? 1 : 0)
        << "'" << c.name << "' '" << c.street << "'";
  }
}

TEST_F(CustomerImport, BilledToIsShiftedByAYearAndThirtiethOfDecember1999BecomesTheLastDay) {
  struct Case {
    // The shift is 366 days: 33996 becomes 34362. 36158 would become 36524, which is 30 December
    // 1999, and is moved on to 36525, the 31st; 36159 reaches 36525 by the shift alone, so two
    // different inputs give the same date.
    std::int32_t billed_to, day;
  } cases[] = {{36158, 36525}, {36159, 36525}, {36157, 36523}, {33996, 34362}};
  std::vector<winklant::Record> records;
  std::vector<FieldValue> expected;
  for (const auto& c : cases) {
    records.push_back(Customer("Klant " + std::to_string(c.billed_to)));
    records.back().billed_to = c.billed_to;
    expected.push_back(Date{c.day});
  }
  WriteCustomers(records);
  ASSERT_TRUE(RunOperation(host, ImportCustomers));
  EXPECT_EQ(Column("BilledTo"), expected);
}

// The count is taken from the table: one row put there by hand and one imported make 2. The check
// that follows covers the old row too, and its missing bank number is no error.
TEST_F(CustomerImport, CountLineCountsRowsAlreadyThere) {
  host.customers.Append();
  host.customers.SetField("IdNo", std::int64_t{99});
  host.customers.Post();
  WriteCustomers({Customer("Jan")});
  ASSERT_TRUE(RunOperation(host, ImportCustomers));
  EXPECT_EQ(host.report, CleanImportReport(2));
}

// A file that is there but yields no customers is no failure: the count line says 0 and the check
// still runs.
TEST_F(CustomerImport, EmptyOrBlankOnlyFileImportsNothingAndStillRunsTheCheck) {
  for (bool blank_records : {false, true}) {
    TempFolder dir;
    FakeHost h;
    h.folder = dir.text();
    dir.WriteFile("WinKlant.dta", blank_records ? TransferRecords(std::vector{kBlank, kBlank})
                                                : std::vector<std::vector<std::uint8_t>>{});
    EXPECT_TRUE(RunOperation(h, ImportCustomers));
    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(h.customers.RowCount(), 0);
    EXPECT_EQ(h.report, CleanImportReport(0));
    EXPECT_EQ(h.progress_min, 1);
    // With no rows the check sets a range from 1 to 0, so a maximum below the minimum is a normal
    // outcome here.
    EXPECT_EQ(h.progress_max, 0);
  }
}

TEST_F(CustomerImport, MissingFileShowsThePathTriedAndLeavesTheReport) {
  host.folder = folder.text() + "nergens/";
  EXPECT_TRUE(RunOperation(host, ImportCustomers));
  EXPECT_EQ(host.messages,
            std::vector<std::string>{ShownPath(folder.text() + "nergens/", "WinKlant.dta") +
                                     " niet te vinden! Is de Map correct "
                                     "ingevuld?\r\nWerd het programma plinda.exe vooraf "
                                     "uitgevoerd?"});
  // Unlike the bill import, this one writes nothing to the report before the file is open, and the
  // check does not run either.
  EXPECT_TRUE(host.report.empty());
}

// This is the failure that makes RunOperation return false. Jan's row was already stored and is
// not taken back, Piet's is not kept and Joris is not reached. Neither the count line nor the
// check follows, so the report stays empty although the table has changed.
TEST_F(CustomerImport, ValueTheTableRefusesStopsTheImportKeepingEarlierRows) {
  winklant::Record bad = Customer("Piet");
  bad.billed_to = INT_MAX;  // no date the table can hold
  WriteCustomers({Customer("Jan"), bad, Customer("Joris")});
  EXPECT_FALSE(RunOperation(host, ImportCustomers));
  EXPECT_EQ(Column("Name"), std::vector<FieldValue>{"Jan"});
  ASSERT_EQ(host.messages.size(), 1u);
  // The message has to name the column, so that the user can tell which value was refused.
  EXPECT_NE(host.messages[0].find("BilledTo"), std::string::npos) << host.messages[0];
  EXPECT_TRUE(host.report.empty());
}

// The first ten digits modulo 97 must equal the two check digits after them: in 000-0000001-01, 1
// leaves 1. A remainder of 0 may be written as 97 or as 00. Other characters are skipped, and
// missing check digits count as 0, so 1234567890 fails on its remainder of 2. Only Null or an
// empty text is no number at all; a lone dash is tested and passes.
TEST(TestBankNumber, AppliesTheModulo97RuleToTheDigitsOnly) {
  using enum BankNumberOutcome;
  struct Case {
    FieldValue bank_no;
    BankNumberOutcome outcome;
  } cases[] = {
      {"000-0000001-01", kValid},
      {"000-0000097-97", kValid},  // 97 stands for remainder 0
      {"000-0000097-00", kValid},
      {"000-0000001-02", kInvalid},
      {"1234567890", kInvalid},  // remainder 2, no check digits
      {"BE 000.0000001.01", kValid},
      {"000000000101999", kValid},  // digits past the twelfth are ignored
      {"-", kValid},                // no digit at all: 0 leaves 0
      {"", kNoNumber},
      {Null{}, kNoNumber},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TestBankNumber(c.bank_no), c.outcome) << ValueToText(c.bank_no);
}

// Fills the table by hand, so that the check runs by itself without a transfer file or the
// import's settings.
class CustomerCheck : public ::testing::Test {
 protected:
  void AddCustomer(std::int64_t id_no, const FieldValue& bank_no) {
    host.customers.Append();
    host.customers.SetField("IdNo", id_no);
    host.customers.SetField("BankNo", bank_no);
    host.customers.Post();
  }
  FakeHost host;
};

TEST_F(CustomerCheck, ReportsAndClearsEachWrongNumberOnce) {
  AddCustomer(0, "1234567890");
  AddCustomer(12, "000-0000001-02");
  AddCustomer(13, "000-0000001-01");
  AddCustomer(14, Null{});
  AddCustomer(12345, "12");
  ASSERT_TRUE(RunOperation(host, CheckCustomers));
  // The IdNo is right-aligned to four places: 12 gets two blanks before it, 12345 is printed whole
  // and pushes the text along. An IdNo of 0 is left out without any padding, which leaves just the
  // separating blank.
  EXPECT_EQ(host.report, Joined(kCheckHead, {" BankNummer Fout 1234567890 en gewist",
                                             "  12 BankNummer Fout 000-0000001-02 en gewist",
                                             "12345 BankNummer Fout 12 en gewist"}));
  // Raised as findings, each with its kind: what mardo-migrate counts.
  EXPECT_EQ(host.finding_ids, std::vector<std::string>(3, "bank_number_wrong"));
  // A wrong number is set to Null in the table, so the report line is the only place where it can
  // still be read.
  EXPECT_EQ(host.customers.Value(0, "BankNo"), FieldValue{Null{}});
  EXPECT_EQ(host.customers.Value(1, "BankNo"), FieldValue{Null{}});
  EXPECT_EQ(host.customers.Value(2, "BankNo"), FieldValue{"000-0000001-01"});
  EXPECT_EQ(host.customers.Value(4, "BankNo"), FieldValue{Null{}});
  EXPECT_EQ(host.progress_max, 5);
  // Rows that are right or have no number step the bar as well.
  EXPECT_EQ(host.progress_steps, 5);
  EXPECT_EQ(host.progress_position, 0);

  // The second run finds nothing because the first one cleared the wrong numbers. The report is
  // emptied first, so that only the new run's lines are compared.
  host.report.clear();
  ASSERT_TRUE(RunOperation(host, CheckCustomers));
  EXPECT_EQ(host.report, Joined(kCheckHead, {"Geen fouten ontdekt"}));
}

TEST_F(CustomerCheck, EmptyTableFindsNothing) {
  ASSERT_TRUE(RunOperation(host, CheckCustomers));
  EXPECT_EQ(host.report, Joined(kCheckHead, {"Geen fouten ontdekt"}));
  EXPECT_EQ(host.customers.RowCount(), 0);
}

}  // namespace
}  // namespace kit
