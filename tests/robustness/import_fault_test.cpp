// Faults under the automatic import, on tables that hold an earlier import:
// a database that refuses to store a row, and a transfer file that loses
// its contents while its import reads it. The import stops there with one
// message, and the rows of the earlier import stay as they were.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "import_outcome.h"
#include "plinda_runs.h"
#include "workflow.h"

namespace kit::robustness {
namespace {

using prep::testing::ReadWholeFile;
using prep::testing::WriteWholeFile;
using testing::FakeHost;

struct ImportedTable {
  const char* name;
  MemoryTable FakeHost::*table;
  const char* transfer_name;
};

void PrintTo(const ImportedTable& t, std::ostream* out) { *out << t.name; }

const auto kEachTable =
    ::testing::Values(ImportedTable{"Customers", &FakeHost::customers, "WinKlant.dta"},
                      ImportedTable{"Parts", &FakeHost::parts, "WinArtik.dta"},
                      ImportedTable{"Subscriptions", &FakeHost::subscriptions, "WinAbon.dta"},
                      ImportedTable{"Bills", &FakeHost::bills, "WinAfrek.dta"},
                      ImportedTable{"Rounds", &FakeHost::rounds, "WinRonde.dta"});

std::string TableName(const ::testing::TestParamInfo<ImportedTable>& info) {
  return info.param.name;
}

class BusyDatabase : public ::testing::TestWithParam<ImportedTable> {};

TEST_P(BusyDatabase, StopsTheImportAndKeepsTheEarlierRows) {
  std::unique_ptr<FakeHost> host = EarlierImport::NewHost();
  ASSERT_NE(host, nullptr);
  ((*host).*GetParam().table).FailNextStore();
  EXPECT_FALSE(ExpectAutomaticImportEndsCleanly(
      *host, EarlierImport::Folder(),
      [](const std::string& message) { return message == "the table refused the row"; }));
}

INSTANTIATE_TEST_SUITE_P(EachTable, BusyDatabase, kEachTable, TableName);

// A host under which one transfer file is emptied as soon as its import has
// begun to store rows, as a failing disk might lose it.
class FileLostWhileRead : public FakeHost {
 public:
  FileLostWhileRead(fs::path file, MemoryTable FakeHost::*table)
      : file_(std::move(file)), table_(table) {}

  void LoseTheFileDuringItsImport() {
    rows_before_ = (this->*table_).RowCount();
    armed_ = true;
  }
  void StepProgress() override {
    FakeHost::StepProgress();
    if (armed_ && (this->*table_).RowCount() > rows_before_) {
      fs::resize_file(file_, 0);
      armed_ = false;
    }
  }

 private:
  fs::path file_;
  MemoryTable FakeHost::*table_;
  std::int64_t rows_before_ = 0;
  bool armed_ = false;
};

class TransferFileLostWhileRead : public ::testing::TestWithParam<ImportedTable> {};

TEST_P(TransferFileLostWhileRead, StopsWithAReadErrorAndKeepsTheRowsStoredSoFar) {
  const ImportedTable& param = GetParam();
  // The sample's transfer files, each repeated until it is larger than what
  // a reader takes in at once, so that the loss shows while it reads.
  ScratchFolder folder("lost");
  for (const FileKind& kind : kPassFiles) {
    const ByteVector once = ReadWholeFile((EarlierImport::Folder() / kind.name).string());
    ByteVector repeated;
    while (!once.empty() && repeated.size() < 200 * 1024)
      repeated.insert(repeated.end(), once.begin(), once.end());
    WriteWholeFile(folder.File(kind.name), repeated);
  }

  FileLostWhileRead host(folder.path() / param.transfer_name, param.table);
  ASSERT_TRUE(EarlierImport::ImportInto(host));
  const std::int64_t rows_before = (host.*param.table).RowCount();
  host.LoseTheFileDuringItsImport();
  const std::size_t first_message = host.messages.size();
  EXPECT_FALSE(ExpectAutomaticImportEndsCleanly(host, folder.path()));
  ASSERT_EQ(host.messages.size(), first_message + 1);
  EXPECT_EQ(host.messages.back(), "Read error in " + folder.path().string() + "\\" +
                                      param.transfer_name + ": the file ends in a partial record");
  EXPECT_GT((host.*param.table).RowCount(), rows_before);
}

INSTANTIATE_TEST_SUITE_P(EachTable, TransferFileLostWhileRead, kEachTable, TableName);

// A folder text with a zero byte names no folder, even when the part before
// it is a transfer file: every import meets its file missing, and no table
// gets a row read from the wrong file.
TEST(AutomaticImportFolderText, WithAZeroByteFindsNoTransferFile) {
  std::unique_ptr<FakeHost> host = EarlierImport::NewHost();
  ASSERT_NE(host, nullptr);
  const std::array<std::int64_t, 5> rows = {host->customers.RowCount(), host->parts.RowCount(),
                                            host->subscriptions.RowCount(), host->bills.RowCount(),
                                            host->rounds.RowCount()};
  host->report.clear();
  host->messages.clear();
  const std::string folder = (EarlierImport::Folder() / "WinKlant.dta").string() + '\0';
  host->folder = folder;

  EXPECT_TRUE(RunAutomaticImport(*host));
  std::vector<std::string> missing;
  for (const char* name :
       {"WinKlant.dta", "WinArtik.dta", "WinAbon.dta", "WinAfrek.dta", "WinRonde.dta"})
    missing.push_back(folder + "\\" + name +
                      " niet te vinden! Is de Map correct ingevuld?\r\n"
                      "Werd het programma plinda.exe vooraf uitgevoerd?");
  EXPECT_EQ(host->messages, missing);
  EXPECT_EQ(rows, (std::array<std::int64_t, 5>{host->customers.RowCount(), host->parts.RowCount(),
                                               host->subscriptions.RowCount(),
                                               host->bills.RowCount(), host->rounds.RowCount()}));
}

}  // namespace
}  // namespace kit::robustness
