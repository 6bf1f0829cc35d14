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

#include "importer/core/workflow.h"
#include "tests/robustness/import_outcome.h"
#include "tests/robustness/plinda_runs.h"

namespace kit::robustness {
namespace {

using prep::testing::ReadWholeFile;
using prep::testing::WriteWholeFile;
using testing::FakeHost;
using testing::TransferName;

// Each kind is a parameter, named by its table.
const auto kEachTable = ::testing::ValuesIn(kRecordKinds);

std::string TableName(const ::testing::TestParamInfo<RecordKindInfo>& info) {
  return std::string(info.param.table_name);
}

class BusyDatabase : public ::testing::TestWithParam<RecordKindInfo> {};

TEST_P(BusyDatabase, StopsTheImportAndKeepsTheEarlierRows) {
  std::unique_ptr<FakeHost> host = EarlierImport::NewHost();
  ASSERT_NE(host, nullptr);
  host->table(GetParam().kind).FailNextStore();
  EXPECT_FALSE(ExpectAutomaticImportEndsCleanly(
      *host, EarlierImport::Folder(),
      [](const std::string& message) { return message == "the table refused the row"; }));
}

INSTANTIATE_TEST_SUITE_P(EachTable, BusyDatabase, kEachTable, TableName);

// Empties file as soon as the import of kind has begun to store rows in
// host, as a failing disk might lose it.
void LoseTheFileDuringItsImport(FakeHost& host, RecordKind kind, fs::path file) {
  const std::int64_t rows_before = host.table(kind).RowCount();
  host.on_step = [&host, kind, file = std::move(file), rows_before, armed = true]() mutable {
    if (armed && host.table(kind).RowCount() > rows_before) {
      fs::resize_file(file, 0);
      armed = false;
    }
  };
}

class TransferFileLostWhileRead : public ::testing::TestWithParam<RecordKindInfo> {};

TEST_P(TransferFileLostWhileRead, StopsWithAReadErrorAndKeepsTheRowsStoredSoFar) {
  const RecordKindInfo& param = GetParam();
  const std::string transfer_name = TransferName(param);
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

  FakeHost host;
  ASSERT_TRUE(EarlierImport::ImportInto(host));
  const std::int64_t rows_before = host.table(param.kind).RowCount();
  LoseTheFileDuringItsImport(host, param.kind, folder.path() / transfer_name);
  const std::size_t first_message = host.messages.size();
  EXPECT_FALSE(ExpectAutomaticImportEndsCleanly(host, folder.path()));
  ASSERT_EQ(host.messages.size(), first_message + 1);
  EXPECT_EQ(host.messages.back(), "Read error in " + folder.path().string() + "/" + transfer_name +
                                      ": the file ends in a partial record");
  EXPECT_GT(host.table(param.kind).RowCount(), rows_before);
}

INSTANTIATE_TEST_SUITE_P(EachTable, TransferFileLostWhileRead, kEachTable, TableName);

// A folder text with a zero byte names no folder, even when the part before
// it is a transfer file: every import meets its file missing, and no table
// gets a row read from the wrong file.
TEST(AutomaticImportFolderText, WithAZeroByteFindsNoTransferFile) {
  std::unique_ptr<FakeHost> host = EarlierImport::NewHost();
  ASSERT_NE(host, nullptr);
  auto row_counts = [&host] {
    std::vector<std::int64_t> counts;
    counts.reserve(std::size(kRecordKinds));
    for (const RecordKindInfo& kind : kRecordKinds)
      counts.push_back(host->table(kind.kind).RowCount());
    return counts;
  };
  const std::vector<std::int64_t> rows = row_counts();
  host->report.clear();
  host->messages.clear();
  const std::string folder = (EarlierImport::Folder() / "WinKlant.dta").string() + '\0';
  host->folder = folder;

  EXPECT_TRUE(RunAutomaticImport(*host));
  std::vector<std::string> missing;
  missing.reserve(std::size(kRecordKinds));
  for (const RecordKindInfo& kind : kRecordKinds)
    missing.push_back(folder + "/" + TransferName(kind) +
                      " niet te vinden! Is de Map correct ingevuld?\r\n"
                      "Werd het programma plinda.exe vooraf uitgevoerd?");
  EXPECT_EQ(host->messages, missing);
  EXPECT_EQ(rows, row_counts());
}

}  // namespace
}  // namespace kit::robustness
