// What the database table adds to the contract: the forms the values take in
// Mardo.db, the true row count, and the messages of a database that refuses.
#include "importer/db/sql_table.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "importer/core/dates.h"
#include "importer/core/import_findings.h"
#include "importer/db/sql_values.h"
#include "tests/db/db_test_support.h"

namespace kit {
namespace {

using testing::InsertRows;
using testing::OtherProgram;
using testing::TempMardo;

class SqlTableTest : public ::testing::Test {
 protected:
  TempMardo folder;
  std::unique_ptr<MardoDatabase> db = folder.Open();
  SqlTable& bills = db->table("Bills");
};

TEST_F(SqlTableTest, StoresDatesAsIsoTextTextsDecodedFromCodePage850AndEmptyAsNull) {
  SqlTable& customers = db->table("Customers");
  customers.Append();
  customers.SetField("IdNo", std::int64_t{3});
  customers.SetField("BilledTo", Date{36525});
  customers.SetField("Name", std::string("Caf\x82 \"De Zon\""));
  customers.SetField("Street", std::string(""));
  customers.SetField("Where", std::int64_t{0});
  customers.Post();

  OtherProgram other(folder.db_path());
  EXPECT_EQ(other.Value("SELECT \"BilledTo\" FROM \"Customers\""), "1999-12-31");
  EXPECT_EQ(other.Value("SELECT typeof(\"BilledTo\") FROM \"Customers\""), "text");
  EXPECT_EQ(other.Value("SELECT \"Name\" FROM \"Customers\""), "Caf\xC3\xA9 \"De Zon\"");
  EXPECT_EQ(other.Value("SELECT \"Street\" FROM \"Customers\""), "NULL");
  EXPECT_EQ(other.Value("SELECT typeof(\"IdNo\") FROM \"Customers\""), "integer");
  EXPECT_EQ(other.Value("SELECT \"Where\" FROM \"Customers\""), "0");
}

TEST_F(SqlTableTest, ReadsBackAsSetOnlyWhileTheTableIsAsTheSchemaMakesIt) {
  SqlTable& subs = db->table("Subscriptions");
  EXPECT_TRUE(subs.ReadsBackAsSet());
  EXPECT_TRUE(bills.ReadsBackAsSet());
  OtherProgram other(folder.db_path());
  other.Exec(
      "CREATE TRIGGER \"WeekOne\" AFTER INSERT ON \"Subscriptions\" BEGIN "
      "UPDATE \"Subscriptions\" SET \"Week\" = '1' WHERE \"Key\" = NEW.\"Key\"; END");
  EXPECT_FALSE(subs.ReadsBackAsSet());
  EXPECT_TRUE(bills.ReadsBackAsSet());
  other.Exec("DROP TRIGGER \"WeekOne\"");
  EXPECT_TRUE(subs.ReadsBackAsSet());
}

// A Week of another type stores "007" as the number 7.
TEST(SqlTableOfAnotherSchema, DoesNotReadBackAsSet) {
  TempMardo folder;
  {
    OtherProgram other(folder.db_path());
    other.Exec(
        "DROP TABLE \"Subscriptions\"; CREATE TABLE \"Subscriptions\" (\"Key\" INTEGER PRIMARY "
        "KEY, \"IdNo\" INTEGER, \"CusNo\" INTEGER, \"ParNo\" INTEGER, \"Week\" INTEGER, "
        "\"Month\" TEXT, \"Hol1Begin\" DATE, \"Hol1End\" DATE, \"Hol2Begin\" DATE, "
        "\"Hol2End\" DATE, \"Once\" DATE)");
  }
  std::unique_ptr<MardoDatabase> db = folder.Open();
  SqlTable& subs = db->table("Subscriptions");
  EXPECT_FALSE(subs.ReadsBackAsSet());
  EXPECT_TRUE(db->table("Customers").ReadsBackAsSet());
  subs.Append();
  subs.SetField("Week", std::string("007"));
  subs.First();
  EXPECT_EQ(subs.GetField("Week"), FieldValue(std::string("7")));
}

// Rows another program stored after travin counted the table come before
// those of an import: the findings made on the import do not stand for them.
TEST_F(SqlTableTest, FindingsOfAnImportDoNotStandForRowsAnotherProgramStored) {
  SqlTable& subs = db->table("Subscriptions");
  for (bool other_rows : {false, true}) {
    SCOPED_TRACE(other_rows);
    subs.Empty();
    if (other_rows) InsertRows(folder.db_path(), "Subscriptions", 2);
    ASSERT_EQ(subs.RowCount(), 0);
    ImportFindings findings(subs);
    findings.Append();
    subs.SetField("IdNo", std::int64_t{1});
    findings.Found(
        {Finding(findings::kWeekBadCharacter, 1), {{subs.FieldOf("Week"), std::string("1")}}});
    findings.Post();
    EXPECT_EQ(findings.ForTheWholeTable() == nullptr, other_rows);
  }
}

TEST(IsoDates, OnlyARealDateInExactlyTheIsoFormReadsBack) {
  for (const char* text : {"2000-02-29", "0001-01-01", "9999-12-31", "1999-12-31"})
    EXPECT_EQ(IsoDate(*DateFromIso(text)), text) << text;
  for (const char* text :
       {"1900-02-29", "2023-02-29", "1999-04-31", "0000-01-01", "1999-13-01", "1999-00-10",
        "1999-01-00", "1999-1-01", "1999/01/01", "1999-01-0x", "+999-01-01", "1999-01-01 "})
    EXPECT_FALSE(DateFromIso(text)) << text;
}

// The text of each day is kept once made: days that share a place in what
// is kept, and a day written again from there, read the same as when made.
TEST(IsoDates, EveryDayWrittenAgainReadsAsWhenMade) {
  std::string text;
  for (int pass = 0; pass < 2; ++pass)
    for (std::int32_t day = 30000; day < 50000; day += 7) {
      WriteIsoDate(Date{day}, text);
      const CivilDate civil = CivilFromDate(Date{day});
      char want[11];
      std::snprintf(want, sizeof want, "%04d-%02d-%02d", civil.year, civil.month, civil.day);
      ASSERT_EQ(text, want) << day << " pass " << pass;
    }
}

TEST_F(SqlTableTest, ColumnsNamedAfterSqlWordsWork) {
  bills.Append();
  for (const char* field : {"From", "Until", "Date", "On"}) bills.SetField(field, Date{18264});
  bills.First();
  for (const char* field : {"From", "Until", "Date", "On"})
    EXPECT_EQ(bills.GetField(field), FieldValue(Date{18264})) << field;
}

TEST_F(SqlTableTest, ReadsValuesAnotherProgramStoredInOtherForms) {
  OtherProgram other(folder.db_path());
  other.Exec(
      "INSERT INTO \"Bills\" (\"IdNo\", \"From\", \"Total\", \"Vat\") "
      "VALUES ('12', '01/01/1950', 3.0, NULL)");
  SqlTable fresh(db->connection(), MardoTable("Bills"));
  fresh.First();
  EXPECT_EQ(fresh.GetField("IdNo"), FieldValue(std::int64_t{12}));
  EXPECT_EQ(fresh.GetField("From"), FieldValue(Date{18264}));
  EXPECT_EQ(fresh.GetField("Total"), FieldValue(std::int64_t{3}));
  EXPECT_TRUE(IsNull(fresh.GetField("Vat")));
}

TEST_F(SqlTableTest, CountsTheRowsThatAreThereWhenOpened) {
  OtherProgram other(folder.db_path());
  other.Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
      "INSERT INTO \"Rounds\" (\"IdNo\") SELECT i FROM n");
  SqlTable rounds(db->connection(), MardoTable("Rounds"));
  EXPECT_EQ(rounds.RowCount(), 1000);
  rounds.Append();
  EXPECT_EQ(rounds.RowCount(), 1001);
}

TEST_F(SqlTableTest, ARowEditedWhileTheWalkRunsIsVisitedOnce) {
  for (std::int64_t id : {1, 2, 3}) {
    bills.Append();
    bills.SetField("IdNo", id);
  }
  int visited = 0;
  for (bills.First(); !bills.Eof(); bills.Next()) {
    bills.Edit();
    bills.SetField("BillNo", std::int64_t{99});
    ++visited;
  }
  EXPECT_EQ(visited, 3);
  OtherProgram other(folder.db_path());
  EXPECT_EQ(other.Value("SELECT COUNT(*) FROM \"Bills\" WHERE \"BillNo\" = 99"), "3");
}

// A walk reads rows in blocks; across the block ends it still sees every row
// once, in order, with the edits of the walk stored.
TEST_F(SqlTableTest, AWalkOverSeveralReadAheadBlocksSeesEveryRowOnceInOrder) {
  constexpr std::int64_t kRows = 2 * SqlTable::kReadAhead + 3;
  db->BeginWork();
  for (std::int64_t id = 1; id <= kRows; ++id) {
    bills.Append();
    bills.SetField("IdNo", id);
  }
  std::vector<std::int64_t> seen;
  for (bills.First(); !bills.Eof(); bills.Next()) {
    seen.push_back(std::get<std::int64_t>(bills.GetField("IdNo")));
    if (seen.back() % 2 == 0) {
      bills.Edit();
      bills.SetField("BillNo", seen.back());
    }
  }
  db->CommitWork();
  std::vector<std::int64_t> expected(kRows);
  for (std::int64_t i = 0; i < kRows; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(seen, expected);
  OtherProgram other(folder.db_path());
  EXPECT_EQ(other.Value("SELECT COUNT(*) FROM \"Bills\" WHERE \"BillNo\" = \"IdNo\""),
            std::to_string(kRows / 2));
}

// A walk reads its rows into the same places again and again: each row shows
// its own texts (longer, shorter or none) whether the walk reads every field
// or a few, and edits of a field the walk does not read are stored.
TEST_F(SqlTableTest, RowsReadIntoTheSamePlacesShowOnlyTheirOwnValues) {
  SqlTable& towns = db->table("Towns");
  constexpr std::int64_t kRows = 2 * SqlTable::kReadAhead + 3;
  auto name_of = [](std::int64_t id) {
    if (id % 3 == 0) return FieldValue(Null{});
    return FieldValue("Town " + std::to_string(id) +
                      std::string(static_cast<std::size_t>(id % 7) * 5, 'x'));
  };
  db->BeginWork();
  for (std::int64_t id = 1; id <= kRows; ++id) {
    towns.Append();
    towns.SetField("IdNo", id);
    towns.SetField("Name", name_of(id));
  }
  {
    FieldsRead only_names(towns, {towns.FieldOf("Name")});
    std::int64_t id = 0;
    for (towns.First(); !towns.Eof(); towns.Next()) {
      ++id;
      ASSERT_EQ(towns.GetField("Name"), name_of(id)) << id;
      towns.Edit();
      towns.SetField("IdNo", -id);
    }
    EXPECT_EQ(id, kRows);
  }
  std::int64_t id = 0;
  for (towns.First(); !towns.Eof(); towns.Next()) {
    ++id;
    ASSERT_EQ(towns.GetField("IdNo"), FieldValue(-id));
    ASSERT_EQ(towns.GetField("Name"), name_of(id)) << id;
  }
  db->CommitWork();
  EXPECT_EQ(id, kRows);
}

TEST_F(SqlTableTest, AValueThatDoesNotFitStopsTheWalkAtItsOwnRow) {
  OtherProgram other(folder.db_path());
  other.Exec("INSERT INTO \"Bills\" (\"IdNo\") VALUES (1), ('not a number'), (3)");
  SqlTable fresh(db->connection(), MardoTable("Bills"));
  fresh.First();
  EXPECT_EQ(fresh.GetField("IdNo"), FieldValue(std::int64_t{1}));
  EXPECT_THROW(fresh.Next(), TableError);
  EXPECT_EQ(fresh.GetField("IdNo"), FieldValue(std::int64_t{1}));  // still on the row before
  EXPECT_THROW(fresh.Next(), TableError);
}

// Rows read ahead are not kept past the end of the transaction: another
// program may change them before the next one.
TEST_F(SqlTableTest, AfterACommitTheWalkReadsWhatAnotherProgramChanged) {
  for (std::int64_t id : {1, 2}) {
    bills.Append();
    bills.SetField("IdNo", id);
  }
  db->BeginWork();
  bills.First();
  db->CommitWork();
  OtherProgram(folder.db_path()).Exec("UPDATE \"Bills\" SET \"BillNo\" = 7 WHERE \"IdNo\" = 2");
  db->BeginWork();
  bills.Next();
  EXPECT_EQ(bills.GetField("BillNo"), FieldValue(std::int64_t{7}));
  db->CommitWork();
}

// However a unit of work left its walk (stopped inside a block read ahead, a
// row edited, a new row dropped again, which reads the last row), its commit
// leaves no statement holding a read open: another program writes at once.
TEST_F(SqlTableTest, AfterACommitNoStatementKeepsTheDatabaseReadOpen) {
  db->BeginWork();
  for (std::int64_t id = 1; id <= 600; ++id) {
    bills.Append();
    bills.SetField("IdNo", id);
  }
  db->CommitWork();
  db->BeginWork();
  bills.First();
  for (int i = 0; i < SqlTable::kReadAhead + 44; ++i) bills.Next();
  bills.Edit();
  bills.SetField("BillNo", std::int64_t{5});
  bills.Append();
  bills.Cancel();
  db->CommitWork();
  EXPECT_EQ(db->connection().ActiveStatements(), 0);
  OtherProgram other(folder.db_path(), 1000);
  other.Exec("INSERT INTO \"Bills\" (\"IdNo\") VALUES (601)");
  EXPECT_EQ(other.Value("SELECT \"BillNo\" FROM \"Bills\" WHERE \"IdNo\" = 301"), "5");
}

// A new row's INSERT leaves its empty columns out. Rows of many shapes, each
// shape often enough to get a statement of its own, come back as they were
// set, and a column with a default of its own is stored empty, not with it.
TEST_F(SqlTableTest, RowsWithEmptyColumnsAreStoredAsSetAndNoDefaultFillsThem) {
  OtherProgram(folder.db_path())
      .Exec(
          "DROP TABLE \"Rounds\"; CREATE TABLE \"Rounds\" (\"Key\" INTEGER PRIMARY KEY, "
          "\"IdNo\" INTEGER, \"CusNo\" INTEGER DEFAULT 7, \"RoundNo\" INTEGER DEFAULT 8)");
  db = folder.Open();
  SqlTable& rounds = db->table("Rounds");
  constexpr int kShapes = 8, kRowsPerShape = 40;
  db->BeginWork();
  for (int n = 0; n < kShapes * kRowsPerShape; ++n) {
    const int shape = n % kShapes;
    rounds.Append();
    if (shape & 1) rounds.SetField("IdNo", std::int64_t{n});
    if (shape & 2) rounds.SetField("CusNo", std::int64_t{n});
    if (shape & 4) rounds.SetField("RoundNo", std::int64_t{n});
  }
  db->CommitWork();
  OtherProgram other(folder.db_path());
  const std::string wrong = other.Value(
      "SELECT COUNT(*) FROM \"Rounds\" WHERE "
      "\"IdNo\" IS NOT (CASE WHEN (\"Key\" - 1) % 8 & 1 THEN \"Key\" - 1 END) OR "
      "\"CusNo\" IS NOT (CASE WHEN (\"Key\" - 1) % 8 & 2 THEN \"Key\" - 1 END) OR "
      "\"RoundNo\" IS NOT (CASE WHEN (\"Key\" - 1) % 8 & 4 THEN \"Key\" - 1 END)");
  EXPECT_EQ(wrong, "0");
  EXPECT_EQ(other.Value("SELECT COUNT(*) FROM \"Rounds\""),
            std::to_string(kShapes * kRowsPerShape));
}

// The SQLite messages the user sees when Mardo.db refuses a write.
TEST_F(SqlTableTest, ALockByAnotherProgramGivesItsOwnMessageAndStoresNothing) {
  OtherProgram other(folder.db_path());
  other.Exec("BEGIN EXCLUSIVE");
  bills.Append();
  bills.SetField("IdNo", std::int64_t{1});
  try {
    bills.Post();
    FAIL() << "the row was stored in a locked database";
  } catch (const TableError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("Mardo.db is in gebruik door een ander programma\r\n", 0), 0u)
        << message;
    EXPECT_NE(message.find("locked"), std::string::npos) << message;
  }
  bills.Cancel();
  EXPECT_EQ(bills.RowCount(), 0);
  other.Exec("ROLLBACK");
  EXPECT_EQ(other.Value("SELECT COUNT(*) FROM \"Bills\""), "0");
}

TEST_F(SqlTableTest, AReadOnlyDatabaseGivesItsOwnMessage) {
  // The connection set to refuse writes, as a write-protected file does.
  ASSERT_FALSE(db->connection().Execute("PRAGMA query_only = ON"));
  bills.Append();
  try {
    bills.Post();
    FAIL() << "the row was stored in a read-only database";
  } catch (const TableError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Mardo.db is alleen-lezen\r\n", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace kit
