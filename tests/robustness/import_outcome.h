// The automatic import of a Kolvander folder on a host that already holds an
// earlier import, and what it must leave behind whatever the transfer files
// hold.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/importer/fake_host.h"

namespace kit::robustness {

// Hosts whose tables hold a complete earlier import of a sample folder, with
// the three customer settings filled. The sample is prepared by plinda once
// per test program.
class EarlierImport {
 public:
  // Starts that preparation, so that it runs alongside a test's own runs.
  // Does nothing once started.
  static void Start();
  // A fresh host with the earlier import done; nullptr (and a failure) when
  // the earlier import itself did not succeed.
  static std::unique_ptr<testing::FakeHost> NewHost();
  // The same import into a host of the caller's; false (and a failure) when
  // it did not succeed.
  static bool ImportInto(testing::FakeHost& host);
  // The sample folder, with its transfer files (waits for the preparation).
  static std::filesystem::path Folder();
};

// Runs the automatic import of folder on host and checks that it ended in a
// defined way: it succeeded, having shown only the missing-file messages of
// the transfer files that are not there as regular files; or it stopped at
// one import,
// after those, with exactly one message that says why (an unreadable date or
// a read error naming the file). Either way the report it added is made of
// whole sections, each opened by its head, in the order the imports write
// them; every count line gives its table's row count; and the rows that
// were in the tables before are all still there, unchanged.
// A further cause that may stop any import (a table that refuses a row or a
// value) is admitted by `also_stops`, which says whether a message is one.
// Returns whether the import succeeded.
using StopMessageTest = std::function<bool(const std::string& message)>;
bool ExpectAutomaticImportEndsCleanly(testing::FakeHost& host, const std::filesystem::path& folder,
                                      const StopMessageTest& also_stops = {});

// Whether a message is that of a table refusing a value for a field.
bool IsRefusedValueMessage(const std::string& message);

// The report's shape: its lines split into blocks, each opened by a lead
// line ("", or " " before the count line of the rounds).
struct ReportBlock {
  enum class Kind { kSection, kCheck, kCount } kind = Kind::kSection;
  std::string title;
  std::int64_t count = -1;  // kCount only
  std::vector<std::string> body;
};
// Empty when the lines are well-formed; otherwise what is wrong, and where.
std::string ParseReport(const std::vector<std::string>& lines, std::vector<ReportBlock>& blocks);

}  // namespace kit::robustness
