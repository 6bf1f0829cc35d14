// The round import (WinRonde.dta into Rounds).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "importer/core/imports.h"
#include "importer/core/operation.h"
#include "tests/importer/fake_host.h"
#include "tests/importer/transfer_fixtures.h"
#include "transfer/win_ronde.h"

namespace kit {
namespace {

// (IdNo, CusNo, RoundNo)
using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

// The whole report of one import run. The third line holds a single space, not an empty text, and
// the count line keeps the plural for every number.
std::vector<std::string> Report(int rows) {
  return {"", "Ronden", " ", std::to_string(rows) + " Ronden geimporteerd"};
}

class RoundImport : public testing::ImportTest {
 protected:
  // std::get throws on a Null or a value of another kind, so a field the import left unset fails
  // the test instead of passing as 0.
  std::vector<Row> Rows() const {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < host.rounds.rows().size(); ++i)
      rows.emplace_back(std::get<std::int64_t>(host.rounds.Value(i, "IdNo")),
                        std::get<std::int64_t>(host.rounds.Value(i, "CusNo")),
                        std::get<std::int64_t>(host.rounds.Value(i, "RoundNo")));
    return rows;
  }
};

TEST_F(RoundImport, EachRoundGetsItsOwnBlockOfIdentifiers) {
  // Each pair is (round, customer). RoundNo becomes the round plus 1, and IdNo is RoundNo times
  // 1000000 plus 10 for each record kept so far in that round: the second record of round 1 gets
  // 2000000 + 20.
  WriteRounds({{1, 7}, {1, 9}, {2, 7}});
  ASSERT_TRUE(RunOperation(host, ImportRounds));
  EXPECT_EQ(Rows(), (std::vector<Row>{{2000010, 7, 2}, {2000020, 9, 2}, {3000010, 7, 3}}));
  EXPECT_EQ(host.report, Report(3));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.progress_min, 1);
  EXPECT_EQ(host.progress_max, 3);
  EXPECT_EQ(host.progress_position, 3);  // not set back
}

TEST_F(RoundImport, InterleavedRoundsAdvanceOnlyTheirOwnCounter) {
  WriteRounds({{1, 7}, {20, 8}, {1, 9}, {20, 10}, {1, 11}});
  ASSERT_TRUE(RunOperation(host, ImportRounds));
  EXPECT_EQ(Rows(), (std::vector<Row>{{2000010, 7, 2},
                                      {21000010, 8, 21},
                                      {2000020, 9, 2},
                                      {21000020, 10, 21},
                                      {2000030, 11, 2}}));
}

TEST_F(RoundImport, RecordsOutsideTheRangesAreDroppedWithoutAProgressStep) {
  // A record is kept for a round from 1 to 20 and a customer above 0, here only {1, 5} and {1, 6}.
  // Dropped records use up no identifier, so these two get 2000010 and 2000020.
  WriteRounds({{0, 7}, {1, 5}, {21, 7}, {-1, 7}, {1, 0}, {1, -3}, {0, 0}, {1, 6}, {INT32_MIN, -1}});
  ASSERT_TRUE(RunOperation(host, ImportRounds));
  EXPECT_EQ(Rows(), (std::vector<Row>{{2000010, 5, 2}, {2000020, 6, 2}}));
  EXPECT_EQ(host.report, Report(2));
  EXPECT_EQ(host.progress_max, 9);  // counts skipped records too
  EXPECT_EQ(host.progress_steps, 2);
  EXPECT_EQ(host.progress_position, 2);
}

TEST_F(RoundImport, SecondRunWithoutEmptyingAppendsTheSameIdentifiersAgain) {
  WriteRounds({{1, 7}, {2, 8}});
  ASSERT_TRUE(RunOperation(host, ImportRounds));
  // The counters begin again in each run, so the identifiers repeat when the table still holds the
  // earlier rows.
  ASSERT_TRUE(RunOperation(host, ImportRounds));
  EXPECT_EQ(Rows(),
            (std::vector<Row>{{2000010, 7, 2}, {3000010, 8, 3}, {2000010, 7, 2}, {3000010, 8, 3}}));
  // The first four lines belong to the first run. The second count is 4, the rows now in the
  // table, not the 2 just read.
  EXPECT_EQ(std::vector<std::string>(host.report.begin() + 4, host.report.end()), Report(4));
}

TEST_F(RoundImport, MissingFileLeavesExactlyTheSectionHeadAndShowsTheMessage) {
  host.folder = folder.text() + "nergens/";
  // A missing file is told by a message and is no failed operation, so the result is still true.
  EXPECT_TRUE(RunOperation(host, ImportRounds));
  EXPECT_EQ(host.report, (std::vector<std::string>{"", "Ronden"}));
  EXPECT_EQ(host.messages, std::vector<std::string>{
                               testing::ShownPath(folder.text() + "nergens/", "WinRonde.dta") +
                               " niet te vinden! Is de Map correct "
                               "ingevuld?\r\nWerd het programma plinda.exe vooraf "
                               "uitgevoerd?"});
  EXPECT_EQ(host.rounds.RowCount(), 0);
}

TEST_F(RoundImport, EmptyFileImportsNothingAndWritesItsCount) {
  WriteRounds({});
  ASSERT_TRUE(RunOperation(host, ImportRounds));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.report, Report(0));
  EXPECT_EQ(host.progress_min, 1);
  // With no records the maximum, 0, lies below the minimum, 1.
  EXPECT_EQ(host.progress_max, 0);
}

}  // namespace
}  // namespace kit
