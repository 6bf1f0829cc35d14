// The contract of Table (table.h), run against both tables that keep it: the
// in-memory table of the tests (memory_table_test, in every build) and the
// database table of travin (table_contract_test, in the build with Qt). A
// fault in either shows as a difference between the two.
//
// A kind of table is a type with Make(def), giving a RowCursor, that the
// test file instantiates the suite with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "importer/core/mardo_schema.h"
#include "importer/core/row_cursor.h"

namespace kit {

// The base class depends on Kind, so the tests must reach the members through this->; a bare name
// would not be found.
template <typename Kind>
class TableContract : public ::testing::Test {
 protected:
  // The order of these members matters. kind is built first, since it makes the table, and
  // destroyed last, so whatever it holds outlives the cursor; t must follow parts because it
  // refers to what parts owns.
  Kind kind;
  // Parts has a column of every kind: whole number, text, real and date.
  std::unique_ptr<RowCursor> parts = kind.Make(MardoTable("Parts"));
  RowCursor& t = *parts;

  // Leaves the new row open and not yet stored, so a test can set more fields in it. The next
  // Append, First or Post stores it.
  void AppendPart(std::int64_t id_no, const std::string& name) {
    t.Append();
    t.SetField("IdNo", id_no);
    t.SetField("Name", name);
  }
  // First also stores a row still open, so the walk includes it. The table is left at its end
  // mark, and a row without an IdNo makes std::get throw.
  std::vector<std::int64_t> WalkIdNos() {
    std::vector<std::int64_t> ids;
    for (t.First(); !t.Eof(); t.Next()) ids.push_back(std::get<std::int64_t>(t.GetField("IdNo")));
    return ids;
  }
};

TYPED_TEST_SUITE_P(TableContract);

TYPED_TEST_P(TableContract, AnEmptyTableHasNoRowAndEditThereBeginsANewOne) {
  RowCursor& t = this->t;
  EXPECT_EQ(t.RowCount(), 0);
  t.First();
  EXPECT_TRUE(t.Eof());
  // Reading a field where there is no row gives Null and does not throw.
  for (const ColumnDef& column : MardoTable("Parts").columns)
    EXPECT_TRUE(IsNull(t.GetField(column.name))) << column.name;
  // With no row to edit, Edit acts as Append does. The new row counts at once, before Post.
  t.Edit();
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_FALSE(t.Eof());
  t.SetField("IdNo", std::int64_t{7});
  t.Post();
  EXPECT_EQ(this->WalkIdNos(), std::vector<std::int64_t>{7});
}

TYPED_TEST_P(TableContract, EditRightAfterAppendKeepsFillingTheSameRow) {
  RowCursor& t = this->t;
  t.Append();
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_TRUE(IsNull(t.GetField("Name")));
  t.SetField("IdNo", std::int64_t{1});
  // Edit on a row still being appended neither stores it nor begins another: the IdNo set before
  // and the Name set after must end up in one row.
  t.Edit();
  t.SetField("Name", std::string("Krant"));
  t.First();
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_EQ(t.GetField("IdNo"), FieldValue(std::int64_t{1}));
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("Krant")));
}

TYPED_TEST_P(TableContract, SetFieldNeedsAppendOrEditAndKnownFields) {
  RowCursor& t = this->t;
  this->AppendPart(1, "A");
  // First stores the appended row and leaves it only for reading, so SetField is refused until
  // Edit.
  t.First();
  EXPECT_THROW(t.SetField("Name", std::string("B")), TableError);
  EXPECT_THROW(t.GetField("NoSuchField"), TableError);
  // The row is opened first, so that the next refusal can only come from the unknown name.
  t.Edit();
  EXPECT_THROW(t.SetField("NoSuchField", std::int64_t{1}), TableError);
}

TYPED_TEST_P(TableContract, WalksEveryRowInOrderAndNextOnTheLastSetsTheEndMark) {
  RowCursor& t = this->t;
  // The numbers are out of order on purpose: a walk follows the order of appending, not that of
  // IdNo.
  for (std::int64_t id : {30, 10, 20}) this->AppendPart(id, "P" + std::to_string(id));
  EXPECT_EQ(t.RowCount(), 3);  // the last one is not stored yet, and counts
  EXPECT_EQ(this->WalkIdNos(), (std::vector<std::int64_t>{30, 10, 20}));
  t.First();
  t.Next();
  t.Next();
  // Standing on the last row is not yet the end; only a Next from there sets the mark.
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("P20")));
  t.Next();
  EXPECT_TRUE(t.Eof());
}

TYPED_TEST_P(TableContract, ValuesAreConvertedToTheKindOfTheirField) {
  RowCursor& t = this->t;
  t.Append();
  t.SetField("From", std::int64_t{36526});           // a whole number into a date: a day number
  t.SetField("NotFrom", std::string("31/12/1999"));  // a date text
  t.SetField("Price", std::int64_t{12});
  t.SetField("OnHolidays", 2.5);  // a real into a whole number: rounded
  t.SetField("Vat", std::string("21"));
  t.SetField("Week", std::string(""));   // an empty text is Null
  t.SetField("Month", std::int64_t{5});  // anything into a text, in its text form
  // A text that cannot be converted is refused, but the row stays open and keeps its other values;
  // NotUntil is still Null at the end.
  EXPECT_THROW(t.SetField("IdNo", std::string("abc")), TableError);
  EXPECT_THROW(t.SetField("NotUntil", std::string("31/02/1999")), TableError);
  t.First();
  EXPECT_EQ(t.GetField("From"), FieldValue(Date{36526}));
  EXPECT_EQ(t.GetField("NotFrom"), FieldValue(Date{36525}));
  EXPECT_EQ(t.GetField("Price"), FieldValue(12.0));
  EXPECT_EQ(t.GetField("OnHolidays"), FieldValue(std::int64_t{2}));
  EXPECT_EQ(t.GetField("Vat"), FieldValue(std::int64_t{21}));
  EXPECT_TRUE(IsNull(t.GetField("Week")));
  EXPECT_EQ(t.GetField("Month"), FieldValue(std::string("5")));
  EXPECT_TRUE(IsNull(t.GetField("NotUntil")));
}

TYPED_TEST_P(TableContract, EveryByteOfATextComesBackUnchanged) {
  RowCursor& t = this->t;
  std::string all_bytes;
  // Includes the zero byte and the bytes above 127, so a table that stops a text at zero or
  // converts its characters fails here.
  for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
  t.Append();
  t.SetField("Name", all_bytes);
  t.First();
  EXPECT_EQ(t.GetField("Name"), FieldValue(all_bytes));
}

// Rows appended one after another share the current row's room: each must
// begin empty whatever the row before held, a read row or an edited one
// included, and a text must hold only its own bytes.
TYPED_TEST_P(TableContract, EachAppendedRowBeginsEmptyWhateverTheRowBeforeHeld) {
  RowCursor& t = this->t;
  // A Field is looked up once by name and then used in place of it, with GetField, SetField and
  // SetText alike.
  const Field name = t.FieldOf("Name"), week = t.FieldOf("Week"), vat = t.FieldOf("Vat"),
              not_from = t.FieldOf("NotFrom"), month = t.FieldOf("Month");
  auto expect_all_null = [&t](const char* after) {
    for (const ColumnDef& column : MardoTable("Parts").columns)
      EXPECT_TRUE(IsNull(t.GetField(column.name))) << column.name << " after " << after;
  };
  // Long enough that a string normally keeps it outside its own object, so the shorter name
  // written later really reuses that room.
  const std::string long_name = "a name longer than any short string";
  this->AppendPart(1, long_name);
  t.SetText(week, "5");
  t.SetField("Price", 1.5);
  t.Append();
  expect_all_null("a full row");
  t.SetField("IdNo", std::int64_t{2});
  // The name must come back as "B" alone, with nothing left of the long one behind it.
  t.SetText(name, "B");  // into the room of the longer name
  t.Append();
  t.SetField("IdNo", std::int64_t{3});
  t.SetText(week, "");   // an empty text is Null
  t.SetText(vat, "21");  // converted as SetField converts a text
  t.SetText(not_from, "31/12/1999");
  // The refused text must not close the row or touch its IdNo, which stays 3 in the expected rows.
  EXPECT_THROW(t.SetText(t.FieldOf("IdNo"), "abc"), TableError);
  t.SetText(name, long_name);
  // Source and target lie in the same row, so a table that clears or overwrites its room before
  // copying would lose the value. The next line is harder still: the new name is a part of the old
  // one, four bytes from position 2 of "a name longer...", giving "name". Month was copied earlier
  // and keeps the full text.
  t.SetField(month, t.GetField(name));  // a value of the row itself
  t.SetText(name, std::string_view(std::get<std::string>(t.GetField(name))).substr(2, 4));
  // Stores the third row and reads the first, so the room holds values that were read, not set,
  // when the next row is begun.
  t.First();
  t.Append();
  expect_all_null("a row read");
  // Drops the new row and makes the last one, number 3, current. The edit that follows is thus on
  // row 3, and its "edited" must not show in the expected rows.
  t.Cancel();
  t.Edit();
  t.SetText(name, "edited");
  t.Cancel();
  t.Append();
  expect_all_null("an edit undone");
  t.Cancel();

  std::vector<std::vector<FieldValue>> rows;
  for (t.First(); !t.Eof(); t.Next())
    rows.push_back({t.GetField("IdNo"), t.GetField(name), t.GetField(week), t.GetField("Price"),
                    t.GetField(vat), t.GetField(not_from), t.GetField(month)});
  // Only the three stored rows remain; the rows begun to test for Null were all cancelled.
  const std::vector<std::vector<FieldValue>> expected{
      {std::int64_t{1}, long_name, std::string("5"), 1.5, Null{}, Null{}, Null{}},
      {std::int64_t{2}, std::string("B"), Null{}, Null{}, Null{}, Null{}, Null{}},
      {std::int64_t{3}, std::string("name"), Null{}, Null{}, std::int64_t{21}, Date{36525},
       long_name},
  };
  EXPECT_EQ(rows, expected);
}

TYPED_TEST_P(TableContract, AnEditIsStoredByMovingOnAndUndoneByCancel) {
  RowCursor& t = this->t;
  this->AppendPart(1, "A");
  this->AppendPart(2, "B");
  t.First();
  t.Edit();
  t.SetField("Name", std::string("changed"));
  t.Next();  // stores the edit
  t.Edit();
  t.SetField("Name", std::string("dropped"));
  // Undoes only the edit of the second row. The change to the first was stored by Next and is out
  // of reach of Cancel.
  t.Cancel();
  // The row stays current after Cancel and shows its stored value again, without being read anew
  // by a move.
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("B")));
  t.First();
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("changed")));
  t.Next();
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("B")));
}

TYPED_TEST_P(TableContract, CancelDropsANewRowAndTheLastRowBecomesCurrent) {
  RowCursor& t = this->t;
  this->AppendPart(1, "kept");
  this->AppendPart(2, "dropped");
  EXPECT_EQ(t.RowCount(), 2);
  // The first row was stored when the second was appended, so Cancel can drop only the second.
  t.Cancel();
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("kept")));
  EXPECT_EQ(this->WalkIdNos(), std::vector<std::int64_t>{1});

  // The same with no stored row to fall back on: the table is empty again, at its end, and its
  // fields read as Null.
  t.Empty();
  t.Append();
  t.Cancel();
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(IsNull(t.GetField("IdNo")));
}

TYPED_TEST_P(TableContract, EmptyRemovesEveryRow) {
  RowCursor& t = this->t;
  for (std::int64_t id = 1; id <= 5; ++id) this->AppendPart(id, "x");
  t.Post();
  t.Empty();
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(this->WalkIdNos().empty());
  // An emptied table stays usable, and the new row is the only one in it.
  this->AppendPart(9, "after");
  EXPECT_EQ(this->WalkIdNos(), std::vector<std::int64_t>{9});
}

TYPED_TEST_P(TableContract, TheKeyIsGivenByTheTableWhenARowIsStored) {
  RowCursor& t = this->t;
  this->AppendPart(1, "A");
  // The key does not exist until the row is stored, and it cannot be set by hand, neither in a new
  // row nor in an edited one.
  EXPECT_TRUE(IsNull(t.GetField("Key")));
  EXPECT_THROW(t.SetField("Key", std::int64_t{99}), TableError);
  t.Post();
  // Post leaves the stored row current, so its key can be read straight away.
  const FieldValue first_key = t.GetField("Key");
  this->AppendPart(2, "B");
  t.First();
  EXPECT_EQ(t.GetField("Key"), first_key);
  t.Edit();
  EXPECT_THROW(t.SetField("Key", std::int64_t{99}), TableError);
  t.Next();
  // Later rows get higher keys; that they follow without gaps is not promised.
  EXPECT_GT(std::get<std::int64_t>(t.GetField("Key")), std::get<std::int64_t>(first_key));
}

TYPED_TEST_P(TableContract, AWalkOfSomeFieldsReadsOnlyThoseAndItsEditsKeepTheOthers) {
  RowCursor& t = this->t;
  for (std::int64_t id : {1, 2, 3}) {
    this->AppendPart(id, "P" + std::to_string(id));
    t.SetField("Price", 2.5 * static_cast<double>(id));
    t.SetField("Week", std::string("7"));
  }
  const Field id_no = t.FieldOf("IdNo"), week = t.FieldOf("Week"), name = t.FieldOf("Name");
  EXPECT_THROW(t.FieldOf("NoSuchField"), TableError);
  {
    // The limit lasts as long as this object: after the block every field can be read again.
    FieldsRead reading(t, {id_no, week});
    std::vector<std::int64_t> ids;
    for (t.First(); !t.Eof(); t.Next()) {
      ids.push_back(std::get<std::int64_t>(t.GetField(id_no)));
      EXPECT_EQ(t.GetField(week), FieldValue(std::string("7")));
      // A field left out of the set throws, so that a forgotten field is not mistaken for a Null.
      EXPECT_THROW(t.GetField(name), TableError);
      if (ids.back() == 2) {
        // An edit in a limited walk must write only what was set. Name and Price were not read,
        // and writing them back as Null would lose them.
        t.Edit();
        t.SetField(week, std::string("1"));
        t.SetField("Month", std::string("3"));  // set, so stored, though not read
      }
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
    // Another set of fields for the next walk.
    t.ReadOnlyFields({name});
    t.First();
    // The new set replaces the old one and does not add to it: name can be read now, and week no
    // longer.
    EXPECT_EQ(t.GetField(name), FieldValue(std::string("P1")));
    EXPECT_THROW(t.GetField(week), TableError);
  }
  // Every field again: the edit stored what it set and kept the rest.
  t.First();
  t.Next();
  EXPECT_EQ(t.GetField("IdNo"), FieldValue(std::int64_t{2}));
  EXPECT_EQ(t.GetField("Name"), FieldValue(std::string("P2")));
  // Row 2 was given 2.5 times 2, and the edit that never read Price has left it alone.
  EXPECT_EQ(t.GetField("Price"), FieldValue(5.0));
  EXPECT_EQ(t.GetField("Week"), FieldValue(std::string("1")));
  EXPECT_EQ(t.GetField("Month"), FieldValue(std::string("3")));
}

TYPED_TEST_P(TableContract, UpdateRowSetsFieldsOfTheRowWithItsKeyAndLeavesTheTableAtItsEnd) {
  RowCursor& t = this->t;
  std::vector<FieldValue> keys;
  for (std::int64_t id : {1, 2, 3}) {
    this->AppendPart(id, "P" + std::to_string(id));
    t.SetField("Price", 1.5);
    t.Post();
    // UpdateRow finds its row by Key, not by IdNo or place, so the keys are kept as the table
    // gives them.
    keys.push_back(t.GetField("Key"));
  }
  const Field name = t.FieldOf("Name"), week = t.FieldOf("Week");
  t.First();
  this->AppendPart(4, "P4");  // pending: stored first
  // The changes apply in the order given, so of the two names the last, "Y", stays. Values are
  // converted as in SetField: the number 5 becomes the text "5" in Week.
  t.UpdateRow(std::get<std::int64_t>(keys[1]),
              {{name, std::string("Z")}, {week, std::int64_t{5}}, {name, std::string("Y")}});
  // No row is current after an update, so a caller in the middle of a walk would lose its place.
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(IsNull(t.GetField(name)));
  // A key that no row has changes nothing and does not throw.
  t.UpdateRow(999, {{name, std::string("Q")}});  // no such row
  EXPECT_THROW(t.UpdateRow(std::get<std::int64_t>(keys[0]), {{t.FieldOf("Key"), std::int64_t{9}}}),
               TableError);
  // The update is stored whole or not at all: the name comes first and is valid, but the bad date
  // after it refuses both, and the first row keeps "P1".
  EXPECT_THROW(t.UpdateRow(std::get<std::int64_t>(keys[0]),
                           {{name, std::string("X")}, {t.FieldOf("From"), std::string("no date")}}),
               TableError);
  t.Post();  // the refused change is not left pending

  EXPECT_EQ(t.RowCount(), 4);
  EXPECT_EQ(this->WalkIdNos(), (std::vector<std::int64_t>{1, 2, 3, 4}));
  std::vector<FieldValue> names, weeks, prices;
  for (t.First(); !t.Eof(); t.Next()) {
    names.push_back(t.GetField(name));
    weeks.push_back(t.GetField(week));
    prices.push_back(t.GetField("Price"));
  }
  EXPECT_EQ(names, (std::vector<FieldValue>{std::string("P1"), std::string("Y"), std::string("P3"),
                                            std::string("P4")}));
  EXPECT_EQ(weeks, (std::vector<FieldValue>{Null{}, std::string("5"), Null{}, Null{}}));
  // The untouched Price of the updated row is kept. The fourth row never had one, so it reads as
  // Null.
  EXPECT_EQ(prices, (std::vector<FieldValue>{1.5, 1.5, 1.5, Null{}}));
}

// gtest compares this list with the tests defined above, so a new TYPED_TEST_P must be added here
// too. The suite runs only where a test file instantiates it with a kind of table.
REGISTER_TYPED_TEST_SUITE_P(
    TableContract, AnEmptyTableHasNoRowAndEditThereBeginsANewOne,
    EditRightAfterAppendKeepsFillingTheSameRow, SetFieldNeedsAppendOrEditAndKnownFields,
    WalksEveryRowInOrderAndNextOnTheLastSetsTheEndMark, ValuesAreConvertedToTheKindOfTheirField,
    EveryByteOfATextComesBackUnchanged, EachAppendedRowBeginsEmptyWhateverTheRowBeforeHeld,
    AnEditIsStoredByMovingOnAndUndoneByCancel, CancelDropsANewRowAndTheLastRowBecomesCurrent,
    EmptyRemovesEveryRow, TheKeyIsGivenByTheTableWhenARowIsStored,
    AWalkOfSomeFieldsReadsOnlyThoseAndItsEditsKeepTheOthers,
    UpdateRowSetsFieldsOfTheRowWithItsKeyAndLeavesTheTableAtItsEnd);

}  // namespace kit
