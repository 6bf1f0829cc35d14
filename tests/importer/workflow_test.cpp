/*
 * Checks the steps around an import: making and judging the settings, refusing an automatic run,
 * and handling the unit of work when something fails. Most tests fill in a fake host, make one
 * call and read back its tables, messages, report and counters. In the RunOperation tests, an
 * ordinary error still commits the rows stored so far, an error that has undone the work leads to
 * a rollback instead, and a unit of work that cannot begin gets neither.
 */
#include "importer/core/workflow.h"

#include <gtest/gtest.h>

#include "importer/core/customer_settings.h"
#include "importer/core/operation.h"
#include "importer/core/operation_error.h"
#include "tests/importer/fake_host.h"

namespace kit {
namespace {

using testing::FakeHost;

TEST(TermFromText, ReadsWholeNumbersOnly) {
  // An empty optional means refused, which keeps it apart from the valid term 0. Blanks around the
  // number are allowed, a tab is not. The smallest int is written as a subtraction because
  // 2147483648 does not fit an int before its minus is applied.
  struct Case {
    const char* text;
    std::optional<std::int32_t> term;
  } cases[] = {
      {"14", 14},
      {" 14 ", 14},
      {"-3", -3},
      {"+7", 7},
      {"0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"", {}},
      {" ", {}},
      {"12a", {}},
      {"1.5", {}},
      {"1 4", {}},
      {"+", {}},
      {"-", {}},
      {"++1", {}},
      {"2147483648", {}},
      {"\t14", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(TermFromText(c.text), c.term) << "'" << c.text << "'";
}

// travin and mardo-migrate both make their settings from item numbers: one
// that names no item must be refused as not filled in, never read past the
// list.
TEST(SettingsFromItems, NamesTheItemsAndRefusesANumberThatNamesNone) {
  // Item numbers start at 1. 4 and 14 are the last that name an item; 5 and 15 are one past the
  // end and give an empty text. An empty term counts as not filled in, whereas "x" is filled in
  // but not whole.
  struct Case {
    int where_no, when_no;
    const char* term;
    const char* where_text;
    const char* when_text;
    CustomerSettingsProblem problem;
  } cases[] = {
      {1, 1, "14", "Bank", "7 dagen", CustomerSettingsProblem::kNone},
      {4, 14, "14", "Winkel", "Einde jaar", CustomerSettingsProblem::kNone},
      {0, 2, "14", "", "14 dagen", CustomerSettingsProblem::kNotFilledIn},
      {5, 2, "14", "", "14 dagen", CustomerSettingsProblem::kNotFilledIn},
      {2, 15, "14", "Domiciliering", "", CustomerSettingsProblem::kNotFilledIn},
      {-1, 0, "14", "", "", CustomerSettingsProblem::kNotFilledIn},
      {1, 1, "", "Bank", "7 dagen", CustomerSettingsProblem::kNotFilledIn},
      {1, 1, "x", "Bank", "7 dagen", CustomerSettingsProblem::kTermNotWhole},
  };
  for (const auto& c : cases) {
    // The folder goes in twice, as the text typed and as the path to use, and both must come out
    // unchanged.
    const ImportSettings settings =
        SettingsFromItems(Cp850Text("C:\\Z\\"), "/z", c.where_no, c.when_no, Cp850Text(c.term));
    EXPECT_EQ(settings.where_text, Cp850Text(c.where_text)) << c.where_no;
    EXPECT_EQ(settings.when_text, Cp850Text(c.when_text)) << c.when_no;
    // The number is kept even when it names no item; 5 stays 5 and just its text is empty. The
    // refusal comes from CheckCustomerSettings.
    EXPECT_EQ(settings.where_no, c.where_no);
    EXPECT_EQ(settings.folder_text.bytes(), "C:\\Z\\");
    EXPECT_EQ(settings.folder_path, "/z");
    EXPECT_EQ(CheckCustomerSettings(settings), c.problem) << c.where_no << " " << c.when_no;
  }
}

TEST(AutomaticImport, MissingSettingImportsNothingAndSaysSoWithItsLineBreak) {
  // The break is a line feed followed by a carriage return, and the comparison below is exact, so
  // their order matters.
  const std::string expected =
      "[Waar], [Wanneer] of [Termijn] in Klanten niet ingevuld\n\rInvullen en herbeginnen";
  // A 0 stands for no item chosen. The last case lacks two settings and must still give a single
  // message.
  struct Case {
    int where_no, when_no;
    const char* term;
  } cases[] = {{1, 0, "14"}, {0, 1, "14"}, {1, 1, ""}, {0, 0, ""}};
  for (const auto& c : cases) {
    FakeHost host;
    host.where_no = c.where_no;
    host.when_no = c.when_no;
    host.term = c.term;
    EXPECT_FALSE(RunAutomaticImport(host));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], expected);
    EXPECT_TRUE(host.report.empty());
    // The settings are judged before any unit of work begins, so there is nothing to commit or
    // roll back.
    EXPECT_EQ(host.work_begun, 0);
  }
}

TEST(AutomaticImport, TermThatIsNoWholeNumberStopsBeforeAnyImport) {
  FakeHost host;
  // Filled in, but not a number: this must give its own message and not the one for a missing
  // setting.
  host.term = "veertien";
  EXPECT_FALSE(RunAutomaticImport(host));
  EXPECT_EQ(host.messages, std::vector<std::string>{"[Termijn] is geen geheel getal"});
  EXPECT_TRUE(host.report.empty());
}

TEST(RunOperation, ErrorDropsTheRowBeingFilledKeepsTheRestAndShowsTheMessage) {
  FakeHost host;
  bool ok = RunOperation(host, host, [&host] {
    host.TableOf(RecordKind::kRounds).Append();
    host.TableOf(RecordKind::kRounds).SetField("IdNo", std::int64_t{1});
    // Append stores the row filled so far before it opens a new one. At the throw, row 1 is
    // therefore stored and row 2 still open, which is why one row remains.
    host.TableOf(RecordKind::kRounds).Append();
    host.TableOf(RecordKind::kRounds).SetField("IdNo", std::int64_t{2});
    throw DateConversionError(Cp850Text("31/02/1998"));
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(host.rounds.RowCount(), 1);
  EXPECT_EQ(host.rounds.Value(0, "IdNo"), FieldValue{std::int64_t{1}});
  EXPECT_EQ(host.messages, std::vector<std::string>{"'31/02/1998' is not a valid date"});
  EXPECT_EQ(host.work_begun, 1);
  // An ordinary error ends in a commit, not a rollback; rolling back would lose row 1 as well.
  EXPECT_EQ(host.work_committed, 1);
  EXPECT_EQ(host.work_rolled_back, 0);
}

TEST(RunOperation, TableThatRefusesARowStopsTheOperation) {
  FakeHost host;
  // Set before the run, and met at the second Append: the first merely opens a row, so there is
  // nothing to store until then.
  host.rounds.FailNextStore();
  bool ok = RunOperation(host, host, [&host] {
    host.TableOf(RecordKind::kRounds).Append();
    host.TableOf(RecordKind::kRounds).Append();  // storing the first row fails
    host.AddLine(Cp850Text("never"));
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(host.rounds.RowCount(), 0);
  EXPECT_TRUE(host.report.empty());
  EXPECT_EQ(host.messages, std::vector<std::string>{"the table refused the row"});
}

// A host whose commits fail as a database does that has undone the unit of
// work by itself.
class HostThatUndoesItsCommits : public FakeHost {
 public:
  void CommitWork() override {
    // Counted before the throw, so a commit that fails shows up as an attempt in work_committed.
    ++work_committed;
    if (!commit_error.empty()) throw WorkUndoneError(Utf8String(commit_error));
  }
  // Empty lets commits succeed. Set it before RunOperation is called.
  std::string commit_error;
};

TEST(RunOperation, AfterAnErrorThatUndidTheWorkCommitsNothingAndSaysSo) {
  const std::string undone(kWorkUndoneMessage);
  struct Case {
    const char* name;
    const char* op_error;      // "" when the operation itself succeeds
    bool op_error_undoes;      // the operation's error is a WorkUndoneError
    const char* commit_error;  // "" when the commits succeed
    // All parts arrive in one message, joined by \r\n: the operation's error if there is one, then
    // that of the commit, then the notice that the work was undone.
    std::string message;
    int commits;
  } cases[] = {
      {"an error that undoes", "database or disk is full", true, "",
       "database or disk is full\r\n" + undone, 0},
      {"a commit that undoes", "", false, "disk I/O error", "disk I/O error\r\n" + undone, 1},
      {"an ordinary error, then a commit that undoes", "31/02/1998", false, "disk I/O error",
       "'31/02/1998' is not a valid date\r\ndisk I/O error\r\n" + undone, 1},
  };
  for (const Case& c : cases) {
    HostThatUndoesItsCommits host;
    host.commit_error = c.commit_error;
    const bool ok = RunOperation(host, host, [&c, &host] {
      host.TableOf(RecordKind::kRounds).Append();
      host.TableOf(RecordKind::kRounds).SetField("IdNo", std::int64_t{1});
      // Stores the first row, so that there is work to lose when the error comes.
      host.TableOf(RecordKind::kRounds).Append();
      // Picks the case's error. With an empty op_error neither line throws, the operation
      // succeeds, and the failure is left to the commit.
      if (c.op_error_undoes) throw WorkUndoneError(Utf8String(c.op_error));
      if (*c.op_error) throw DateConversionError(Cp850Text(c.op_error));
    });
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(host.work_committed, c.commits) << c.name;
    // The rollback is expected in all three cases, also where the commit itself had failed.
    EXPECT_EQ(host.work_rolled_back, 1) << c.name;
  }
}

TEST(RunOperation, AUnitOfWorkThatCannotBeginRunsNothingAndShowsOnlyItsMessage) {
  FakeHost host;
  host.begin_work_error = "Mardo.db is in gebruik door een ander programma";
  // Set by the operation alone, so it shows whether RunOperation called it.
  bool ran = false;
  EXPECT_FALSE(RunOperation(host, host, [&ran] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(host.messages, std::vector<std::string>{host.begin_work_error});
  EXPECT_EQ(host.work_committed + host.work_rolled_back, 0);
}

TEST(EmptyTable, RemovesEveryRowAndWritesNoReport) {
  FakeHost host;
  host.bills.Append();
  // Leaves one row stored and a second still open, and the table must be empty afterwards.
  host.bills.Append();
  EmptyTable(host, host, RecordKind::kBills);
  EXPECT_EQ(host.bills.RowCount(), 0);
  EXPECT_TRUE(host.report.empty());
}

}  // namespace
}  // namespace kit
