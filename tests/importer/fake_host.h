// The one host of the tests, without a window: every part of ImportHost in
// one object, with in-memory tables, the report as a list of lines, and a
// record of what was done to the progress bar and the message boxes. A test
// that watches an import under way hooks the steps of the bar.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "importer/core/customer_settings.h"
#include "importer/core/import_host.h"
#include "importer/core/mardo_schema.h"
#include "importer/core/operation.h"
#include "importer/core/travin_texts.h"
#include "tests/support/memory_table.h"
#include "tests/support/new_scratch_folder.h"
#include "tests/support/shown_path.h"

namespace kit {

// Test messages show a date by its day number.
inline void PrintTo(const Date& d, std::ostream* os) { *os << "Date{" << d.day << "}"; }
// And a kind by its table.
inline void PrintTo(const RecordKindInfo& kind, std::ostream* os) { *os << kind.table_name; }

}  // namespace kit

namespace kit::testing {

class FakeHost : public ReportSink,
                 public ImportProgress,
                 public ImportTables,
                 public MessageBoxes {
 public:
  // What an import or check gets of the fake: every part, with the settings
  // as the test has filled them in.
  operator ImportHost() {
    settings_ = SettingsFromItems(Cp850Text(folder), folder, where_no, when_no, Cp850Text(term));
    return {{*this, *this, *this}, settings_, *this};
  }

  void AddLine(const Cp850Text& line) override { report.push_back(line.bytes()); }
  // The kinds of the findings raised, in order, beside their lines.
  void AddFinding(const Finding& finding) override {
    finding_ids.emplace_back(finding.kind->id);
    report.push_back(LineOf(finding));
  }

  void SetMinimum(int v) override { progress_min = v; }
  void SetMaximum(int v) override { progress_max = v; }
  void SetPosition(int v) override { progress_position = v; }
  void Step() override {
    ++progress_position;
    ++progress_steps;
    positions_at_step.push_back(progress_position);
    if (on_step) on_step();
  }

  Table& TableOf(RecordKind kind) override { return table(kind); }
  MemoryTable& table(RecordKind kind) { return this->*kTables[IndexOf(kind)]; }
  const MemoryTable& table(RecordKind kind) const { return this->*kTables[IndexOf(kind)]; }

  // The messages as UTF-8.
  void Show(const Utf8String& text) override { messages.push_back(text.utf8()); }
  using MessageBoxes::Show;
  void BeginWork() override {
    if (!begin_work_error.empty()) throw TableError(Utf8String(begin_work_error));
    ++work_begun;
  }
  void CommitWork() override { ++work_committed; }
  void RollBackWork() override { ++work_rolled_back; }

  // Settings as a user fills them; folder is where the test writes its files.
  std::string folder;
  int where_no = 1;
  int when_no = 1;
  std::string term = "14";

  MemoryTable customers{MardoTable(InfoOf(RecordKind::kCustomers).table_name)};
  MemoryTable parts{MardoTable(InfoOf(RecordKind::kParts).table_name)};
  MemoryTable subscriptions{MardoTable(InfoOf(RecordKind::kSubscriptions).table_name)};
  MemoryTable bills{MardoTable(InfoOf(RecordKind::kBills).table_name)};
  MemoryTable rounds{MardoTable(InfoOf(RecordKind::kRounds).table_name)};
  // The tables in the order of kRecordKinds.
  static constexpr MemoryTable FakeHost::*kTables[] = {&FakeHost::customers, &FakeHost::parts,
                                                       &FakeHost::subscriptions, &FakeHost::bills,
                                                       &FakeHost::rounds};

  std::vector<std::string> report;
  std::vector<std::string> finding_ids;  // of the findings in the report, in order
  std::vector<std::string> messages;
  int progress_min = 0, progress_max = 100, progress_position = 0, progress_steps = 0;
  // Where the bar stood at each step.
  std::vector<int> positions_at_step;
  int work_begun = 0, work_committed = 0, work_rolled_back = 0;
  // When set, BeginWork fails with this message, as a database another
  // program holds does.
  std::string begin_work_error;

  // Called at each step of the bar, after it moved.
  std::function<void()> on_step;

 private:
  ImportSettings settings_;
};

// Runs an import or check (or any callable taking what one takes) on the
// fake as the front ends do: as one unit of work, through kit::RunOperation.
template <class Operation>
bool RunOperation(FakeHost& host, Operation operation) {
  return kit::RunOperation(host, host, [&] { operation(host); });
}

// A kind's transfer file as it lies in a folder: its name without the
// leading backslash ("WinKlant.dta").
inline std::string TransferName(const RecordKindInfo& kind) {
  return std::string(kind.transfer_file.substr(1));
}

// A temporary folder for transfer files, removed at the end of the test.
class TempFolder {
 public:
  TempFolder() : path_(testing::NewScratchFolder("kit_test")) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder as a user types it, with its closing separator.
  std::string text() const { return path_.string() + "/"; }
  const std::filesystem::path& path() const { return path_; }

  // Writes whole records (and optionally some trailing bytes) to a file.
  void WriteFile(const std::string& name, const std::vector<std::vector<std::uint8_t>>& records,
                 std::size_t trailing_bytes = 0) const {
    std::ofstream out(path_ / name, std::ios::binary);
    for (const auto& r : records) out.write(reinterpret_cast<const char*>(r.data()), r.size());
    for (std::size_t i = 0; i < trailing_bytes; ++i) out.put('\x01');
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kit::testing
