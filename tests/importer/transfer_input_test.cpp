#include "transfer_input.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "mardo_schema.h"
#include "operation_error.h"

namespace kit {
namespace {

using testing::FakeHost;
using testing::TempFolder;

TEST(TransferPath, JoinsTheFolderAsTypedWithTheName) {
  EXPECT_EQ(TransferPath("C:\\Zarp\\", "\\WinKlant.dta"), "C:\\Zarp\\\\WinKlant.dta");
  EXPECT_EQ(TransferPath("C:\\Zarp", "\\WinKlant.dta"), "C:\\Zarp\\WinKlant.dta");
  EXPECT_EQ(TransferPath("", "\\WinRonde.dta"), "\\WinRonde.dta");
}

TEST(TransferFile, MissingFileShowsTheMessageWithThePathTried) {
  FakeHost host;
  host.folder = "/no/such/folder/";
  TransferFile file;
  EXPECT_FALSE(file.Open(host, "\\WinRonde.dta", 8));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0],
            "/no/such/folder/\\WinRonde.dta niet te vinden! Is de Map correct ingevuld?\r\n"
            "Werd het programma plinda.exe vooraf uitgevoerd?");
}

TEST(TransferFile, ReadsWholeRecordsOnlyWithFolderTypedEitherWay) {
  TempFolder dir;
  dir.WriteFile("WinRonde.dta", {{1, 0, 0, 0, 7, 0, 0, 0}, {2, 0, 0, 0, 9, 0, 0, 0}}, 5);
  for (std::string folder : {dir.text(), dir.path().string()}) {
    FakeHost host;
    host.folder = folder;
    TransferFile file;
    ASSERT_TRUE(file.Open(host, "\\WinRonde.dta", 8));
    EXPECT_EQ(file.RecordCount(), 2);
    std::vector<int> firsts;
    while (file.HasRecord()) firsts.push_back(file.ReadNext()[0]);
    EXPECT_EQ(firsts, (std::vector<int>{1, 2}));
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST(TransferFile, FolderInsteadOfAFileCountsAsMissing) {
  TempFolder dir;
  std::filesystem::create_directory(dir.path() / "WinKlant.dta");
  FakeHost host;
  host.folder = dir.text();
  TransferFile file;
  EXPECT_FALSE(file.Open(host, "\\WinKlant.dta", 284));
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST(MardoSchema, DefinesTheSixTablesWithAHiddenKeyFirst) {
  std::vector<std::string> names;
  for (const auto& t : MardoTables()) {
    names.push_back(t.name);
    ASSERT_FALSE(t.columns.empty());
    EXPECT_EQ(t.columns[0].name, kKeyColumn);
    EXPECT_EQ(t.columns[1].name, "IdNo");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Customers", "Parts", "Subscriptions", "Bills",
                                             "Rounds", "Towns"}));
  const auto& parts = MardoTable("Parts");
  EXPECT_EQ(parts.columns.size(), 12u);
  EXPECT_EQ(parts.columns[5].name, "From");
  EXPECT_EQ(parts.columns[5].kind, ColumnKind::kDate);
  EXPECT_EQ(parts.columns[3].kind, ColumnKind::kReal);
}

}  // namespace
}  // namespace kit
