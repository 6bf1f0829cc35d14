// Runs of the real plinda under a time limit, and how a run must end on a
// given Kolvander folder: read from the folder's legacy files before the run.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "prep/legacy_afre.h"
#include "prep/legacy_arti.h"
#include "prep/legacy_klan.h"
#include "prep/legacy_rond.h"
#include "tests/prep/test_support.h"
#include "transfer/win_abon.h"
#include "transfer/win_afrek.h"
#include "transfer/win_artik.h"
#include "transfer/win_klant.h"
#include "transfer/win_ronde.h"

namespace kit::robustness {

namespace fs = std::filesystem;
using prep::testing::ByteVector;
using prep::testing::ChildProcess;
using prep::testing::ProcessResult;
using prep::testing::ScratchFolder;

// A run that has not ended by then is taken as hung and killed.
inline constexpr auto kPlindaTimeLimit = std::chrono::seconds(20);

struct FileKind {
  const char* name;  // without the leading backslash
  std::size_t record_size;
};

// The legacy files in the order in which the passes first open them.
inline constexpr std::array<FileKind, 4> kLegacyFiles = {{{"Klan.dta", klan::kRecordSize},
                                                          {"Arti.dta", arti::kRecordSize},
                                                          {"Afre99.dta", afre::kRecordSize},
                                                          {"Rond.dta", rond::kRecordSize}}};

// The transfer files in the order of the passes that write them.
inline constexpr std::array<FileKind, 5> kPassFiles = {{{"WinKlant.dta", winklant::kRecordSize},
                                                        {"WinAbon.dta", winabon::kRecordSize},
                                                        {"WinArtik.dta", winartik::kRecordSize},
                                                        {"WinAfrek.dta", winafrek::kRecordSize},
                                                        {"WinRonde.dta", winronde::kRecordSize}}};

// The pass (0 to 4) that first opens a legacy file.
int FirstPassOf(const std::string& legacy_name);

// plinda started with the folder typed at its prompt; its input is then
// closed, which also answers "Druk op Enter".
class PlindaRun {
 public:
  explicit PlindaRun(const fs::path& folder, bool run_as_nobody = false);

  struct Result : ProcessResult {
    bool timed_out = false;  // still running at the time limit, then killed
  };
  // Waits for the end, at most until the time limit counted from the start.
  Result Finish();

 private:
  std::chrono::steady_clock::time_point deadline_;
  std::unique_ptr<ChildProcess> child_;
};

// How a run on a folder must end, and which transfer files were there before.
struct ExpectedEnd {
  enum class Kind { kNormal, kNotFound, kPartialRecord } kind = Kind::kNormal;
  std::string legacy_file;  // the missing or damaged one
  int pass = 5;             // the pass that meets it; the passes before it complete
  // Whether that pass has created its transfer file when it stops with
  // error 100: the rounds pass reads record 0 before it creates WinRonde.dta.
  bool stopped_pass_created_its_file = false;
  std::array<bool, 5> existed_before{};
};

// Read from the folder as it is now: the first legacy file, in pass order,
// that is missing ends the run "not found"; the first whose length is no
// whole number of records ends it with error 100.
ExpectedEnd ExpectedEndOf(const fs::path& folder);

// Exit code, screen and error output, and the transfer files of a finished
// run against what was expected: nothing hung, the code is the defined one,
// the output names the problem, and every transfer file the run wrote holds
// whole records only.
void ExpectRunEnded(const PlindaRun::Result& run, const ExpectedEnd& expected,
                    const fs::path& folder);

// The "not found" line of a legacy file, as it follows the folder text.
std::string NotFoundLine(const fs::path& folder, const std::string& legacy_name);

bool IsDefinedExitCode(int code);

}  // namespace kit::robustness
