// The article import (WinArtik.dta into Parts) and the article check.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "importer/core/imports.h"
#include "importer/core/operation.h"
#include "tests/importer/fake_host.h"
#include "tests/importer/transfer_fixtures.h"
#include "transfer/win_artik.h"

namespace kit {

namespace {

using testing::CheckHead;
using testing::FakeHost;
using testing::Joined;
using testing::ShownPath;
using testing::TempFolder;

using Fields = std::vector<std::pair<std::string, FieldValue>>;

// Checks the article import from start to end: each test writes records to WinArtik.dta in a
// temporary folder, runs the import on a fake host, and compares the Parts rows, report lines and
// messages left there. The import finishes by running the article check, so expected values are
// those after the check's repairs, not those first stored. CheckParts is also run alone, on rows
// put straight into the table. Rows and report lines pile up on a host, so the table-driven tests
// take a new host for each case.
constexpr Date k1May1999{36281};
// Dates are plain day numbers: 35991 less 35977 is 14, the days from 1 to 15 July 1998.
constexpr Date k1Jul1998{35977};
constexpr Date k15Jul1998{35991};

// The lines that open the check's section of the report. Tests join their expected findings behind
// them and compare the whole report, so a change to the head shows up in nearly every test here.
const std::vector<std::string> kCheckHead = CheckHead("Artikels", "IdNr Fout", 31);

// This and the texts below are compared letter for letter with the report, so their spelling must
// stay as the check writes it.
constexpr const char* kWeekAndMonthEmpty =
    "[Week] en [Maand] waren beiden leeg!, [Week] geladen met 1";
constexpr const char* kWeekBadCharacter =
    "Niet toegelaten karakter in [Week], [Week] geladen met 1";
constexpr const char* kNotFromAfterNotUntil =
    "[NietVan] was later dan [NietTot]!, beiden leeg gemaakt";
constexpr const char* kNewPriceWithoutFrom =
    "[Niewepriis] ingevuld maar [Vanaf] niet!, [Nieuwe prijs]leeggemaakt";
constexpr const char* kFromWithoutNewPrice =
    "[Nieweprijs] niet ingevuld maar [Vanaf] wel! [Vanaf] leeggemaakt";
constexpr const char* kPriceNotANumber = "[Prijs] was geen geldig getal!, [Prijs] geladen met 0";
constexpr const char* kNewPriceNotANumber =
    "[Nieuwe prijs] was geen geldig getal!, [Nieuwe prijs] leeggemaakt";

// An article that passes the check untouched unless a case changes it.
winartik::Record Part(std::string name) {
  winartik::Record a;
  a.name = std::move(name);
  // The pattern W1 fills Week with 1. Without it each article would draw the finding that Week and
  // Month are both empty, and hide what a case is about.
  a.pattern = "W1";
  return a;
}

// Adds column access to the shared import fixture, which supplies the host, the folder and
// WriteParts.
class PartImportTest : public testing::ImportTest {
 protected:
  // One field over all rows in table order, so that a single comparison also catches a missing,
  // extra or misplaced row.
  std::vector<FieldValue> Column(std::string_view field) const {
    return host.parts.ColumnValues(field);
  }
};

// IdNo is the record's place in the file, counted from 0. The blank second record gives no row but
// keeps its number, so the rows get 0 and 2. In the finding's line IdNo 0 shows as nothing before
// the blank, where IdNo 1 would show as "   1 ".
TEST_F(PartImportTest, BlankRecordsLeaveGapsAndIdNoZeroStartsItsLineWithTheBlank) {
  winartik::Record first = Part("Het Blad");
  first.not_from = 150798;  // no end: the check removes the period
  WriteParts({first, Part(""), Part("De Tijd")});

  ImportParts(host);

  EXPECT_EQ(Column("IdNo"), (std::vector<FieldValue>{std::int64_t{0}, std::int64_t{2}}));
  EXPECT_EQ(host.report, Joined({"", "2 Artikels geimporteerd"},
                                Joined(kCheckHead, {std::string(" ") + kNotFromAfterNotUntil})));
  EXPECT_EQ(host.progress_position, 0);
}

// Whether a record is imported depends on its name before trimming, compared with thirty blanks.
// 29 blanks and an X sort after them, because X stands against the thirtieth blank, and the row is
// then stored as "X". A name starting with a tab sorts before them and is passed over, though it
// holds letters.
TEST_F(PartImportTest, NamesAreTrimmedAndOnlyThoseAfterThirtyBlanksImported) {
  const std::vector<std::pair<std::string, FieldValue>> cases = {
      {"  De Krant   ", std::string("De Krant")},
      {std::string(30, ' '), Null{}},
      {"", Null{}},
      {std::string(29, ' '), Null{}},  // a start of the blanks sorts first
      {std::string(29, ' ') + "X", std::string("X")},
      {"  \x01Krant", Null{}},  // a control code below the blank
      {"\tKrant", Null{}},
      {"\xE9\xE9n", std::string("\xE9\xE9n")},  // codes above 127 compare unsigned
  };
  std::vector<winartik::Record> articles;
  articles.reserve(std::size(cases));
  for (const auto& c : cases) articles.push_back(Part(c.first));
  WriteParts(articles);

  ImportParts(host);

  std::vector<FieldValue> expected;
  for (const auto& c : cases)
    if (!IsNull(c.second)) expected.push_back(c.second);
  EXPECT_EQ(Column("Name"), expected);
  // Of the eight records those at places 0, 4 and 7 get through, each keeping its place as IdNo.
  EXPECT_EQ(Column("IdNo"),
            (std::vector<FieldValue>{std::int64_t{0}, std::int64_t{4}, std::int64_t{7}}));
  EXPECT_EQ(host.progress_steps, 8 + 3);  // every record, then every row checked
}

// One article per case, at record 1 (so IdNo 1), imported and checked.
struct ValueCase {
  const char* what;
  winartik::Record article;
  // Only the fields listed here are compared; a case names those it is about and leaves the others
  // untested.
  Fields expected;
  const char* finding;  // nullptr: the check finds nothing
};

// Builds a sound article and lets the case alter it. The parameter is a plain function pointer, so
// the lambdas in the table can't capture anything.
winartik::Record With(void (*change)(winartik::Record&)) {
  winartik::Record a = Part("Krant");
  change(a);
  return a;
}

// The file holds dates as DDMMYY numbers, which lose a leading zero: 10599 is 01/05/99 and 10798
// is 01/07/98. A price of 0 is stored as 0, but a new price of 0 as an empty field.
const ValueCase kValueCases[] = {
    {"price always, no new price when 0",
     With([](winartik::Record& a) { a.vat = 6; }),
     {{"Price", 0.0}, {"NewPrice", Null{}}, {"From", Null{}}, {"Vat", std::int64_t{6}}},
     nullptr},
    {"new price without From is emptied by the check",
     With([](winartik::Record& a) {
       a.price = 1.5;
       a.new_price = 12.5;
     }),
     {{"Price", 1.5}, {"NewPrice", Null{}}, {"From", Null{}}},
     kNewPriceWithoutFrom},
    {"new price with its From stays",
     With([](winartik::Record& a) {
       a.new_price = 12.5;
       a.from = 10599;
     }),
     {{"NewPrice", 12.5}, {"From", k1May1999}},
     nullptr},
    {"From without new price is emptied by the check",
     With([](winartik::Record& a) { a.from = 10599; }),
     {{"NewPrice", Null{}}, {"From", Null{}}},
     kFromWithoutNewPrice},
    {"NotFrom without NotUntil is removed",
     With([](winartik::Record& a) { a.not_from = 150798; }),
     {{"NotFrom", Null{}}, {"NotUntil", Null{}}},
     kNotFromAfterNotUntil},
    {"a whole period stays",
     With([](winartik::Record& a) {
       a.not_from = 10798;
       a.not_until = 150798;
     }),
     {{"NotFrom", k1Jul1998}, {"NotUntil", k15Jul1998}},
     nullptr},
    {"an end without a start stays",
     With([](winartik::Record& a) { a.not_until = 150798; }),
     {{"NotFrom", Null{}}, {"NotUntil", k15Jul1998}},
     nullptr},
    {"OnHolidays above 0 gives 0",
     With([](winartik::Record& a) { a.on_holidays = 36161; }),
     {{"OnHolidays", std::int64_t{0}}},
     nullptr},
    {"OnHolidays 0 gives -1",
     With([](winartik::Record& a) { a.on_holidays = 0; }),
     {{"OnHolidays", std::int64_t{-1}}},
     nullptr},
    {"OnHolidays below 0 gives -1",
     With([](winartik::Record& a) { a.on_holidays = -3; }),
     {{"OnHolidays", std::int64_t{-1}}},
     nullptr},
    {"D counts only the ones",
     With([](winartik::Record& a) { a.pattern = "D1111120"; }),
     {{"Week", std::string("12345")}, {"Month", Null{}}},
     nullptr},
    {"P gives Month and a date in Week",
     With([](winartik::Record& a) { a.pattern = "P14 010399"; }),
     {{"Week", std::string("01/03/1999")}, {"Month", std::string("14")}},
     nullptr},
    {"no pattern leaves both empty for the check",
     With([](winartik::Record& a) { a.pattern = ""; }),
     {{"Week", std::string("1")}, {"Month", Null{}}},
     kWeekAndMonthEmpty},
};

// Runs every case through file, import and check, and looks at the single row that results.
TEST(ImportParts, WritesValuesAsTheRecordHoldsThemAndChecksThemAfterwards) {
  TempFolder folder;
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(c.what);
    // A new host for each case, since the import appends: rows of an earlier case would otherwise
    // still be there and row 0 would be the wrong one.
    FakeHost case_host;
    case_host.folder = folder.text();
    // Two records of zero bytes. The first stays so, has no name and gives no row; the article
    // goes into the second and therefore gets IdNo 1.
    std::vector<std::vector<std::uint8_t>> records(
        2, std::vector<std::uint8_t>(winartik::kRecordSize));
    winartik::EncodeInto(c.article, records[1]);
    folder.WriteFile("WinArtik.dta", records);

    ImportParts(case_host);

    // Stops the test here if the row is missing, because the lines below read row 0.
    ASSERT_EQ(case_host.parts.rows().size(), 1u);
    EXPECT_EQ(case_host.parts.Value(0, "IdNo"), FieldValue(std::int64_t{1}));
    for (const auto& [field, value] : c.expected)
      EXPECT_EQ(case_host.parts.Value(0, field), value) << field;
    // The check puts IdNo right-aligned in four places and a blank before its finding.
    std::string last = c.finding ? std::string("   1 ") + c.finding : "Geen fouten gevonden";
    EXPECT_EQ(case_host.report.back(), last);
    // An empty line, the count line, the head, and exactly one line after it, be it a finding or
    // the line that none was found.
    EXPECT_EQ(case_host.report.size(), 2 + kCheckHead.size() + 1);
  }
}

// A price that is no finite number cannot be stored (SQLite would store NaN
// as an empty column): the price becomes 0, the new price none, each told
// in the check's section, before the lines of the check's own walk.
TEST_F(PartImportTest, PriceThatIsNoNumberIsStoredAsZeroOrNoneAndReported) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    double price, new_price;
    std::int32_t from;
    double stored_price;  // the new price is always left empty
    std::vector<std::string> findings;
  } cases[] = {
      {"price NaN", kNaN, 0.0, 0, 0.0, {kPriceNotANumber}},
      {"price +infinity", kInfinity, 0.0, 0, 0.0, {kPriceNotANumber}},
      {"price -infinity", -kInfinity, 0.0, 0, 0.0, {kPriceNotANumber}},
      {"new price NaN", 2.5, kNaN, 0, 2.5, {kNewPriceNotANumber}},
      {"new price +infinity", 2.5, kInfinity, 0, 2.5, {kNewPriceNotANumber}},
      {"new price -infinity", 2.5, -kInfinity, 0, 2.5, {kNewPriceNotANumber}},
      // No new price, so the check then clears its From.
      {"new price +infinity with its From",
       2.5,
       kInfinity,
       10599,
       2.5,
       {kNewPriceNotANumber, kFromWithoutNewPrice}},
      {"both", -kInfinity, kNaN, 0, 0.0, {kPriceNotANumber, kNewPriceNotANumber}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost case_host;
    case_host.folder = folder.text();
    winartik::Record damaged = Part("Krant");
    damaged.price = c.price;
    damaged.new_price = c.new_price;
    damaged.from = c.from;
    // A third article with a finding of its own, at IdNo 2. Its line has to come last, which shows
    // that the lines about bad numbers stand before those of the check's walk.
    winartik::Record no_pattern = Part("Blad");
    no_pattern.pattern = "";
    WriteParts({Part("Tijd"), damaged, no_pattern});

    ImportParts(case_host);

    // Row 1 is the damaged article; none of the three records is blank, so row index and IdNo
    // agree.
    EXPECT_EQ(case_host.parts.Value(1, "Price"), FieldValue(c.stored_price));
    EXPECT_EQ(case_host.parts.Value(1, "NewPrice"), FieldValue(Null{}));
    EXPECT_EQ(case_host.parts.Value(1, "From"), FieldValue(Null{}));
    std::vector<std::string> lines;
    // The findings are listed in the order they are reported, so with both prices bad the price
    // comes before the new price.
    for (const std::string& finding : c.findings) lines.push_back("   1 " + finding);
    lines.push_back(std::string("   2 ") + kWeekAndMonthEmpty);
    EXPECT_EQ(case_host.report, Joined({"", "3 Artikels geimporteerd"}, Joined(kCheckHead, lines)));
  }
}

// A date that can't be read stops the import at its record. The row before it stays stored, the
// record itself leaves no half-filled row, and the third article is never reached.
TEST_F(PartImportTest, UnreadableDateEndsTheImportKeepingTheRowsBefore) {
  const std::pair<void (*)(winartik::Record&), const char*> cases[] = {
      {[](winartik::Record& a) { a.from = 1234; }, "'12/34/19' is not a valid date"},
      {[](winartik::Record& a) { a.not_until = 310299; }, "'31/02/1999' is not a valid date"},
      {[](winartik::Record& a) { a.pattern = "P7 310298"; }, "'31/02/1998' is not a valid date"},
  };
  for (const auto& [change, message] : cases) {
    SCOPED_TRACE(message);
    FakeHost case_host;
    case_host.folder = folder.text();
    WriteParts({Part("Eerste"), With(change), Part("Derde")});

    // Run through RunOperation, which gives false and puts the error's text among the host's
    // messages, where a direct call would let the error out of the test.
    EXPECT_FALSE(RunOperation(case_host, ImportParts));

    EXPECT_EQ(case_host.messages, std::vector<std::string>{message});
    ASSERT_EQ(case_host.parts.rows().size(), 1u);
    EXPECT_EQ(case_host.parts.Value(0, "Name"), FieldValue(std::string("Eerste")));
    EXPECT_TRUE(case_host.report.empty());  // no count line, no check
  }
}

// The import neither clears the table nor matches rows on IdNo, so importing the same file twice
// gives two rows with IdNo 0.
TEST_F(PartImportTest, SecondImportAppendsAndLeavesARowTheUserTypedAlone) {
  WriteParts({Part("Krant")});
  ImportParts(host);
  host.parts.Append();  // typed in the grid, without an IdNo
  host.parts.SetField("Name", std::string("Eigen"));
  // A filled Week keeps the check from changing the typed row.
  host.parts.SetField("Week", std::string("2"));
  host.parts.Post();
  // Cleared so that report[1] below is the count line of the second import.
  host.report.clear();

  ImportParts(host);

  EXPECT_EQ(Column("Name"), (std::vector<FieldValue>{std::string("Krant"), std::string("Eigen"),
                                                     std::string("Krant")}));
  EXPECT_EQ(Column("IdNo"), (std::vector<FieldValue>{std::int64_t{0}, Null{}, std::int64_t{0}}));
  // The count is of the rows now in the table, the typed one included, not of the one record just
  // read.
  EXPECT_EQ(host.report[1], "3 Artikels geimporteerd");
}

// A missing file is told in a message and ImportParts returns normally; neither the count line nor
// the check's head is written.
TEST_F(PartImportTest, MissingFileShowsItsMessageAndNothingElse) {
  ImportParts(host);

  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], ShownPath(folder.text(), "WinArtik.dta") +
                                  " niet te vinden! Is de Map correct ingevuld?\r\n"
                                  "Werd het programma plinda.exe vooraf uitgevoerd?");
  EXPECT_TRUE(host.report.empty());
  EXPECT_TRUE(host.parts.rows().empty());
}

// A file without records is no error, unlike a missing one: the count line says 0 and the check
// still writes its section.
TEST_F(PartImportTest, EmptyFileImportsNothingThenCountsAndChecks) {
  host.progress_min = 1;  // left so by an earlier import
  WriteParts({});

  ImportParts(host);

  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.report,
            Joined({"", "0 Artikels geimporteerd"}, Joined(kCheckHead, {"Geen fouten gevonden"})));
}

// The check alone, on rows as a user or an import left them (IdNo 45).
struct CheckCase {
  const char* what;
  Fields row;
  // Fields to compare after the check. When this is empty only the report is compared.
  Fields expected;
  const char* finding;  // nullptr: "Geen fouten gevonden"
};

// The check tests Week and Month first, then the period, then the new price, and the last finding
// takes the line. In the case with several findings all three repairs are made, yet only the one
// about the new price is reported.
const CheckCase kCheckCases[] = {
    {"a date in Week passes", {{"Week", std::string("01/03/1999")}}, {}, nullptr},
    {"weekdays with blanks pass", {{"Week", std::string("1 3 5")}}, {}, nullptr},
    {"a dash in Week",
     {{"Week", std::string("1-3")}},
     {{"Week", std::string("1")}},
     kWeekBadCharacter},
    {"Month is not tested when Week is filled",
     {{"Week", std::string("1")}, {"Month", std::string("x")}},
     {},
     nullptr},
    {"Week empty with a Month", {{"Month", std::string("1 15")}}, {{"Week", Null{}}}, nullptr},
    {"Week and Month empty", {}, {{"Week", std::string("1")}}, kWeekAndMonthEmpty},
    {"several findings: one line, the last, every repair",
     {{"NotFrom", k15Jul1998}, {"NotUntil", k1Jul1998}, {"NewPrice", 3.0}},
     {{"Week", std::string("1")}, {"NotFrom", Null{}}, {"NotUntil", Null{}}, {"NewPrice", Null{}}},
     kNewPriceWithoutFrom},
    {"both-empty and the period",
     {{"NotFrom", k15Jul1998}},
     {{"Week", std::string("1")}, {"NotFrom", Null{}}},
     kNotFromAfterNotUntil},
    {"a zero new price counts as none",
     {{"Week", std::string("1")}, {"NewPrice", 0.0}, {"From", k1May1999}},
     {{"From", Null{}}, {"NewPrice", 0.0}},
     kFromWithoutNewPrice},
};

// Each row is stored with Post before the check walks the table. The second run proves that a
// repair never leaves something the check would find again, such as a cleared NewPrice beside a
// From that stayed.
TEST(CheckParts, RepairsEachRowAndWritesOneLineForIt) {
  for (const CheckCase& c : kCheckCases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    host.parts.Append();
    host.parts.SetField("IdNo", std::int64_t{45});
    for (const auto& [field, value] : c.row) host.parts.SetField(field, value);
    host.parts.Post();

    CheckParts(host);

    for (const auto& [field, value] : c.expected)
      EXPECT_EQ(host.parts.Value(0, field), value) << field;
    std::string line = c.finding ? std::string("  45 ") + c.finding : "Geen fouten gevonden";
    EXPECT_EQ(host.report, Joined(kCheckHead, {line}));

    host.report.clear();
    CheckParts(host);  // the repaired table holds nothing more to find
    EXPECT_EQ(host.report, Joined(kCheckHead, {"Geen fouten gevonden"}));
  }
}

TEST(CheckParts, OnAnEmptyTableWritesTheHeadAndTheCleanLine) {
  FakeHost host;
  CheckParts(host);
  EXPECT_EQ(host.report, Joined(kCheckHead, {"Geen fouten gevonden"}));
  // Progress moves one step per row checked, so an empty table gives none.
  EXPECT_EQ(host.progress_steps, 0);
}

}  // namespace
}  // namespace kit
