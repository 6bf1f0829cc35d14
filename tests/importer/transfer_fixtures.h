// What the import tests share: transfer records encoded the way the
// preparation run writes them, a fixture with a folder for them and a fake
// host whose folder setting names it, and the pieces of an expected report.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/importer/fake_host.h"
#include "transfer/win_abon.h"
#include "transfer/win_afrek.h"
#include "transfer/win_artik.h"
#include "transfer/win_klant.h"
#include "transfer/win_ronde.h"

namespace kit::testing {

inline std::size_t RecordSizeOf(const winklant::Record&) { return winklant::kRecordSize; }
inline std::size_t RecordSizeOf(const winabon::Record&) { return winabon::kRecordSize; }
inline std::size_t RecordSizeOf(const winartik::Record&) { return winartik::kRecordSize; }
inline std::size_t RecordSizeOf(const winafrek::Record&) { return winafrek::kRecordSize; }
inline std::size_t RecordSizeOf(const winronde::Record&) { return winronde::kRecordSize; }

// The transfer file of each kind of record, without its leading backslash.
inline const char* FileNameOf(const winklant::Record&) { return winklant::kFileName + 1; }
inline const char* FileNameOf(const winabon::Record&) { return winabon::kFileName + 1; }
inline const char* FileNameOf(const winartik::Record&) { return winartik::kFileName + 1; }
inline const char* FileNameOf(const winafrek::Record&) { return winafrek::kFileName + 1; }
inline const char* FileNameOf(const winronde::Record&) { return winronde::kFileName + 1; }

// The bytes of each record, ready for TempFolder::WriteFile. Every record is
// encoded into the same buffer, so the room behind a short text keeps what an
// earlier record left there, as in the files the preparation run writes.
template <typename Record>
std::vector<std::vector<std::uint8_t>> TransferRecords(const std::vector<Record>& records) {
  std::vector<std::vector<std::uint8_t>> out;
  if (records.empty()) return out;
  std::vector<std::uint8_t> buffer(RecordSizeOf(records.front()), 0);
  for (const Record& r : records) {
    EncodeInto(r, buffer);  // found by the record's namespace
    out.push_back(buffer);
  }
  return out;
}

// a followed by b.
inline std::vector<std::string> Joined(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The head of a check's section in the report: an empty line, the title,
// the column head and the rule of dashes under it.
inline std::vector<std::string> CheckHead(const char* title, const char* column_head,
                                          std::size_t rule_length) {
  return {"", title, column_head, std::string(rule_length, '-')};
}

// A folder for the transfer files and the fake host, its folder setting
// naming that folder.
class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override { host.folder = folder.text(); }

  // Each writes records as the transfer file of its kind.
  void WriteCustomers(const std::vector<winklant::Record>& r) { WriteTransfer(r); }
  void WriteSubscriptions(const std::vector<winabon::Record>& r) { WriteTransfer(r); }
  void WriteParts(const std::vector<winartik::Record>& r) { WriteTransfer(r); }
  void WriteBills(const std::vector<winafrek::Record>& r) { WriteTransfer(r); }
  void WriteRounds(const std::vector<winronde::Record>& r) { WriteTransfer(r); }

  TempFolder folder;
  FakeHost host;

 private:
  template <typename Record>
  void WriteTransfer(const std::vector<Record>& records) {
    folder.WriteFile(FileNameOf(Record{}), TransferRecords(records));
  }
};

}  // namespace kit::testing
