// The whole migration of one sample shop: its Kolvander files through plinda,
// an empty Mardo.db from mardo-create-db, and travin started in the Mardo
// folder with its settings typed in and "Alle bestanden importeren" clicked.
// What arrives in Mardo.db is checked against the transfer files, read with
// their own decoders, and the report against the tables.
#include <gtest/gtest.h>

#include <QDir>
#include <chrono>
#include <cstdio>
#include <map>

#include "importer/core/code_page_850.h"
#include "importer/gui/for_omv.h"
#include "importer/gui/start_up.h"
#include "tests/e2e/e2e_support.h"
#include "transfer/win_artik.h"
#include "transfer/win_klant.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kCustomers = 300;
constexpr int kSeed = 20241;

// A date column as Mardo.db keeps it (ISO text) for a day number of the
// import side, counted from 30 December 1899.
std::string IsoDate(std::int64_t day) {
  using namespace std::chrono;
  const year_month_day date{sys_days{year{1899} / December / 30} + days{day}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// Codes 0 to 32 taken off both ends; an empty text is stored as Null.
Cell TrimmedText(const std::string& text) {
  const auto is_blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  if (begin == end) return std::monostate{};
  return text.substr(begin, end - begin);
}

std::vector<std::int64_t> WholeNumbers(const fs::path& db, const std::string& sql) {
  std::vector<std::int64_t> values;
  for (const Row& row : Query(db, sql))
    values.push_back(
        std::holds_alternative<std::int64_t>(row.at(0)) ? std::get<std::int64_t>(row[0]) : -1);
  return values;
}

// The rows of a query that should give exactly one row, as text.
std::string OneValue(const fs::path& db, const std::string& sql) {
  std::string shown;
  for (const Row& row : Query(db, sql)) shown += (shown.empty() ? "" : " | ") + ShowRow(row);
  return shown;
}

std::vector<std::int64_t> OneTo(std::size_t n) {
  std::vector<std::int64_t> values;
  for (std::size_t i = 1; i <= n; ++i) values.push_back(static_cast<std::int64_t>(i));
  return values;
}

template <typename T>
std::vector<T> Twice(const std::vector<T>& values) {
  std::vector<T> both = values;
  both.insert(both.end(), values.begin(), values.end());
  return both;
}

std::string Messages(const testing::FakeDialogs& dialogs) {
  std::string all;
  for (const QString& message : dialogs.messages) all += "[" + message.toStdString() + "] ";
  return all;
}

// The five tables' row counts, in import order.
std::array<std::int64_t, 5> TableCounts(const fs::path& db) {
  return {RowCount(db, "Customers"), RowCount(db, "Parts"), RowCount(db, "Subscriptions"),
          RowCount(db, "Bills"), RowCount(db, "Rounds")};
}

std::array<std::int64_t, 5> CountLines(const RunReport& run) {
  return {run.customers, run.parts, run.subscriptions, run.bills, run.rounds};
}

TEST(Migration, ASampleShopArrivesInMardoThroughPlindaAndTheAutomaticImport) {
  // A folder name with a blank and an accented letter, as a shop may have.
  ScratchFolder kolvander("e2e kolvander café"), mardo("e2e_mardo");
  ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(kolvander, kCustomers, kSeed));
  ASSERT_NO_FATAL_FAILURE(CreateMardoDb(mardo));
  const fs::path db_path = MardoDbPath(mardo);

  const ExpectedRows expected = ExpectedFromTransferFiles(kolvander);
  const std::array<std::int64_t, 5> expected_counts = {
      static_cast<std::int64_t>(expected.customer_ids.size()),
      static_cast<std::int64_t>(expected.part_ids.size()),
      static_cast<std::int64_t>(expected.subscriptions.size()),
      static_cast<std::int64_t>(expected.bills.size()),
      static_cast<std::int64_t>(expected.rounds.size())};
  for (std::int64_t count : expected_counts)
    ASSERT_GT(count, 0) << "the sample lacks a kind of data";
  // Deleted customers leave gaps: the identifiers are positions, not a count.
  ASSERT_LT(expected.customer_ids.size(), static_cast<std::size_t>(kCustomers) + 1);

  // travin as it starts: in the folder of Mardo, Mardo.db opened from there.
  WorkingFolder in_mardo(mardo.path());
  testing::FakeDialogs dialogs;
  std::unique_ptr<MardoDatabase> db = OpenMardoOrReport(QDir::currentPath(), dialogs);
  ASSERT_TRUE(db) << Messages(dialogs);
  ImportWindow window(*db, dialogs);
  window.show();
  ASSERT_NO_FATAL_FAILURE(FillSettings(window, FolderText(kolvander),
                                       QStringLiteral("Domiciliering"),
                                       QStringLiteral("Einde maand"), QStringLiteral("30")));
  ASSERT_NO_FATAL_FAILURE(ClickAutomaticImport(window));
  EXPECT_TRUE(dialogs.messages.empty()) << Messages(dialogs);

  // Every kind arrived whole.
  EXPECT_EQ(TableCounts(db_path), expected_counts);

  // The identifiers each import gives.
  EXPECT_EQ(WholeNumbers(db_path, R"(SELECT "IdNo" FROM "Customers" ORDER BY "Key")"),
            expected.customer_ids);
  EXPECT_EQ(WholeNumbers(db_path, R"(SELECT "IdNo" FROM "Parts" ORDER BY "Key")"),
            expected.part_ids);
  EXPECT_EQ(WholeNumbers(db_path, R"(SELECT "IdNo" FROM "Subscriptions" ORDER BY "Key")"),
            OneTo(expected.subscriptions.size()));
  EXPECT_EQ(WholeNumbers(db_path, R"(SELECT "IdNo" FROM "Bills" ORDER BY "Key")"),
            OneTo(expected.bills.size()));
  std::vector<std::array<std::int64_t, 3>> rounds;
  for (const Row& row :
       Query(db_path, R"(SELECT "IdNo", "CusNo", "RoundNo" FROM "Rounds" ORDER BY "Key")"))
    rounds.push_back({std::get<std::int64_t>(row.at(0)), std::get<std::int64_t>(row.at(1)),
                      std::get<std::int64_t>(row.at(2))});
  EXPECT_EQ(rounds, expected.rounds);

  // Rows against the records they came from.
  const auto customer_records =
      TransferRecords(kolvander, winklant::kFileName, winklant::kRecordSize);
  const std::vector<Row> customers = Query(
      db_path,
      R"(SELECT "Name", "BilledTo", "WhereNo", "WhenNo", "Term", "Where", "When" FROM "Customers" ORDER BY "Key")");
  ASSERT_EQ(customers.size(), expected.customer_ids.size());
  for (std::size_t i = 0; i < customers.size(); ++i) {
    const std::int64_t id_no = expected.customer_ids[i];
    SCOPED_TRACE("customer " + std::to_string(id_no));
    const winklant::Record r =
        winklant::Decode(customer_records.at(static_cast<std::size_t>(id_no)));
    // 30 December 1999 is taken as the end of that year.
    const std::int64_t billed_to = r.billed_to + 366 == 36524 ? 36525 : r.billed_to + 366;
    const Row want = {TrimmedText(r.name), IsoDate(billed_to), std::int64_t{2}, std::int64_t{6},
                      std::int64_t{30},    std::monostate{},   std::monostate{}};
    EXPECT_EQ(ShowRow(customers[i]), ShowRow(want));
  }

  // Accented names are stored as the characters they are (code page 850
  // decoded, in UTF-8), so that a plain SQL query by name finds them.
  std::vector<std::int64_t> daniels;
  std::string a_daniel;
  for (std::int64_t id_no : expected.customer_ids) {
    const Cell name =
        TrimmedText(winklant::Decode(customer_records.at(static_cast<std::size_t>(id_no))).name);
    const auto* text = std::get_if<std::string>(&name);
    if (!text || !text->ends_with(" Dani\x89l")) continue;
    daniels.push_back(id_no);
    a_daniel = *text;
  }
  ASSERT_FALSE(daniels.empty()) << "the sample has no customer named Dani\u00EBl";
  EXPECT_EQ(
      WholeNumbers(db_path,
                   R"(SELECT "IdNo" FROM "Customers" WHERE "Name" LIKE '% Daniël' ORDER BY "Key")"),
      daniels);
  EXPECT_NE(OneValue(db_path, "SELECT COUNT(*) FROM \"Customers\" WHERE \"Name\" = '" +
                                  Cp850ToUtf8(a_daniel) + "'"),
            "0");

  const auto part_records = TransferRecords(kolvander, winartik::kFileName, winartik::kRecordSize);
  const std::vector<Row> parts =
      Query(db_path, R"(SELECT "IdNo", "Price" FROM "Parts" ORDER BY "Key")");
  for (const Row& part : parts) {
    const auto id_no = std::get<std::int64_t>(part.at(0));
    const winartik::Record r = winartik::Decode(part_records.at(static_cast<std::size_t>(id_no)));
    EXPECT_EQ(ShowRow({part.at(1)}), ShowRow({r.price})) << "article " << id_no;
  }

  std::vector<std::pair<std::int64_t, std::int64_t>> subscriptions;
  for (const Row& row :
       Query(db_path, R"(SELECT "CusNo", "ParNo" FROM "Subscriptions" ORDER BY "Key")"))
    subscriptions.emplace_back(std::get<std::int64_t>(row.at(0)),
                               std::get<std::int64_t>(row.at(1)));
  EXPECT_EQ(subscriptions, expected.subscriptions);

  const std::vector<Row> bills = Query(
      db_path,
      R"(SELECT "CusNo", "Total", "Paid", "BillNo", "InvoiceNo" FROM "Bills" ORDER BY "Key")");
  ASSERT_EQ(bills.size(), expected.bills.size());
  for (std::size_t i = 0; i < bills.size(); ++i) {
    const winafrek::Record& r = expected.bills[i];
    const Row want = {std::int64_t{r.cus_no}, std::int64_t{r.total}, std::int64_t{r.paid},
                      std::int64_t{r.bill_no}, std::int64_t{r.invoice_no}};
    EXPECT_EQ(ShowRow(bills[i]), ShowRow(want)) << "bill " << i + 1;
  }

  // The report: the five sections in order, their counts those of the tables.
  const std::vector<std::string> lines = ReportLines(window);
  RunReport first;
  EXPECT_EQ(ReadRunReport(lines, 0, first), "");
  EXPECT_EQ(first.end, lines.size()) << "lines after the round section";
  EXPECT_EQ(CountLines(first), expected_counts);
  EXPECT_FALSE(first.bank_number_findings.empty()) << "the sample has wrong bank numbers";
  for (std::int64_t id_no : first.bank_number_findings)
    EXPECT_EQ(OneValue(db_path, "SELECT \"BankNo\" FROM \"Customers\" WHERE \"IdNo\" = " +
                                    std::to_string(id_no)),
              "NULL")
        << "the reported bank number of customer " << id_no << " is still there";
  const std::map<std::string, std::string> column_of = {
      {"Datum", "Date"}, {"Op", "On"}, {"Vanaf", "From"}, {"Tot", "Until"}};
  for (const auto& [word, id_no] : first.bill_replacements)
    EXPECT_EQ(OneValue(db_path, "SELECT \"" + column_of.at(word) +
                                    "\" FROM \"Bills\" WHERE \"IdNo\" = " + std::to_string(id_no)),
              "'1950-01-01'")
        << "[" << word << "] of bill " << id_no;

  // A second click imports everything again behind what is there.
  ASSERT_NO_FATAL_FAILURE(ClickAutomaticImport(window));
  EXPECT_TRUE(dialogs.messages.empty()) << Messages(dialogs);
  std::array<std::int64_t, 5> doubled = expected_counts;
  for (std::int64_t& count : doubled) count *= 2;
  EXPECT_EQ(TableCounts(db_path), doubled);
  const std::vector<std::string> all_lines = ReportLines(window);
  RunReport second;
  EXPECT_EQ(ReadRunReport(all_lines, first.end, second), "");
  EXPECT_EQ(second.end, all_lines.size());
  EXPECT_EQ(CountLines(second), doubled);
  // Each run numbers its rows anew.
  EXPECT_EQ(WholeNumbers(db_path, R"(SELECT "IdNo" FROM "Customers" ORDER BY "Key")"),
            Twice(expected.customer_ids));
  EXPECT_EQ(WholeNumbers(db_path, R"(SELECT "IdNo" FROM "Parts" ORDER BY "Key")"),
            Twice(expected.part_ids));
  EXPECT_EQ(WholeNumbers(db_path, R"(SELECT "IdNo" FROM "Subscriptions" ORDER BY "Key")"),
            Twice(OneTo(expected.subscriptions.size())));
  EXPECT_EQ(WholeNumbers(db_path, R"(SELECT "IdNo" FROM "Bills" ORDER BY "Key")"),
            Twice(OneTo(expected.bills.size())));
}

}  // namespace
}  // namespace kit::e2e
