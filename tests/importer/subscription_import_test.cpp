// The subscription import (WinAbon.dta into Subscriptions) and the
// subscription check.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "importer/core/dates.h"
#include "importer/core/imports.h"
#include "importer/core/operation.h"
#include "tests/importer/fake_host.h"
#include "tests/importer/transfer_fixtures.h"
#include "transfer/win_abon.h"

namespace kit {

namespace {

using testing::CheckHead;
using testing::FakeHost;
using testing::Joined;
using testing::ShownPath;

using Fields = std::vector<std::pair<std::string, FieldValue>>;

// Dates are day numbers. These two are 14 days apart and serve as begin and end of a holiday in
// order, or swapped as a reversed one.
constexpr Date k1Feb1999{36192};
constexpr Date k15Feb1999{36206};

// An import that reaches its check has this head in the report twice: once from the import itself
// and once from the check.
const std::vector<std::string> kCheckHead = CheckHead("Abonnementen", "IdNo   Fout", 49);

// The findings are compared whole, so punctuation counts, and so does the blank that ends
// kWeekAndMonthEmpty.
constexpr const char* kMonthBadCharacter = "Ongeldige karakter in [Maand]!, verwijderd";
constexpr const char* kWeekBadDate = "Datum in [Week] ongeldig!, verwijderd";
constexpr const char* kWeekBadCharacter = "Ongeldig karakter in [Week]!, vervangen door 1";
constexpr const char* kWeekAndMonthEmpty =
    "[Week] en [Maand] waren beiden leeg!, [Week] geladen met 1 ";
constexpr const char* kHoliday1Reversed = "Vac1Begin was later dan Vac1Einde!, beiden verwijderd";
constexpr const char* kHoliday2Reversed = "Vac2Begin was later dan Vac2Einde!, beiden verwijderd";

// A slot that passes the check untouched unless a case changes it.
winabon::Slot Slot(std::int32_t par_no) {
  winabon::Slot s;
  s.par_no = par_no;
  // With this pattern the check finds nothing to repair, so a report line in a test comes from
  // what that test changed.
  s.pattern = "W3";
  return s;
}

// A customer's record with the given slots (numbered 1 to 19) filled.
winabon::Record Customer(std::int32_t cus_no, const std::map<int, winabon::Slot>& slots) {
  winabon::Record r;
  r.cus_no = cus_no;
  // The keys count from 1 and the array from 0, so key 0 would index before the array. Slots not
  // named keep their defaults and give no row.
  for (const auto& [k, slot] : slots) r.slots[k - 1] = slot;
  return r;
}

class SubscriptionImportTest : public testing::ImportTest {
 protected:
  std::vector<FieldValue> Column(std::string_view field) const {
    return host.subscriptions.ColumnValues(field);
  }
};

// Each number becomes a FieldValue holding a whole number, so a comparison with a column checks
// the kind of value as well as the value.
std::vector<FieldValue> Ints(std::initializer_list<std::int64_t> values) {
  return std::vector<FieldValue>(values.begin(), values.end());
}

TEST_F(SubscriptionImportTest, CustomersWithoutNumberAreSkippedButStepTheBar) {
  // Customers 0 and -4 have used slots, yet give no rows and take no IdNo: the only row, for
  // customer 3, gets 1.
  WriteSubscriptions(
      {Customer(0, {{1, Slot(5)}}), Customer(-4, {{2, Slot(6)}}), Customer(3, {{1, Slot(7)}})});

  ImportSubscriptions(host);

  EXPECT_EQ(Column("CusNo"), Ints({3}));
  EXPECT_EQ(Column("IdNo"), Ints({1}));
  EXPECT_EQ(host.progress_steps, 3 + 1);  // every record, then every row checked
  EXPECT_EQ(host.progress_min, 1);
}

TEST_F(SubscriptionImportTest, UsedSlotsGetARunningNumberAcrossRecords) {
  // A slot counts as used when its par_no is above 0. Slots 2 and 3, with 0 and -1, are passed
  // over without using a number, so slot 4 gets IdNo 2. Slot 19 is the last one, and the numbering
  // runs on into the next customer's record.
  WriteSubscriptions(
      {Customer(2, {{1, Slot(11)}, {2, Slot(0)}, {3, Slot(-1)}, {4, Slot(14)}, {19, Slot(32767)}}),
       Customer(5, {{2, Slot(12)}})});

  ImportSubscriptions(host);

  EXPECT_EQ(Column("IdNo"), Ints({1, 2, 3, 4}));
  EXPECT_EQ(Column("CusNo"), Ints({2, 2, 2, 5}));
  EXPECT_EQ(Column("ParNo"), Ints({11, 14, 32767, 12}));
  EXPECT_EQ(host.report.back(), "4 Abonnementen geimporteerd");
}

TEST_F(SubscriptionImportTest, SlotWithOnlyAPartGetsWeekOneFromTheCheck) {
  // Built without Slot(), whose pattern would fill Week. A pattern of one blank gives neither Week
  // nor Month, which is what the check then repairs.
  winabon::Slot bare;
  bare.par_no = 5;
  bare.pattern = " ";
  WriteSubscriptions({Customer(9, {{1, bare}})});

  ImportSubscriptions(host);

  // Dates that are not filled in must arrive as Null, not as a day number of 0.
  for (const char* field : {"Month", "Hol1Begin", "Hol1End", "Hol2Begin", "Hol2End", "Once"})
    EXPECT_EQ(host.subscriptions.Value(0, field), FieldValue(Null{})) << field;
  EXPECT_EQ(host.subscriptions.Value(0, "Week"), FieldValue(std::string("1")));
  // The import has no line of its own here, so the two heads stand directly one after the other. A
  // finding starts with the IdNo set right in four places, then two blanks.
  EXPECT_EQ(host.report,
            Joined(Joined(kCheckHead, kCheckHead), {std::string("   1  ") + kWeekAndMonthEmpty, "",
                                                    "1 Abonnementen geimporteerd"}));
}

TEST_F(SubscriptionImportTest, UnreadableFirstHolidayBeginIsReplacedAndReported) {
  std::map<int, winabon::Slot> slots;
  // Eight rows put the bad date in a row other than the first, so the number in the report line is
  // really tested.
  for (int k = 1; k <= 8; ++k) slots[k] = Slot(k);
  // Dates in the file are numbers read as day, month, year: 310299 is 31 February 1999, which does
  // not exist, and 150299 is 15 February 1999.
  slots[8].hol1_begin = 310299;
  slots[8].hol1_end = 150299;
  WriteSubscriptions({Customer(4, slots)});

  ImportSubscriptions(host);

  // Row 7 counts from 0, so it is the eighth. The substitute survives the check because it is not
  // later than the end date; otherwise both would have been removed and a finding written.
  EXPECT_EQ(host.subscriptions.Value(7, "Hol1Begin"), FieldValue(kSubstituteDate));
  EXPECT_EQ(host.subscriptions.Value(7, "Hol1End"), FieldValue(k15Feb1999));
  EXPECT_EQ(host.report,
            Joined(kCheckHead, Joined({"[Hol1Begin] vervangen op lijn 8"},
                                      Joined(kCheckHead, {"", "8 Abonnementen geimporteerd"}))));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(SubscriptionImportTest, UnreadableOtherDateEndsTheImportKeepingTheRowsBefore) {
  // Only Hol1Begin has a substitute. The four other dates go through the same body by pointer to
  // member, and the name tells which one failed.
  const std::pair<std::int32_t winabon::Slot::*, const char*> dates[] = {
      {&winabon::Slot::hol1_end, "Hol1End"},
      {&winabon::Slot::hol2_begin, "Hol2Begin"},
      {&winabon::Slot::hol2_end, "Hol2End"},
      {&winabon::Slot::once, "Once"},
  };
  for (const auto& [date, name] : dates) {
    SCOPED_TRACE(name);
    // Each date gets its own host, so the rows, messages and report of one case cannot reach the
    // next.
    FakeHost case_host;
    case_host.folder = folder.text();
    winabon::Slot bad = Slot(2);
    bad.*date = 310299;
    WriteSubscriptions({Customer(1, {{1, Slot(1)}, {2, bad}, {3, Slot(3)}})});

    // Run through RunOperation, which turns the bad date into a false result and one message; the
    // other import tests call ImportSubscriptions directly.
    EXPECT_FALSE(RunOperation(case_host, ImportSubscriptions));

    EXPECT_EQ(case_host.messages, std::vector<std::string>{"'31/02/1999' is not a valid date"});
    // Slot 1 is stored before the bad date is met. The half-filled row of slot 2 is not kept, and
    // slot 3 is never reached.
    EXPECT_EQ(case_host.subscriptions.rows().size(), 1u);
    EXPECT_EQ(case_host.report, kCheckHead);  // no check, no count line
  }
}

TEST_F(SubscriptionImportTest, FourDigitHolidayEndGivesNoDateAndTheCheckRemovesThePeriod) {
  winabon::Slot slot = Slot(3);
  // Five digits are a date whose day lost its leading zero: 10299 is 1 February 1999. Four digits,
  // as in 1299, give no date and no error, so the period has a begin without an end and the check
  // removes both.
  slot.hol2_begin = 10299;
  slot.hol2_end = 1299;
  WriteSubscriptions({Customer(1, {{1, slot}})});

  ImportSubscriptions(host);

  EXPECT_EQ(host.subscriptions.Value(0, "Hol2Begin"), FieldValue(Null{}));
  EXPECT_EQ(host.subscriptions.Value(0, "Hol2End"), FieldValue(Null{}));
  // The last two lines are the empty one and the count, so the finding is third from the end.
  EXPECT_EQ(host.report[host.report.size() - 3], std::string("   1  ") + kHoliday2Reversed);
}

TEST_F(SubscriptionImportTest, ReportHoldsImportLinesThenTheCheckThenTheCount) {
  winabon::Slot replaced = Slot(1);
  replaced.hol1_begin = 310299;  // no end: the check removes the substitute again
  winabon::Slot translated = Slot(2);
  // The digits after D stand for the seven days in order. The first six are not 0 and the seventh
  // is, so Week becomes 123456.
  translated.pattern = "D1111120";
  WriteSubscriptions({Customer(1, {{1, replaced}}), Customer(2, {{1, translated}})});

  ImportSubscriptions(host);

  // The import's own lines come under the first head, as all rows are read before the check starts
  // and writes the second head.
  EXPECT_EQ(host.report,
            Joined(kCheckHead, Joined({"[Hol1Begin] vervangen op lijn 1",
                                       "2  1111120 vertaald tot 123456 eventueel aanpassen"},
                                      Joined(kCheckHead, {std::string("   1  ") + kHoliday1Reversed,
                                                          "", "2 Abonnementen geimporteerd"}))));
  EXPECT_EQ(host.subscriptions.Value(1, "Week"), FieldValue(std::string("123456")));
  // The check sets the bar back to 0 at its end, and the import leaves it there.
  EXPECT_EQ(host.progress_position, 0);
}

TEST_F(SubscriptionImportTest, MissingFileLeavesTheHeadAndTheCountOfRowsAlreadyThere) {
  // This row has neither Week nor Month, so a check would repair it and report it. That the report
  // shows no finding and no second head proves the check is left out when the file is missing.
  host.subscriptions.Append();
  host.subscriptions.SetField("IdNo", std::int64_t{1});
  host.subscriptions.Post();

  ImportSubscriptions(host);

  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], ShownPath(folder.text(), "WinAbon.dta") +
                                  " niet te vinden! Is de Map correct ingevuld?\r\n"
                                  "Werd het programma plinda.exe vooraf uitgevoerd?");
  // The count is taken from the table, so it says 1 though nothing was imported.
  EXPECT_EQ(host.report, Joined(kCheckHead, {"", "1 Abonnementen geimporteerd"}));
  EXPECT_EQ(host.subscriptions.rows().size(), 1u);
}

TEST_F(SubscriptionImportTest, EmptyFileImportsNothingThenChecksAndCounts) {
  WriteSubscriptions({});

  ImportSubscriptions(host);

  EXPECT_TRUE(host.messages.empty());
  // Unlike a missing file, an empty one is still followed by the check, hence the second head.
  EXPECT_EQ(host.report,
            Joined(Joined(kCheckHead, kCheckHead), {"", "0 Abonnementen geimporteerd"}));
}

// The check alone, on a row with IdNo 17.
struct CheckCase {
  const char* what;
  Fields row;
  // Only the fields named here are compared after the check. An empty list leaves the finding, or
  // its absence, as the sole test.
  Fields expected;
  const char* finding;  // nullptr: no line at all
};

// Month decides how Week is read: with a Month, Week must be a full dd/mm/yyyy date; without one
// it must hold weekdays 1 to 7. One row may need several repairs but gets one line, naming the
// last: in the final case Week is set to 1, yet the line is about the second holiday.
const CheckCase kCheckCases[] = {
    {"a date with a Month passes",
     {{"Month", std::string("14")}, {"Week", std::string("01/03/1999")}},
     {},
     nullptr},
    {"a date written short is removed",
     {{"Month", std::string("14")}, {"Week", std::string("1/3/1999")}},
     {{"Week", Null{}}, {"Month", std::string("14")}},
     kWeekBadDate},
    {"a date that does not exist is removed",
     {{"Month", std::string("14")}, {"Week", std::string("31/02/1999")}},
     {{"Week", Null{}}},
     kWeekBadDate},
    {"weekdays with a Month are no date",
     {{"Month", std::string("1 15")}, {"Week", std::string("135")}},
     {{"Week", Null{}}},
     kWeekBadDate},
    {"a Month with blanks and no Week passes", {{"Month", std::string(" 3 17")}}, {}, nullptr},
    {"a letter in Month and no Week: Month emptied, then Week 1",
     {{"Month", std::string("1a")}},
     {{"Month", Null{}}, {"Week", std::string("1")}},
     kWeekAndMonthEmpty},
    // The check's own repairs may leave both empty: Week then gets 1, and
    // the line names that last repair.
    {"Month and Week both bad: both emptied, then Week 1",
     {{"Month", std::string("x")}, {"Week", std::string("abc")}},
     {{"Month", Null{}}, {"Week", std::string("1")}},
     kWeekAndMonthEmpty},
    {"a bad Month beside a good date keeps the date",
     {{"Month", std::string("1x")}, {"Week", std::string("01/03/1999")}},
     {{"Month", Null{}}, {"Week", std::string("01/03/1999")}},
     kMonthBadCharacter},
    {"weekdays pass", {{"Week", std::string("1357")}}, {}, nullptr},
    {"a blank in Week",
     {{"Week", std::string("1 3")}},
     {{"Week", std::string("1")}},
     kWeekBadCharacter},
    {"a day past 7", {{"Week", std::string("8")}}, {{"Week", std::string("1")}}, kWeekBadCharacter},
    {"Week and Month empty", {}, {{"Week", std::string("1")}}, kWeekAndMonthEmpty},
    {"a first holiday without end",
     {{"Week", std::string("1")}, {"Hol1Begin", k1Feb1999}},
     {{"Hol1Begin", Null{}}, {"Hol1End", Null{}}},
     kHoliday1Reversed},
    {"a first holiday end without begin stays",
     {{"Week", std::string("1")}, {"Hol1End", k1Feb1999}},
     {{"Hol1End", k1Feb1999}},
     nullptr},
    {"a first holiday in order stays",
     {{"Week", std::string("1")}, {"Hol1Begin", k1Feb1999}, {"Hol1End", k15Feb1999}},
     {{"Hol1Begin", k1Feb1999}, {"Hol1End", k15Feb1999}},
     nullptr},
    {"both empty and the second holiday reversed",
     {{"Hol2Begin", k15Feb1999}, {"Hol2End", k1Feb1999}},
     {{"Week", std::string("1")}, {"Hol2Begin", Null{}}, {"Hol2End", Null{}}},
     kHoliday2Reversed},
};

TEST(CheckSubscriptions, RepairsEachRowAndWritesOneLineForEachRepairedRow) {
  for (const CheckCase& c : kCheckCases) {
    // All cases share one test body, so the trace names the case that failed.
    SCOPED_TRACE(c.what);
    FakeHost host;
    host.subscriptions.Append();
    host.subscriptions.SetField("IdNo", std::int64_t{17});
    // The case's fields go into the same open row as the IdNo, so Post stores them together.
    for (const auto& [field, value] : c.row) host.subscriptions.SetField(field, value);
    host.subscriptions.Post();

    CheckSubscriptions(host);

    for (const auto& [field, value] : c.expected)
      EXPECT_EQ(host.subscriptions.Value(0, field), value) << field;
    std::vector<std::string> lines = kCheckHead;
    // The number 17 is set right in four places, as in the import's report. Without a finding the
    // report must be the head alone.
    if (c.finding) lines.push_back(std::string("  17  ") + c.finding);
    EXPECT_EQ(host.report, lines);
  }
}

// The check does not settle in one run. The first empties Month but keeps the date in Week; the
// second finds no Month, reads Week as weekdays, meets characters that are none and puts 1 there.
TEST(CheckSubscriptions, SecondRunReplacesADateLeftInWeekAfterMonthWasRemoved) {
  FakeHost host;
  host.subscriptions.Append();
  host.subscriptions.SetField("IdNo", std::int64_t{3});
  host.subscriptions.SetField("Month", std::string("1x"));
  host.subscriptions.SetField("Week", std::string("01/03/1999"));
  host.subscriptions.Post();

  CheckSubscriptions(host);
  CheckSubscriptions(host);

  EXPECT_EQ(host.subscriptions.Value(0, "Week"), FieldValue(std::string("1")));
  EXPECT_EQ(host.report, Joined(Joined(kCheckHead, {std::string("   3  ") + kMonthBadCharacter}),
                                Joined(kCheckHead, {std::string("   3  ") + kWeekBadCharacter})));
}

TEST(CheckSubscriptions, OnAnEmptyTableWritesOnlyTheHead) {
  FakeHost host;
  CheckSubscriptions(host);
  EXPECT_EQ(host.report, kCheckHead);
  // The bar steps once for each row, so without rows it does not move.
  EXPECT_EQ(host.progress_steps, 0);
}

TEST(CheckSubscriptions, StartsTheBarAtOneAndEndsItAtZero) {
  FakeHost host;
  // Each Append stores the row before it, so one Post after the loop is enough for the last.
  for (int i = 0; i < 3; ++i) {
    host.subscriptions.Append();
    host.subscriptions.SetField("Week", std::string("1"));
  }
  host.subscriptions.Post();

  CheckSubscriptions(host);

  // The bar starts at 1 and steps after that, so three rows give 2, 3 and 4, the last one past the
  // maximum of 3.
  EXPECT_EQ(host.positions_at_step, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(host.progress_max, 3);
  EXPECT_EQ(host.progress_position, 0);
}

}  // namespace
}  // namespace kit
