// The checks made on each row as an import stores it: the import gives the
// same report, progress, display suspensions and rows as when the check
// walks the table afterwards, and the findings stand for that walk only
// when the import's rows are the whole table. And the one driver of the
// checks, RowCheck, which makes lines, steps and repairs alike either way.
#include "importer/core/import_findings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "importer/core/dates.h"
#include "importer/core/imports.h"
#include "importer/core/operation.h"
#include "importer/core/row_check.h"
#include "importer/core/values.h"
#include "tests/importer/fake_host.h"
#include "tests/importer/transfer_fixtures.h"
#include "transfer/win_abon.h"
#include "transfer/win_klant.h"

namespace kit {
namespace {

using testing::FakeHost;
using testing::TempFolder;
using testing::TransferRecords;

// Everything an operation shows of itself, in its order, and the rows it
// leaves.
struct Outcome {
  bool succeeded;
  std::vector<std::string> report, messages;
  std::vector<std::size_t> lines_at_step;  // the report's length at each step of the bar
  std::vector<int> positions_at_step;
  int progress_min, progress_max, progress_position;
  std::vector<TableRow> rows;
};

// Runs import on the files of folder, the check after it finding on the
// import (the table reads back as set) or walking the table.
Outcome RunImport(void (*import)(const ImportHost&), RecordKind kind, const TempFolder& folder,
                  bool walked) {
  FakeHost host;
  host.folder = folder.text();
  std::vector<std::size_t> lines_at_step;
  host.on_step = [&] { lines_at_step.push_back(host.report.size()); };
  if (walked) host.table(kind).ClaimNotToReadBackAsSet();
  const bool succeeded = RunOperation(host, import);
  return {succeeded,
          host.report,
          host.messages,
          lines_at_step,
          host.positions_at_step,
          host.progress_min,
          host.progress_max,
          host.progress_position,
          host.table(kind).rows()};
}

void ExpectTheSame(const Outcome& found, const Outcome& walked) {
  EXPECT_EQ(found.succeeded, walked.succeeded);
  EXPECT_EQ(found.report, walked.report);
  EXPECT_EQ(found.messages, walked.messages);
  EXPECT_EQ(found.lines_at_step, walked.lines_at_step);
  EXPECT_EQ(found.positions_at_step, walked.positions_at_step);
  EXPECT_EQ(found.progress_min, walked.progress_min);
  EXPECT_EQ(found.progress_max, walked.progress_max);
  EXPECT_EQ(found.progress_position, walked.progress_position);
  EXPECT_EQ(found.rows, walked.rows);
}

bool Reports(const Outcome& outcome, std::string_view text) {
  for (const std::string& line : outcome.report)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// A DDMMYY number: mostly a real day of 1998 or 1999, sometimes none.
std::int32_t Ddmmyy(std::mt19937& random) {
  if (random() % 3 == 0) return 0;
  return static_cast<std::int32_t>((1 + random() % 28) * 10000 + (1 + random() % 12) * 100 + 98 +
                                   random() % 2);
}

// Patterns of every kind, good and bad: days, a weekday, month days, and a
// period whose first delivery may be no date or come without a period.
std::string Pattern(std::mt19937& random) {
  auto digits = [&random](int count, int below) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % below);
    return text;
  };
  switch (random() % 6) {
    case 0:
      return "D" + digits(7, 3);
    case 1:
      return "W" + digits(1, 10);
    case 2:
      return "M" + digits(2, 4) + " " + digits(1, 10);
    case 3: {
      const char* const periods[] = {"1", "12", ""};
      const char* const gaps[] = {" ", "  ", "   "};
      return std::string("P") + periods[random() % 3] + gaps[random() % 3] + digits(1, 4) +
             digits(1, 10) + "0" + digits(1, 3) + "99";
    }
    case 4:
      return " ";
    default:
      return "";
  }
}

TEST(FindingsOfTheSubscriptionImport, GiveWhatTheWalkAfterItGives) {
  std::mt19937 random(15);
  std::vector<winabon::Record> records;
  for (int i = 0; i < 400; ++i) {
    winabon::Record r;
    r.cus_no = static_cast<std::int32_t>(random() % 10) - 1;
    for (winabon::Slot& slot : r.slots) {
      if (random() % 4 != 0) continue;
      slot.par_no = static_cast<std::int32_t>(1 + random() % 50);
      slot.pattern = Pattern(random);
      slot.hol1_begin = random() % 50 == 0 ? 310299 : Ddmmyy(random);  // replaced
      slot.hol1_end = Ddmmyy(random);
      slot.hol2_begin = Ddmmyy(random);
      slot.hol2_end = Ddmmyy(random);
    }
    records.push_back(r);
  }
  TempFolder folder;
  folder.WriteFile("WinAbon.dta", TransferRecords(records));

  const Outcome found = RunImport(ImportSubscriptions, RecordKind::kSubscriptions, folder, false);
  const Outcome walked = RunImport(ImportSubscriptions, RecordKind::kSubscriptions, folder, true);

  ExpectTheSame(found, walked);
  ASSERT_TRUE(found.succeeded);
  // The fixture holds every finding the check can make of imported rows (a
  // Month from a pattern holds only digits and blanks).
  for (const char* text : {"Datum in [Week] ongeldig!", "Ongeldig karakter in [Week]!",
                           "[Week] en [Maand] waren beiden leeg!", "Vac1Begin was later",
                           "Vac2Begin was later", "[Hol1Begin] vervangen"})
    EXPECT_TRUE(Reports(found, text)) << text;
}

TEST(FindingsOfTheSubscriptionImport, AnImportThatStopsLeavesItsRowsUnrepairedEitherWay) {
  winabon::Record r;
  r.cus_no = 1;
  r.slots[0] = {1, 0, 0, 0, 0, 0, " "};        // the check would set Week to 1
  r.slots[1] = {2, 0, 310299, 0, 0, 0, "W1"};  // no date: the import stops
  TempFolder folder;
  folder.WriteFile("WinAbon.dta", TransferRecords(std::vector<winabon::Record>{r}));

  const Outcome found = RunImport(ImportSubscriptions, RecordKind::kSubscriptions, folder, false);

  ExpectTheSame(found, RunImport(ImportSubscriptions, RecordKind::kSubscriptions, folder, true));
  EXPECT_FALSE(found.succeeded);
  ASSERT_EQ(found.rows.size(), 1u);
  MemoryTable subs(MardoTable("Subscriptions"));
  EXPECT_EQ(found.rows[0][subs.FieldOf("Week").column()], FieldValue(Null{}));
}

TEST(FindingsOfTheCustomerImport, GiveWhatTheWalkAfterItGives) {
  const char* const numbers[] = {
      "000-0000097-00", "000-0000001-02", "1234567890", "", "BE 000.0000001.01", "-", "12", "  "};
  std::mt19937 random(97);
  std::vector<winklant::Record> records;
  for (int i = 0; i < 300; ++i) {
    winklant::Record r;
    if (random() % 10 != 0) r.name = "Klant " + std::to_string(i);
    r.street = "Kerkstraat";
    r.bank_no = numbers[random() % std::size(numbers)];
    r.language = 'N';
    records.push_back(r);
  }
  TempFolder folder;
  folder.WriteFile("WinKlant.dta", TransferRecords(records));

  const Outcome found = RunImport(ImportCustomers, RecordKind::kCustomers, folder, false);

  ExpectTheSame(found, RunImport(ImportCustomers, RecordKind::kCustomers, folder, true));
  ASSERT_TRUE(found.succeeded);
  EXPECT_TRUE(Reports(found, "BankNummer Fout"));
}

// A finding whose line is the row's IdNo alone.
constexpr FindingKind kIdNoFinding{"id_no", "", "", FindingShape::kReplaced};

// A table with one Week field to test: the finding is the row's IdNo.
class Findings : public ::testing::Test {
 protected:
  void AppendRows(ImportFindings& findings, std::initializer_list<bool> found) {
    for (bool with_finding : found) {
      findings.Append();
      subs.SetField("IdNo", ++id_no);
      findings.Found(
          with_finding ? RowFinding{Finding{kIdNoFinding, id_no}, {{subs.FieldOf("Week"), Null{}}}}
                       : RowFinding{});
    }
    findings.Post();
  }
  std::vector<std::int64_t> RowsFound(ImportFindings& findings) {
    const auto* all = findings.ForTheWholeTable();
    if (!all) return {-1};
    std::vector<std::int64_t> rows;
    for (const auto& f : *all) {
      rows.push_back(f.row);
      EXPECT_EQ(LineOf(*f.found.found), std::to_string(f.row));
    }
    return rows;
  }
  MemoryTable subs{MardoTable("Subscriptions")};
  std::int64_t id_no = 0;
};

TEST_F(Findings, AreKeptInRowOrderWithTheKeysTheRowsGot) {
  ImportFindings findings(subs);
  AppendRows(findings, {false, true, true, false, true});
  EXPECT_EQ(RowsFound(findings), (std::vector<std::int64_t>{2, 3, 5}));
  for (const auto& f : *findings.ForTheWholeTable())
    EXPECT_EQ(subs.Value(static_cast<std::size_t>(f.row - 1), "Key"), FieldValue(f.key));
}

TEST_F(Findings, StandForNoWalkWhenTheTableHadRowsReadsBackOtherwiseOrHasTooMany) {
  ImportFindings first(subs);
  AppendRows(first, {false});  // a row already there
  ImportFindings after_a_row(subs);
  AppendRows(after_a_row, {true});
  EXPECT_EQ(RowsFound(after_a_row), std::vector<std::int64_t>{-1});

  subs.Empty();
  ImportFindings too_many(subs, 2);
  AppendRows(too_many, {true, true, true});
  EXPECT_EQ(RowsFound(too_many), std::vector<std::int64_t>{-1});

  subs.Empty();
  subs.ClaimNotToReadBackAsSet();
  ImportFindings not_as_set(subs);
  AppendRows(not_as_set, {true});
  EXPECT_EQ(RowsFound(not_as_set), std::vector<std::int64_t>{-1});
}

TEST_F(Findings, GiveUpOnADateOutsideTheFourDigitYears) {
  EXPECT_TRUE(ImportFindings::ReadsBackAs(FieldValue(std::string("x"))));
  EXPECT_TRUE(ImportFindings::ReadsBackAs(FieldValue(kLastFourDigitYearDate)));
  EXPECT_FALSE(ImportFindings::ReadsBackAs(FieldValue(Date{kLastFourDigitYearDate.day + 1})));
  EXPECT_FALSE(ImportFindings::ReadsBackAs(FieldValue(Date{kFirstFourDigitYearDate.day - 1})));
  ImportFindings findings(subs);
  AppendRows(findings, {true});
  findings.GiveUp();
  EXPECT_EQ(RowsFound(findings), std::vector<std::int64_t>{-1});
}

// The driver, with a check that finds an empty Week: the row's IdNo is its
// line, and Week becomes 1.
struct RunCase {
  const char* what;
  std::vector<std::string> weeks;  // of the rows, in order
  LineAt line_at;
  std::vector<std::string> report;
  std::vector<std::size_t> lines_at_step;  // the report's length at each step
  bool found;
};

const RunCase kRunCases[] = {
    {"lines before their steps",
     {"1", "", "", "2"},
     LineAt::kBeforeStep,
     {"2", "3"},
     {0, 1, 2, 2},
     true},
    {"lines after their steps",
     {"1", "", "", "2"},
     LineAt::kAfterStep,
     {"2", "3"},
     {0, 0, 1, 2},
     true},
    {"the first and the last row found",
     {"", "1", ""},
     LineAt::kAfterStep,
     {"1", "3"},
     {0, 1, 1},
     true},
    {"nothing found", {"1", "2"}, LineAt::kBeforeStep, {}, {0, 0}, false},
    {"an empty table is checked once, as a row without values",
     {},
     LineAt::kBeforeStep,
     {},
     {0},
     false},
};

TEST(RowCheck, ReportsStepsAndRepairsAlikeWalkingOrFromTheImportsFindings) {
  for (const RunCase& c : kRunCases) {
    for (const bool on_import : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (on_import ? ", found on the import" : ", walked"));
      FakeHost host;
      Table& subs = host.subscriptions;
      const Field id_no = subs.FieldOf("IdNo"), week = subs.FieldOf("Week");
      std::size_t checked = 0;
      const RowCheck::Check check = [&](Table& table) -> RowFinding {
        ++checked;
        // A row without values (that of an empty table) is sound.
        if (table.GetField(week) != FieldValue(Null{}) ||
            table.GetField(id_no) == FieldValue(Null{}))
          return {};
        return {Finding{kIdNoFinding, ValueToInt(table.GetField(id_no))},
                {{week, std::string("1")}}};
      };
      ImportFindings findings(subs);
      std::int64_t next_id_no = 0;
      for (const std::string& w : c.weeks) {
        findings.Append();
        subs.SetField(id_no, ++next_id_no);
        subs.SetField(week, w);
        if (on_import) findings.Found(check(subs));
      }
      findings.Post();
      checked = 0;
      std::vector<std::size_t> lines_at_step;
      host.on_step = [&] { lines_at_step.push_back(host.report.size()); };

      RowCheck rows(subs, {id_no, week}, on_import ? &findings : nullptr);
      EXPECT_EQ(rows.Run(host, host, c.line_at, check), c.found);

      EXPECT_EQ(host.report, c.report);
      EXPECT_EQ(lines_at_step, c.lines_at_step);
      // Rows found on the import are not read back; an empty table is walked.
      const bool walked = !on_import || c.weeks.empty();
      EXPECT_EQ(checked, walked ? std::max<std::size_t>(c.weeks.size(), 1) : 0);
      ASSERT_EQ(host.subscriptions.rows().size(), c.weeks.size());
      for (std::size_t i = 0; i < c.weeks.size(); ++i)
        EXPECT_EQ(host.subscriptions.Value(i, "Week"),
                  FieldValue(c.weeks[i].empty() ? std::string("1") : c.weeks[i]));
    }
  }
}

}  // namespace
}  // namespace kit
