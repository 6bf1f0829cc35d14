/*
 * Checks how the path of a transfer file is made, how the file is opened and read, and how each of
 * the five imports copes with the way its file ends. For the imports, four encoded records per
 * kind are built, some are written to a temporary folder, the last perhaps cut short, and the
 * kind's operation runs against a fake host. The outcome is then read back from that host: rows,
 * messages, report lines and counters. A run on a cut file is compared with a second run on its
 * whole records alone, so the expected rows need not be spelled out. A last test pins the layout
 * of the tables.
 */
#include "importer/core/transfer_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "importer/core/imports.h"
#include "importer/core/mardo_schema.h"
#include "importer/core/operation.h"
#include "importer/core/operation_error.h"
#include "tests/importer/fake_host.h"
#include "tests/importer/transfer_fixtures.h"

namespace kit {
namespace {

using testing::FakeHost;
using testing::ShownPath;
using testing::TempFolder;
using testing::TransferName;
using testing::TransferRecords;

// The name opened; messages name the file as the platform writes a path.
TEST(TransferPath, JoinsTheFolderAsTypedWithTheName) {
  // The name brings its own backslash and the folder is not tidied: a folder typed with a trailing
  // backslash gives two in a row, and an empty folder leaves just the name.
  EXPECT_EQ(TransferPath("C:\\Zarp\\", "\\WinKlant.dta"), "C:\\Zarp\\\\WinKlant.dta");
  EXPECT_EQ(TransferPath("C:\\Zarp", "\\WinKlant.dta"), "C:\\Zarp\\WinKlant.dta");
  EXPECT_EQ(TransferPath("", "\\WinRonde.dta"), "\\WinRonde.dta");
}

TEST(TransferFile, MissingFileShowsTheMessageWithThePathTried) {
  FakeHost host;
  host.folder = "/no/such/folder/";
  TransferFile file;
  EXPECT_FALSE(file.Open(host, "\\WinRonde.dta", 8));
  // ASSERT rather than EXPECT, since messages[0] below must not be read when no message was shown.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], ShownPath("/no/such/folder/", "WinRonde.dta") +
                                  " niet te vinden! Is de Map correct ingevuld?\r\n"
                                  "Werd het programma plinda.exe vooraf uitgevoerd?");
}

TEST(TransferFile, ReadsWholeRecordsOnlyWithFolderTypedEitherWay) {
  TempFolder dir;
  // Both rows are 8 bytes long, the record size given to Open, and start with a different byte, so
  // the records can be told apart when read back.
  dir.WriteFile("WinRonde.dta", {{1, 0, 0, 0, 7, 0, 0, 0}, {2, 0, 0, 0, 9, 0, 0, 0}}, 5);
  // Two spellings of the same folder. Host and file are made anew in the loop, so neither messages
  // nor the reading position carry over.
  for (const std::string& folder : {dir.text(), dir.path().string()}) {
    FakeHost host;
    host.folder = folder;
    TransferFile file;
    ASSERT_TRUE(file.Open(host, "\\WinRonde.dta", 8));
    EXPECT_EQ(file.RecordCount(), 2);
    // Collects the first byte of each record. The result 1, 2 shows that ReadNext moves on in file
    // order and that HasRecord turns false after the second record.
    std::vector<int> firsts;
    while (file.HasRecord()) firsts.push_back(file.ReadNext()[0]);
    EXPECT_EQ(firsts, (std::vector<int>{1, 2}));
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST(TransferFile, FolderInsteadOfAFileCountsAsMissing) {
  TempFolder dir;
  // A directory with the name of the transfer file: a mere test that the name exists would pass,
  // yet Open must fail.
  std::filesystem::create_directory(dir.path() / "WinKlant.dta");
  FakeHost host;
  host.folder = dir.text();
  TransferFile file;
  EXPECT_FALSE(file.Open(host, "\\WinKlant.dta", 284));
  EXPECT_EQ(host.messages.size(), 1u);
}

// How a transfer file ends, under each of the five imports. Every record of
// the fixtures gives one row.
struct ImportedFile {
  RecordKind kind;
  std::vector<std::vector<std::uint8_t>> records;  // four, each a whole record
};

// Makes one record more than the largest whole count in kFileEnds, which is 3, so that records[3]
// is there to be cut. The running number in the fields makes the four records of a kind differ.
std::vector<ImportedFile> EachImportedFile() {
  std::vector<winklant::Record> customers(4);
  std::vector<winartik::Record> articles(4);
  std::vector<winabon::Record> subscriptions(4);
  std::vector<winafrek::Record> settlements(4);
  std::vector<winronde::Record> rounds(4);
  for (std::int32_t i = 0; i < 4; ++i) {
    const std::size_t n = static_cast<std::size_t>(i);
    customers[n].name = "Klant " + std::to_string(i);
    customers[n].street = "Kerkstraat 1";
    articles[n].name = "Krant " + std::to_string(i);
    articles[n].pattern = "W1";
    // Customer numbers run from 1 to 4, as i itself starts at 0.
    subscriptions[n].cus_no = i + 1;
    subscriptions[n].slots[0].par_no = 1;
    subscriptions[n].slots[0].pattern = "W3";
    settlements[n].cus_no = i + 1;
    settlements[n].date = 150398;
    settlements[n].period = "010199310199";
    rounds[n] = {1, i + 1};
  }
  return {
      {RecordKind::kCustomers, TransferRecords(customers)},
      {RecordKind::kParts, TransferRecords(articles)},
      {RecordKind::kSubscriptions, TransferRecords(subscriptions)},
      {RecordKind::kBills, TransferRecords(settlements)},
      {RecordKind::kRounds, TransferRecords(rounds)},
  };
}

// whole_records is also the index of the record that is cut, so with a partial end it must stay
// below the four records of the fixtures.
struct FileEnd {
  const char* name;
  std::size_t whole_records;
  enum class Partial { kNone, kHalfARecord, kAllButOneByte } partial;
};

constexpr FileEnd kFileEnds[] = {
    {"whole file", 3, FileEnd::Partial::kNone},
    {"cut inside its last record", 3, FileEnd::Partial::kHalfARecord},
    {"shorter than one record", 0, FileEnd::Partial::kAllButOneByte},
    {"empty", 0, FileEnd::Partial::kNone},
};

// Holds the host as well as the result, so that tables, messages and report of two runs can be
// compared after both have ended.
struct ImportRun {
  bool succeeded = false;
  FakeHost host;
};

// The import of the first `whole` records of f, followed by the start of the
// next record when `partial` asks for one.
void RunImport(const ImportedFile& f, std::size_t whole, FileEnd::Partial partial, ImportRun& run) {
  TempFolder dir;
  std::vector<std::vector<std::uint8_t>> bytes(
      f.records.begin(), f.records.begin() + static_cast<std::ptrdiff_t>(whole));
  if (partial != FileEnd::Partial::kNone) {
    // The record right after the whole ones, copied so that the fixture stays intact for the next
    // case.
    std::vector<std::uint8_t> cut = f.records[whole];
    // A record of 284 bytes would be cut to 142 or to 283. The second is the narrowest miss a
    // check on the file's length has to notice.
    cut.resize(partial == FileEnd::Partial::kHalfARecord ? cut.size() / 2 : cut.size() - 1);
    bytes.push_back(cut);
  }
  // With no whole records and no partial one, bytes is empty here; that is how the empty file is
  // made.
  dir.WriteFile(TransferName(InfoOf(f.kind)), bytes);
  run.host.folder = dir.text();
  run.succeeded = RunOperation(run.host, InfoOf(f.kind).import);
}

// The size must exceed that of the suffix, so a line with nothing before " geimporteerd" does not
// count.
bool IsCountLine(const std::string& line) {
  const std::string suffix = " geimporteerd";
  return line.size() > suffix.size() && line.ends_with(suffix);
}

// A partial last record, also one that is the whole file, stops the import
// with the read error, as any other read error does: the rows read before it
// stay, the bar stands after the last whole record, and no count line
// follows. An empty file is no error: it holds no record. The count line of
// a whole file is the kind's, after its lead line.
TEST(TransferFileEnd, APartialLastRecordStopsEachImportWithTheReadError) {
  for (const ImportedFile& f : EachImportedFile()) {
    const RecordKindInfo& kind = InfoOf(f.kind);
    const std::string name = TransferName(kind);
    for (const FileEnd& end : kFileEnds) {
      SCOPED_TRACE(name + ", " + end.name);
      ImportRun run, whole_only;
      RunImport(f, end.whole_records, end.partial, run);
      RunImport(f, end.whole_records, FileEnd::Partial::kNone, whole_only);
      const FakeHost& h = run.host;
      const std::int64_t whole = static_cast<std::int64_t>(end.whole_records);

      EXPECT_EQ(h.table(f.kind).rows(), whole_only.host.table(f.kind).rows());
      EXPECT_EQ(h.table(f.kind).rows().size(), end.whole_records);
      // One commit is expected after the read error too, which is how the rows read before it are
      // kept.
      EXPECT_EQ(h.work_committed, 1);
      // The bar's range counts whole records: 3 for a file of three and a half, 0 for one shorter
      // than a record.
      EXPECT_EQ(h.progress_max, whole);
      if (end.partial == FileEnd::Partial::kNone) {
        EXPECT_TRUE(run.succeeded);
        EXPECT_TRUE(h.messages.empty());
        ASSERT_EQ(std::count_if(h.report.begin(), h.report.end(), IsCountLine), 1);
        const auto count_line = std::find_if(h.report.begin(), h.report.end(), IsCountLine);
        // The line before the count line is read next, so the count line must not be the first of
        // the report.
        ASSERT_NE(count_line, h.report.begin());
        EXPECT_EQ(*(count_line - 1), kind.count_lead_line);
        EXPECT_EQ(*count_line,
                  std::to_string(whole) + " " + std::string(kind.report_title) + " geimporteerd");
        continue;
      }
      EXPECT_FALSE(run.succeeded);
      EXPECT_EQ(h.messages, std::vector<std::string>{"Read error in " + ShownPath(h.folder, name) +
                                                     ": the file ends in a partial record"});
      EXPECT_EQ(h.progress_steps, whole);
      EXPECT_TRUE(std::none_of(h.report.begin(), h.report.end(), IsCountLine));
      // The report of the stopped run must be the beginning of the full one. The size is checked
      // first because std::equal with three iterators would otherwise read past the end of full.
      const std::vector<std::string>& full = whole_only.host.report;
      ASSERT_LE(h.report.size(), full.size());
      EXPECT_TRUE(std::equal(h.report.begin(), h.report.end(), full.begin()));
    }
  }
}

TEST(MardoSchema, DefinesTheSixTablesWithAHiddenKeyFirst) {
  std::vector<std::string> names;
  for (const auto& t : MardoTables()) {
    names.push_back(t.name);
    ASSERT_FALSE(t.columns.empty());
    EXPECT_EQ(t.columns[0].name, kKeyColumn);
    EXPECT_EQ(t.columns[1].name, "IdNo");
  }
  // Comparing vectors fixes the order of the tables as well as their names.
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
