// The settlement import (WinAfrek.dta into Bills).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "importer/core/imports.h"
#include "importer/core/operation.h"
#include "tests/importer/fake_host.h"
#include "tests/importer/transfer_fixtures.h"
#include "transfer/win_afrek.h"

namespace kit {

namespace {

using testing::FakeHost;
using testing::ShownPath;
using testing::TempFolder;
using testing::TransferRecords;

// A Date counts days from 30 December 1899 as day 0: 1 January 1900 is 2, and 31 December 1900,
// 364 days later, is 366. kSubstitute is what the import stores for a date it cannot read.
constexpr Date kSubstitute{18264};  // 1 January 1950
constexpr Date k15Mar1998{35869};
constexpr Date k5Mar1998{35859};
constexpr Date k29Feb1996{35124};
constexpr Date k1Jan1900{2};
constexpr Date k31Dec1900{366};
constexpr Date k1Jan1999{36161};
constexpr Date k31Jan1999{36191};

std::string Replaced(const char* column, int line) {
  return std::string(column) + " vervangen op lijn " + std::to_string(line);
}

// The report lines between the section head and the count line.
std::vector<std::string> ReplacementLines(const std::vector<std::string>& report) {
  // Without replacements the report is a blank line, the head, a blank line and the count, so the
  // range is empty at exactly four lines. A shorter report, such as the two lines left by a
  // missing file, would make the two iterators cross.
  if (report.size() < 4) return {};
  return {report.begin() + 2, report.end() - 2};
}

// Date numbers are day, month and two-digit year run together, and a leading zero is lost: 50398
// is 5 March 1998. The period is text and keeps its zeros, two dates of six digits each.
winafrek::Record Bill(std::int32_t cus_no, std::string period = "010199310199") {
  winafrek::Record r;
  r.cus_no = cus_no;
  r.date = 150398;
  r.total = 1250;
  r.paid = 1000;
  r.on = 50398;
  r.invoice_no = 77;
  r.bill_no = 501;
  r.spare = "niet overgenomen";
  r.period = std::move(period);
  return r;
}

using BillImport = testing::ImportTest;

TEST_F(BillImport, WritesEveryColumnAndTheCountLine) {
  WriteBills({Bill(42)});
  ASSERT_TRUE(RunOperation(host, ImportBills));
  ASSERT_EQ(host.bills.RowCount(), 1);
  // The values all differ, so a column filled from the wrong member of the record shows up here.
  // Vat has no source in the record and stays Null.
  const std::vector<std::pair<const char*, FieldValue>> expected = {
      {"IdNo", std::int64_t{1}},
      {"CusNo", std::int64_t{42}},
      {"Date", k15Mar1998},
      {"Total", std::int64_t{1250}},
      {"Paid", std::int64_t{1000}},
      {"On", k5Mar1998},
      {"BillNo", std::int64_t{501}},
      {"InvoiceNo", std::int64_t{77}},
      {"From", k1Jan1999},
      {"Until", k31Jan1999},
      {"Vat", Null{}},
  };
  for (const auto& [field, value] : expected) EXPECT_EQ(host.bills.Value(0, field), value) << field;
  EXPECT_EQ(host.report,
            (std::vector<std::string>{"", "Afrekeningen", "", "1 Afrekeningen geimporteerd"}));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.progress_position, 0);
  EXPECT_EQ(host.progress_min, 0);  // not touched
}

// Zero and negative numbers mean no date: the column stays Null and nothing is reported. A
// positive number that is no calendar date becomes kSubstitute and is reported. Two-digit years
// stay in the 1900s, so 311200 is 31 December 1900.
TEST_F(BillImport, DateNumbersAreReadAsDayMonthAndAYearOfThe1900s) {
  struct Case {
    std::int32_t number;
    std::optional<Date> date;  // nothing: the column stays unset
    bool replaced;
  } cases[] = {
      {150398, k15Mar1998, false},  {50398, k5Mar1998, false},   {290296, k29Feb1996, false},
      {10100, k1Jan1900, false},    {311200, k31Dec1900, false}, {310298, kSubstitute, true},
      {290200, kSubstitute, true},   // 1900 was no leap year
      {1234567, kSubstitute, true},  // day 12, month 34
      {5, kSubstitute, true},       {0, std::nullopt, false},    {-150398, std::nullopt, false},
  };
  // A folder and host per case keep row 0 and the report free of earlier cases.
  for (const auto& c : cases) {
    TempFolder dir;
    FakeHost h;
    h.folder = dir.text();
    winafrek::Record r = Bill(1);
    r.date = c.number;
    r.on = c.number;
    dir.WriteFile("WinAfrek.dta", TransferRecords(std::vector{r}));
    ASSERT_TRUE(RunOperation(h, ImportBills)) << c.number;
    const FieldValue expected = c.date ? FieldValue{*c.date} : FieldValue{Null{}};
    EXPECT_EQ(h.bills.Value(0, "Date"), expected) << c.number;
    EXPECT_EQ(h.bills.Value(0, "On"), expected) << c.number;
    // The same bad number sits in both date members, so two lines are due. The report names the
    // columns by their Dutch labels, [Datum] for Date and [Op] for On.
    const std::vector<std::string> lines =
        c.replaced ? std::vector<std::string>{Replaced("[Datum]", 1), Replaced("[Op]", 1)}
                   : std::vector<std::string>{};
    EXPECT_EQ(ReplacementLines(h.report), lines) << c.number;
  }
}

// Characters other than digits are skipped; the first six digits give From and the next six Until.
// Each date fails by itself: in 310299010399 the 31st of February is replaced, while 1 March 1999
// is still read as 36220. Unlike a date number of 0, an empty period is not left Null: both
// columns get the substitute and a report line.
TEST_F(BillImport, PeriodGivesFromAndUntilFromItsDigits) {
  struct Case {
    const char* period;
    Date from, until;
    std::vector<std::string> lines;
  } cases[] = {
      {"010199310199", k1Jan1999, k31Jan1999, {}},
      {"01/01/99-310199", k1Jan1999, k31Jan1999, {}},  // the room holds 15 characters
      {"010100311200", k1Jan1900, k31Dec1900, {}},
      {"010199", k1Jan1999, kSubstitute, {Replaced("[Tot]", 1)}},
      {"", kSubstitute, kSubstitute, {Replaced("[Vanaf]", 1), Replaced("[Tot]", 1)}},
      // Digits that run out inside a date leave a year of fewer than four digits.
      {"0101", kSubstitute, kSubstitute, {Replaced("[Vanaf]", 1), Replaced("[Tot]", 1)}},
      {"01019", kSubstitute, kSubstitute, {Replaced("[Vanaf]", 1), Replaced("[Tot]", 1)}},
      {"010199310", k1Jan1999, kSubstitute, {Replaced("[Tot]", 1)}},
      {"01019931019", k1Jan1999, kSubstitute, {Replaced("[Tot]", 1)}},
      {"310299010399", kSubstitute, Date{36220}, {Replaced("[Vanaf]", 1)}},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    FakeHost h;
    h.folder = dir.text();
    dir.WriteFile("WinAfrek.dta", TransferRecords(std::vector{Bill(1, c.period)}));
    ASSERT_TRUE(RunOperation(h, ImportBills)) << c.period;
    EXPECT_EQ(h.bills.Value(0, "From"), FieldValue{c.from}) << c.period;
    EXPECT_EQ(h.bills.Value(0, "Until"), FieldValue{c.until}) << c.period;
    EXPECT_EQ(ReplacementLines(h.report), c.lines) << c.period;
  }
}

TEST_F(BillImport, SeveralFailingDatesOfOneRecordAreReportedInColumnOrder) {
  // All four dates fail: 31 February, day 32, and an empty period for the last two.
  winafrek::Record r = Bill(3, "");
  r.date = 310298;
  r.on = 320198;
  WriteBills({Bill(2), r});
  ASSERT_TRUE(RunOperation(host, ImportBills));
  EXPECT_EQ(ReplacementLines(host.report),
            (std::vector<std::string>{Replaced("[Datum]", 2), Replaced("[Op]", 2),
                                      Replaced("[Vanaf]", 2), Replaced("[Tot]", 2)}));
  for (const char* field : {"Date", "On", "From", "Until"})
    EXPECT_EQ(host.bills.Value(1, field), FieldValue{kSubstitute}) << field;
}

// A customer number of zero or less drops the record before its dates are looked at or it gets an
// IdNo.
TEST_F(BillImport, RecordsWithoutACustomerAreDroppedWithoutAStepOrANumber) {
  winafrek::Record bad_date = Bill(8);
  bad_date.date = 310298;
  WriteBills({Bill(5), Bill(0), Bill(-4), bad_date});
  ASSERT_TRUE(RunOperation(host, ImportBills));
  ASSERT_EQ(host.bills.RowCount(), 2);
  EXPECT_EQ(host.bills.Value(0, "IdNo"), FieldValue{std::int64_t{1}});
  EXPECT_EQ(host.bills.Value(1, "IdNo"), FieldValue{std::int64_t{2}});
  EXPECT_EQ(host.bills.Value(1, "CusNo"), FieldValue{std::int64_t{8}});
  EXPECT_EQ(ReplacementLines(host.report), std::vector<std::string>{Replaced("[Datum]", 2)});
  // The bar's range is set from all four records, yet only the two kept ones step it.
  EXPECT_EQ(host.progress_max, 4);
  EXPECT_EQ(host.progress_steps, 2);
}

TEST_F(BillImport, FolderIsFoundWithOrWithoutItsClosingSeparator) {
  WriteBills({Bill(1)});
  for (const std::string& typed : {folder.text(), folder.path().string()}) {
    FakeHost h;
    h.folder = typed;
    ASSERT_TRUE(RunOperation(h, ImportBills));
    EXPECT_TRUE(h.messages.empty()) << typed;
    EXPECT_EQ(h.bills.RowCount(), 1) << typed;
  }
}

TEST_F(BillImport, MissingFileKeepsTheSectionHeadAndShowsThePathTried) {
  host.folder = folder.text() + "nergens";
  // A missing file is told in a message and still counts as a finished operation, so the result is
  // true. The head is written before the file is opened and stays, without a count line below it.
  EXPECT_TRUE(RunOperation(host, ImportBills));
  EXPECT_EQ(host.messages,
            std::vector<std::string>{ShownPath(folder.text() + "nergens", "WinAfrek.dta") +
                                     " niet te vinden! Is de Map correct "
                                     "ingevuld?\r\nWerd het programma plinda.exe vooraf "
                                     "uitgevoerd?"});
  EXPECT_EQ(host.report, (std::vector<std::string>{"", "Afrekeningen"}));
}

TEST_F(BillImport, EmptyFileImportsNothingAndWritesItsCount) {
  WriteBills({});
  ASSERT_TRUE(RunOperation(host, ImportBills));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.report,
            (std::vector<std::string>{"", "Afrekeningen", "", "0 Afrekeningen geimporteerd"}));
}

// IdNo restarts at 1 in each run, so it is not unique in the table once bills are imported twice.
// The count line gives the rows in the table, 2 + 2 = 4, not those of the last run.
TEST_F(BillImport, SecondRunNumbersFromOneAgainAndCountsAllRows) {
  WriteBills({Bill(1), Bill(2)});
  ASSERT_TRUE(RunOperation(host, ImportBills));
  ASSERT_TRUE(RunOperation(host, ImportBills));
  ASSERT_EQ(host.bills.RowCount(), 4);
  EXPECT_EQ(host.bills.Value(2, "IdNo"), FieldValue{std::int64_t{1}});
  EXPECT_EQ(host.report.back(), "4 Afrekeningen geimporteerd");
}

}  // namespace
}  // namespace kit
