// The contract of Table (table.h), run against both tables that keep it: the
// in-memory table of the tests and the database table of travin. A fault in
// either shows as a difference between the two.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui_test_support.h"
#include "memory_table.h"
#include "sql_table.h"

namespace kit {
namespace {

// The typed tests run once for each kind of table. A kind makes the table for a TableDef and tells
// whether its display is suspended; the tests do the rest through Table&. Suspended casts down
// without a check, so it may be given only a table made by the same kind.
struct MemoryTables {
  std::unique_ptr<Table> Make(const TableDef& def) { return std::make_unique<MemoryTable>(def); }
  static bool Suspended(Table& t) { return static_cast<MemoryTable&>(t).display_suspended(); }
};

struct SqlTables {
  // Declared before db, which is opened from it; destruction runs in reverse, so the database
  // closes before its folder goes.
  testing::TempMardo folder;
  std::unique_ptr<MardoDatabase> db = folder.Open();
  std::unique_ptr<Table> Make(const TableDef& def) {
    return std::make_unique<SqlTable>(db->connection(), def);
  }
  static bool Suspended(Table& t) { return static_cast<SqlTable&>(t).display_suspended(); }
};

template <typename Kind>
class TableContract : public ::testing::Test {
 protected:
  // Must stay above parts: the SQL table uses the connection that kind owns, so kind has to be
  // built first and destroyed last.
  Kind kind;
  // Parts has a column of every kind: whole number, text, real and date.
  std::unique_ptr<Table> parts = kind.Make(MardoTable("Parts"));
  Table& t = *parts;

  // Leaves the new row unposted. A later Append, First or Post stores it, and Cancel drops it,
  // which several tests rely on.
  void AppendPart(std::int64_t id_no, const std::string& name) {
    t.Append();
    t.SetField("IdNo", id_no);
    t.SetField("Name", name);
  }
  // First stores a row still being filled, so that row is walked too. The walk ends with the end
  // mark set, and std::get throws if an IdNo is Null.
  std::vector<std::int64_t> WalkIdNos() {
    std::vector<std::int64_t> ids;
    for (t.First(); !t.Eof(); t.Next()) ids.push_back(std::get<std::int64_t>(t.GetField("IdNo")));
    return ids;
  }
};

using TableKinds = ::testing::Types<MemoryTables, SqlTables>;
TYPED_TEST_SUITE(TableContract, TableKinds);

TYPED_TEST(TableContract, AnEmptyTableHasNoRowAndEditThereBeginsANewOne) {
  Table& t = this->t;
  EXPECT_EQ(t.RowCount(), 0);
  t.First();
  EXPECT_TRUE(t.Eof());
  for (const ColumnDef& column : MardoTable("Parts").columns)
    EXPECT_TRUE(IsNull(t.GetField(column.name))) << column.name;
  // With no row to edit, Edit acts as Append: the count goes from 0 to 1 and the end mark is
  // cleared.
  t.Edit();
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_FALSE(t.Eof());
  t.SetField("IdNo", std::int64_t{7});
  t.Post();
  EXPECT_EQ(this->WalkIdNos(), std::vector<std::int64_t>{7});
}

TYPED_TEST(TableContract, EditRightAfterAppendKeepsFillingTheSameRow) {
  Table& t = this->t;
  t.Append();
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_TRUE(IsNull(t.GetField("Name")));
  t.SetField("IdNo", std::int64_t{1});
  // Must neither store the row nor begin a second one: both fields are found in one row below.
  t.Edit();
  t.SetField("Name", std::string("Krant"));
  t.First();
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_EQ(t.GetField("IdNo"), FieldValue(std::int64_t{1}));
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("Krant")));
}

TYPED_TEST(TableContract, SetFieldNeedsAppendOrEditAndKnownFields) {
  Table& t = this->t;
  this->AppendPart(1, "A");
  // Moving stores the appended row and ends its filling, so the SetField below has no Append or
  // Edit to rely on.
  t.First();
  EXPECT_THROW(t.SetField("Name", std::string("B")), TableError);
  EXPECT_THROW(t.GetField("NoSuchField"), TableError);
  // With the edit begun, only the unknown name can be the reason for the throw.
  t.Edit();
  EXPECT_THROW(t.SetField("NoSuchField", std::int64_t{1}), TableError);
}

TYPED_TEST(TableContract, WalksEveryRowInOrderAndNextOnTheLastSetsTheEndMark) {
  Table& t = this->t;
  // The numbers are out of order on purpose: rows must come back as they were appended, not sorted
  // by IdNo.
  for (std::int64_t id : {30, 10, 20}) this->AppendPart(id, "P" + std::to_string(id));
  EXPECT_EQ(t.RowCount(), 3);  // the last one is not stored yet, and counts
  EXPECT_EQ(this->WalkIdNos(), (std::vector<std::int64_t>{30, 10, 20}));
  t.First();
  t.Next();
  t.Next();
  // Two steps from First stand on the third and last row, which is not yet the end; only one more
  // Next sets the mark.
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("P20")));
  t.Next();
  EXPECT_TRUE(t.Eof());
}

TYPED_TEST(TableContract, ValuesAreConvertedToTheKindOfTheirField) {
  Table& t = this->t;
  t.Append();
  t.SetField("From", std::int64_t{36526});        // a whole number into a date: a day number
  t.SetField("NotFrom", std::string("31/12/1999"));  // a date text
  t.SetField("Price", std::int64_t{12});
  // A half goes to the even neighbour: 2.5 gives 2, where rounding halves up would give 3.
  t.SetField("OnHolidays", 2.5);                   // a real into a whole number: rounded
  t.SetField("Vat", std::string("21"));
  t.SetField("Week", std::string(""));              // an empty text is Null
  t.SetField("Month", std::int64_t{5});             // anything into a text, in its text form
  EXPECT_THROW(t.SetField("IdNo", std::string("abc")), TableError);
  // February has no day 31. A refused value leaves its field as it was, here Null, and the row can
  // still be stored.
  EXPECT_THROW(t.SetField("NotUntil", std::string("31/02/1999")), TableError);
  t.First();
  EXPECT_EQ(t.GetField("From"), FieldValue(Date{36526}));
  // One day before 36526, which is 1 January 2000.
  EXPECT_EQ(t.GetField("NotFrom"), FieldValue(Date{36525}));
  EXPECT_EQ(t.GetField("Price"), FieldValue(12.0));
  EXPECT_EQ(t.GetField("OnHolidays"), FieldValue(std::int64_t{2}));
  EXPECT_EQ(t.GetField("Vat"), FieldValue(std::int64_t{21}));
  EXPECT_TRUE(IsNull(t.GetField("Week")));
  EXPECT_EQ(t.GetField("Month"), FieldValue(std::string("5")));
  EXPECT_TRUE(IsNull(t.GetField("NotUntil")));
}

TYPED_TEST(TableContract, EveryByteOfATextComesBackUnchanged) {
  Table& t = this->t;
  std::string all_bytes;
  // Includes the zero byte, at which a C string would end, and bytes from 128 up, which in this
  // sequence are not valid UTF-8.
  for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
  t.Append();
  t.SetField("Name", all_bytes);
  t.First();
  EXPECT_EQ(t.GetField("Name"), FieldValue(all_bytes));
}

TYPED_TEST(TableContract, AnEditIsStoredByMovingOnAndUndoneByCancel) {
  Table& t = this->t;
  this->AppendPart(1, "A");
  this->AppendPart(2, "B");
  t.First();
  t.Edit();
  t.SetField("Name", std::string("changed"));
  t.Next();  // stores the edit
  t.Edit();
  t.SetField("Name", std::string("dropped"));
  // Brings back the stored values and stays on the same row, so B is read without moving.
  t.Cancel();
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("B")));
  t.First();
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("changed")));
  t.Next();
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("B")));
}

TYPED_TEST(TableContract, CancelDropsANewRowAndTheLastRowBecomesCurrent) {
  Table& t = this->t;
  this->AppendPart(1, "kept");
  this->AppendPart(2, "dropped");
  EXPECT_EQ(t.RowCount(), 2);
  // Row 2 was counted but never stored, so it vanishes and row 1 becomes current, without the end
  // mark.
  t.Cancel();
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("kept")));
  EXPECT_EQ(this->WalkIdNos(), std::vector<std::int64_t>{1});

  t.Empty();
  t.Append();
  // No row is left to fall back on this time, so the end mark is set and fields read as Null.
  t.Cancel();
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(IsNull(t.GetField("IdNo")));
}

TYPED_TEST(TableContract, EmptyRemovesEveryRow) {
  Table& t = this->t;
  for (std::int64_t id = 1; id <= 5; ++id) this->AppendPart(id, "x");
  // Stores the fifth row, so that Empty meets only stored rows.
  t.Post();
  t.Empty();
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(this->WalkIdNos().empty());
  this->AppendPart(9, "after");
  EXPECT_EQ(this->WalkIdNos(), std::vector<std::int64_t>{9});
}

TYPED_TEST(TableContract, DisplaySuspensionsNestAndAnExtraResumeDoesNothing) {
  Table& t = this->t;
  // Must not leave a debt: if a count fell to -1 here, outer would raise it only to 0 and the
  // display would not be suspended below.
  t.ResumeDisplay();
  EXPECT_FALSE(TypeParam::Suspended(t));
  {
    DisplaySuspension outer(t);
    {
      DisplaySuspension inner(t);
    }
    // The end of inner takes back only its own suspension; outer still holds.
    EXPECT_TRUE(TypeParam::Suspended(t));
  }
  EXPECT_FALSE(TypeParam::Suspended(t));
}

}  // namespace
}  // namespace kit
