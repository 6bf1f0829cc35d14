// The grids' model: what a grid shows of a row and what an edit in place
// stores.
#include "importer/gui/grid_model.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>
#include <QTableView>

#include "importer/app/window_layout.h"
#include "importer/core/code_page_850.h"
#include "importer/gui/for_omv.h"
#include "tests/gui/gui_test_support.h"

namespace kit {
namespace {

using testing::FakeDialogs;
using testing::OtherProgram;
using testing::TempMardo;

// Each test writes its rows through other and then opens the model on them, so what the grid shows
// and what an edit stores are both checked from outside the model. An edit goes in through Type,
// and its result is read back with Value on the file and with Shown on the grid.
class GridModelTest : public ::testing::Test {
 protected:
  // The expected texts, such as "1,234,567.50", need a fixed comma and point, whatever the locale
  // of the machine that runs the tests. The default locale belongs to the whole process, so
  // TearDown sets it back.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    model.reset();
  }

  // The order of these members matters: the model is built from grids, grids from db, and db from
  // the file in folder. Members are destroyed in reverse order, so each goes before what it was
  // built from.
  TempMardo folder;
  OtherProgram other{folder.db_path()};
  std::unique_ptr<MardoDatabase> db;
  std::unique_ptr<KindGrids> grids;
  std::unique_ptr<GridModel> model;
  QString refused;

  // The model of a kind's grid, on the table of that name.
  GridModel& Open(const char* table) {
    db = folder.Open();
    grids = std::make_unique<KindGrids>(*db);
    // The table must be one that kRecordKinds names, since the result is used without comparing it
    // with end().
    const auto kind = std::find_if(kRecordKinds.begin(), kRecordKinds.end(),
                                   [table](const auto& k) { return k.table_name == table; });
    model = std::make_unique<GridModel>(grids->Of(kind->kind));
    // Keeps only the latest message, so a test that expects a second refusal clears refused first.
    model->SetMessageHandler([this](MessageKind kind, const QString& m) {
      EXPECT_EQ(kind, MessageKind::kWarning) << m.toStdString();  // as every grid's message
      refused = m;
    });
    return *model;
  }
  // Shows the table anew, as after an operation that changed it.
  void ReadAnew() { model->presenter().Show(true); }
  // Reads the display text, as data is asked without a role. An empty string stands for a NULL as
  // well as for a row that could not be read.
  QString Shown(int row, const char* column) {
    return model->data(model->index(row, model->ColumnOf(column))).toString();
  }
  // Stores the text as an editor in the grid would, through setData; false means that the edit was
  // refused.
  bool Type(int row, const char* column, const char* text) {
    return model->setData(model->index(row, model->ColumnOf(column)), QString::fromUtf8(text));
  }
};

TEST_F(GridModelTest, ShowsDatesAsDayMonthYearAndPricesWithTwoDecimals) {
  // NotFrom gets no value here, so it is NULL and must show as empty text. NewPrice has three
  // decimals, so that it shows rounding: 0.456 becomes 0.46.
  other.Exec(
      "INSERT INTO \"Parts\" (\"IdNo\", \"Name\", \"Price\", \"NewPrice\", \"From\") "
      "VALUES (1, 'Krant', 1234567.5, 0.456, '2000-01-31')");
  Open("Parts");
  EXPECT_EQ(Shown(0, "From"), QString("31/01/2000"));
  EXPECT_EQ(Shown(0, "Price"), QString("1,234,567.50"));
  EXPECT_EQ(Shown(0, "NewPrice"), QString("0.46"));
  EXPECT_EQ(Shown(0, "NotFrom"), QString());
  EXPECT_EQ(Shown(0, "Name"), QString("Krant"));
}

TEST_F(GridModelTest, AnEditChangesOnlyItsRowEvenBesideAnEqualRow) {
  // Both rows are equal in every column the grid shows; only their Key differs, so an edit that
  // looked for its row by the shown values would change both.
  other.Exec(
      "INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\", \"RoundNo\") VALUES (5, 7, 2), (5, 7, 2)");
  Open("Rounds");
  ASSERT_TRUE(Type(1, "CusNo", "77"));
  // The inner query sorts by Key, so the first value belongs to row 0 and the second to row 1:
  // "7,77" means that only the second row changed.
  EXPECT_EQ(other.Value("SELECT group_concat(\"CusNo\") FROM (SELECT \"CusNo\" FROM \"Rounds\" "
                        "ORDER BY \"Key\")"),
            "7,77");
  EXPECT_EQ(Shown(1, "CusNo"), QString("77"));
}

TEST_F(GridModelTest, AnEditFarDownChangesItsRowAndLeavesTheGridAsItIs) {
  // Numbers the rows from 1 to 2000, so the row at place r has IdNo r + 1.
  other.Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
      "INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\") SELECT i, 0 FROM n");
  Open("Rounds");
  // A reset makes a view drop its selection and current cell, so an edit must do without one.
  int resets = 0;
  QObject::connect(model.get(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
  ASSERT_EQ(Shown(0, "IdNo"), QString("1"));
  ASSERT_EQ(Shown(1500, "IdNo"), QString("1501"));  // as the grid does when scrolled down
  ASSERT_TRUE(Type(1500, "CusNo", "9"));
  EXPECT_EQ(model->rowCount(), 2000);
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(Shown(1500, "CusNo"), QString("9"));
  EXPECT_EQ(other.Value("SELECT \"IdNo\" FROM \"Rounds\" WHERE \"CusNo\" = 9"), "1501");
}

// The grid reads pages by their neighbours' keys or by their place from the
// nearer end. Whatever the order they are read in, and with keys that leave
// gaps, each place shows the row that is there in key order; rows another
// program appends show after a refresh, and until then move no place.
TEST_F(GridModelTest, RowsReadInAnyOrderAreTheRowsAtTheirPlaces) {
  // IdNo is three times the Key, and every seventh key is then deleted, so a place can't be
  // computed from a key. Key 8, for example, is at place 6 because key 7 is gone, and shows 24.
  other.Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
      "INSERT INTO \"Rounds\" (\"IdNo\") SELECT 3 * i FROM n; "
      "DELETE FROM \"Rounds\" WHERE \"Key\" % 7 = 0");
  // Read before the two rows are appended below, so it holds the order the model must keep showing
  // until it is refreshed.
  const QStringList in_key_order =
      QString::fromStdString(other.Value("SELECT group_concat(\"IdNo\") FROM (SELECT \"IdNo\" FROM "
                                         "\"Rounds\" ORDER BY \"Key\")"))
          .split(u',');
  Open("Rounds");
  const int n = model->rowCount();
  ASSERT_EQ(n, in_key_order.size());
  // Appended after the model counted its rows and before it is asked for any. A page near the end
  // that was counted from the file's new end would be off by two places.
  other.Exec("INSERT INTO \"Rounds\" (\"IdNo\") VALUES (-1), (-2)");

  const int page = PagedRows::kPageRows;
  // Jumps to the end, the start and the middle come first, with pages beside ones already read.
  // The sweep over all rows then pushes pages out of the cache, and the last three places are read
  // once more after it.
  std::vector<int> places = {n - 1,        n - 1 - page, 0,    page, n / 2,
                             n / 2 - page, n / 2 + page, n / 3};
  for (int place = 0; place < n; ++place) places.push_back(place);  // more than the cache holds
  places.insert(places.end(), {n - 1, 0, n - 2 * page});
  for (int place : places) {
    ASSERT_EQ(Shown(place, "IdNo"), in_key_order[place]) << "row " << place;
  }
  // The sweep asked for every row, so only dropping pages keeps the cache within this bound.
  EXPECT_LE(model->CachedRowCount(), PagedRows::kCachedPages * page);
  EXPECT_EQ(model->rowCount(), n);

  ReadAnew();
  // The two new rows have the highest keys, so they come last: -1 at place n and -2 at n + 1,
  // while the old last row stays at n - 1.
  ASSERT_EQ(model->rowCount(), n + 2);
  EXPECT_EQ(Shown(n + 1, "IdNo"), QString("-2"));
  EXPECT_EQ(Shown(n - 1, "IdNo"), in_key_order.back());
}

// Another program holding Mardo.db: an edit it keeps from being stored is
// refused with the message for a locked database, and a row it keeps from
// being read shows empty until the grid is shown anew.
TEST_F(GridModelTest, WhatALockByAnotherProgramPreventsIsRefusedWithItsMessage) {
  other.Exec("INSERT INTO \"Bills\" (\"IdNo\", \"BillNo\") VALUES (1, 10)");
  Open("Bills");
  ASSERT_EQ(Shown(0, "BillNo"), QString("10"));
  other.Exec("BEGIN IMMEDIATE");  // a writer: reading goes on
  EXPECT_FALSE(Type(0, "BillNo", "11"));
  EXPECT_TRUE(refused.startsWith("Mardo.db is in gebruik door een ander programma\r\n"))
      << refused.toStdString();
  EXPECT_EQ(Shown(0, "BillNo"), QString("10"));
  other.Exec("ROLLBACK");
  EXPECT_EQ(other.Value("SELECT \"BillNo\" FROM \"Bills\""), "10");

  // Makes the model read its rows again. With the row still at hand from before, the grid would
  // show 10 and the exclusive lock would go unnoticed.
  ReadAnew();
  other.Exec("BEGIN EXCLUSIVE");  // no reading either
  EXPECT_EQ(Shown(0, "BillNo"), QString());
  // Without this the check below could pass on the message of the first refusal.
  refused.clear();
  EXPECT_FALSE(Type(0, "BillNo", "12"));
  EXPECT_TRUE(refused.startsWith("Mardo.db is in gebruik door een ander programma\r\n"))
      << refused.toStdString();
  other.Exec("ROLLBACK");
  ReadAnew();
  EXPECT_EQ(Shown(0, "BillNo"), QString("10"));
}

TEST_F(GridModelTest, TypedValuesAreStoredInTheFormsOfTheDatabase) {
  other.Exec("INSERT INTO \"Bills\" (\"IdNo\", \"From\") VALUES (1, '1999-12-31')");
  Open("Bills");
  EXPECT_EQ(model->data(model->index(0, model->ColumnOf("From")), Qt::EditRole).toString(),
            QString("31/12/1999"));
  // Typed with the day first and without leading zeros: 1/2/2001 is the first of February, stored
  // as 2001-02-01.
  ASSERT_TRUE(Type(0, "From", "1/2/2001"));
  // Emptying a field must leave NULL in the database, not an empty text or 0; Value gives a NULL
  // as the text "NULL".
  ASSERT_TRUE(Type(0, "Total", ""));
  EXPECT_EQ(other.Value("SELECT \"From\" FROM \"Bills\""), "2001-02-01");
  EXPECT_EQ(other.Value("SELECT \"Total\" FROM \"Bills\""), "NULL");
}

TEST_F(GridModelTest, AValueItsFieldCannotTakeIsRefusedWithAMessage) {
  other.Exec("INSERT INTO \"Bills\" (\"IdNo\", \"From\") VALUES (1, '1999-12-31')");
  Open("Bills");
  // February has no 31st day. The date is refused, not moved into March, and the stored one stays.
  EXPECT_FALSE(Type(0, "From", "31/02/1999"));
  EXPECT_TRUE(refused.contains("not a valid date")) << refused.toStdString();
  EXPECT_EQ(other.Value("SELECT \"From\" FROM \"Bills\""), "1999-12-31");
  EXPECT_FALSE(Type(0, "IdNo", "twelve"));
  EXPECT_EQ(other.Value("SELECT \"IdNo\" FROM \"Bills\""), "1");
}

TEST_F(GridModelTest, TypedTextIsStoredInCodePage850AndACharacterItLacksIsRefused) {
  other.Exec("INSERT INTO \"Customers\" (\"IdNo\", \"Name\") VALUES (1, 'Jacobs Daniël')");
  Open("Customers");
  EXPECT_EQ(Shown(0, "Name"), QStringLiteral(u"Jacobs Daniël"));

  ASSERT_TRUE(Type(0, "Name", "Françoise"));
  // Each of the nine characters is one byte in code page 850; the ç is 0x87.
  EXPECT_EQ(Utf8ToCp850(other.Value("SELECT \"Name\" FROM \"Customers\"")),
            std::string("\x46\x72\x61\x6E\x87\x6F\x69\x73\x65"));
  // The edit updated the customer's row and added none.
  EXPECT_EQ(db->table("Customers").RowCount(), 1);

  // None of €, the long dash and 中 is in code page 850. The second text shows that one such
  // character among ordinary letters is enough to refuse the whole value.
  for (const char* outside : {"€", "Jan — Piet", "中"}) {
    refused.clear();
    EXPECT_FALSE(Type(0, "Name", outside)) << outside;
    // Leaves only the character that can't be stored, as the message must quote it: "Jan — Piet"
    // becomes "—".
    const QString character = QString::fromUtf8(outside).remove(QRegularExpression("[A-Za-z ]"));
    EXPECT_TRUE(refused.contains(u'"' + character + u'"')) << refused.toStdString();
    EXPECT_EQ(other.Value("SELECT \"Name\" FROM \"Customers\""), "Françoise");
    EXPECT_EQ(Shown(0, "Name"), QStringLiteral(u"Françoise"));
  }
}

TEST_F(GridModelTest, TheKeyIsHiddenAndTheGridsShowTheirColumnsInOrder) {
  db = folder.Open();
  FakeDialogs dialogs;
  ImportWindow window(*db, dialogs);
  // The columns a grid shows, by the grid's name.
  auto shown = [&window](const char* name) {
    QTableView* grid = ControlOf<QTableView>(window, name);
    QStringList names;
    auto* m = static_cast<GridModel*>(grid->model());
    for (int visual = 0; visual < m->columnCount(); ++visual) {
      const int column = grid->horizontalHeader()->logicalIndex(visual);
      if (!grid->isColumnHidden(column)) names << m->FieldName(column);
    }
    return names.join(u' ');
  };
  EXPECT_EQ(shown("GrdCus"),
            "IdNo Name Street Town WhereNo WhenNo BilledTo Phone BankNo Title Term VatNo Note "
            "Language Remark Extra");
  EXPECT_EQ(shown("GrdPar"),
            "IdNo Name Price NewPrice From Week Month NotFrom NotUntil OnHolidays Vat");
  EXPECT_EQ(shown("GrdSub"),
            "IdNo CusNo ParNo Week Month Hol1Begin Hol1End Hol2Begin Hol2End Once");
  EXPECT_EQ(shown("GrdAfr"), "IdNo BillNo CusNo From Until Date Total Paid On Vat InvoiceNo");
  EXPECT_EQ(shown("GrdRon"), "IdNo CusNo RoundNo");
  QTableView* settlements = ControlOf<QTableView>(window, "GrdAfr");
  // The column's number comes from the model DasBil and its width from the grid GrdAfr, so this
  // holds only while that grid shows that model.
  auto width = [&](const char* column) {
    return settlements->columnWidth(ControlOf<GridModel>(window, "DasBil")->ColumnOf(column));
  };
  EXPECT_EQ(width("From"), 67);
  EXPECT_EQ(width("Date"), 59);
  EXPECT_EQ(width("On"), 56);
  EXPECT_EQ(width("Vat"), 23);
  EXPECT_EQ(width("Total"), layout::kColumnWidth);  // the layout gives it no width
}

}  // namespace
}  // namespace kit
