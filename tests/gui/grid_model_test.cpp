// The grids' model: what a grid shows of a row and what an edit in place
// stores.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTableView>

#include "code_page_850.h"
#include "for_omv.h"
#include "grid_model.h"
#include "gui_test_support.h"

namespace kit {
namespace {

using testing::FakeDialogs;
using testing::OtherProgram;
using testing::TempMardo;

class GridModelTest : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  TempMardo folder;
  OtherProgram other{folder.db_path()};
  std::unique_ptr<MardoDatabase> db;
  std::unique_ptr<GridModel> model;
  QString refused;

  GridModel& Open(const char* table) {
    db = folder.Open();
    model = std::make_unique<GridModel>(db->connection(), MardoTable(table));
    model->SetMoneyColumns({"Price", "NewPrice"});
    model->SetErrorHandler([this](const QString& m) { refused = m; });
    EXPECT_TRUE(model->select());
    return *model;
  }
  QString Shown(int row, const char* column) {
    return model->data(model->index(row, model->ColumnOf(column))).toString();
  }
  bool Type(int row, const char* column, const char* text) {
    return model->setData(model->index(row, model->ColumnOf(column)), QString::fromUtf8(text));
  }
};

TEST_F(GridModelTest, ShowsDatesAsDayMonthYearAndPricesWithTwoDecimals) {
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
  other.Exec("INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\", \"RoundNo\") VALUES (5, 7, 2), (5, 7, 2)");
  Open("Rounds");
  ASSERT_TRUE(Type(1, "CusNo", "77"));
  EXPECT_EQ(other.Value("SELECT group_concat(\"CusNo\") FROM (SELECT \"CusNo\" FROM \"Rounds\" ORDER BY \"Key\")"),
            "7,77");
  EXPECT_EQ(Shown(1, "CusNo"), QString("77"));
}

TEST_F(GridModelTest, AnEditFarDownKeepsTheRowsFetchedSoFar) {
  other.Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
      "INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\") SELECT i, 0 FROM n");
  Open("Rounds");
  model->fetchMore();  // as the grid does when scrolled down twice
  model->fetchMore();
  const int fetched = model->rowCount();
  ASSERT_GT(fetched, 550);
  ASSERT_TRUE(Type(550, "CusNo", "9"));
  EXPECT_EQ(model->rowCount(), fetched);
  EXPECT_EQ(Shown(550, "CusNo"), QString("9"));
  EXPECT_EQ(other.Value("SELECT \"IdNo\" FROM \"Rounds\" WHERE \"CusNo\" = 9"), "551");
}

TEST_F(GridModelTest, TypedValuesAreStoredInTheFormsOfTheDatabase) {
  other.Exec("INSERT INTO \"Bills\" (\"IdNo\", \"From\") VALUES (1, '1999-12-31')");
  Open("Bills");
  EXPECT_EQ(model->data(model->index(0, model->ColumnOf("From")), Qt::EditRole).toString(),
            QString("31/12/1999"));
  ASSERT_TRUE(Type(0, "From", "1/2/2001"));
  ASSERT_TRUE(Type(0, "Total", ""));
  EXPECT_EQ(other.Value("SELECT \"From\" FROM \"Bills\""), "2001-02-01");
  EXPECT_EQ(other.Value("SELECT \"Total\" FROM \"Bills\""), "NULL");
}

TEST_F(GridModelTest, AValueItsFieldCannotTakeIsRefusedWithAMessage) {
  other.Exec("INSERT INTO \"Bills\" (\"IdNo\", \"From\") VALUES (1, '1999-12-31')");
  Open("Bills");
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
  EXPECT_EQ(Utf8ToCp850(other.Value("SELECT \"Name\" FROM \"Customers\"")),
            std::string("\x46\x72\x61\x6E\x87\x6F\x69\x73\x65"));
  EXPECT_EQ(db->table("Customers").RowCount(), 1);

  for (const char* outside : {"€", "Jan — Piet", "中"}) {
    refused.clear();
    EXPECT_FALSE(Type(0, "Name", outside)) << outside;
    const QString character = QString::fromUtf8(outside).remove(QRegularExpression("[A-Za-z ]"));
    EXPECT_TRUE(refused.contains(u'"' + character + u'"')) << refused.toStdString();
    EXPECT_EQ(other.Value("SELECT \"Name\" FROM \"Customers\""), "Françoise");
    EXPECT_EQ(Shown(0, "Name"), QStringLiteral(u"Françoise"));
  }
}

TEST_F(GridModelTest, TheKeyIsHiddenAndTheGridsShowTheirColumnsInOrder) {
  db = folder.Open();
  FakeDialogs dialogs;
  TForOmv window(*db, dialogs);
  auto shown = [](QTableView* grid) {
    QStringList names;
    auto* m = static_cast<GridModel*>(grid->model());
    for (int visual = 0; visual < m->columnCount(); ++visual) {
      const int column = grid->horizontalHeader()->logicalIndex(visual);
      if (!grid->isColumnHidden(column)) names << m->record().fieldName(column);
    }
    return names.join(u' ');
  };
  EXPECT_EQ(shown(window.GrdCus),
            "IdNo Name Street Town WhereNo WhenNo BilledTo Phone BankNo Title Term VatNo Note "
            "Language Remark Extra");
  EXPECT_EQ(shown(window.GrdPar), "IdNo Name Price NewPrice From Week Month NotFrom NotUntil OnHolidays Vat");
  EXPECT_EQ(shown(window.GrdSub), "IdNo CusNo ParNo Week Month Hol1Begin Hol1End Hol2Begin Hol2End Once");
  EXPECT_EQ(shown(window.GrdAfr), "IdNo BillNo CusNo From Until Date Total Paid On Vat InvoiceNo");
  EXPECT_EQ(shown(window.GrdRon), "IdNo CusNo RoundNo");
  auto width = [&](const char* column) {
    return window.GrdAfr->columnWidth(window.DasBil->ColumnOf(column));
  };
  EXPECT_EQ(width("From"), 67);
  EXPECT_EQ(width("Date"), 59);
  EXPECT_EQ(width("On"), 56);
  EXPECT_EQ(width("Vat"), 23);
}

}  // namespace
}  // namespace kit
