/*
 * Runs plinda as a child process under a deadline and checks its exit code, its output and the
 * transfer files it leaves. The PlindaRun constructor only starts the child and hands it the
 * folder, so several runs can be under way at once before Finish collects each result.
 * ExpectedEndOf has to be called before the run, because it notes which transfer files already
 * exist; ExpectRunEnded then holds the result against that expectation.
 */
#include "tests/robustness/plinda_runs.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>

#include "prep/preparation_run.h"
#include "prep/run_time_error.h"

namespace kit::robustness {

namespace {

using Clock = std::chrono::steady_clock;

// plinda never writes this: waiting for it lasts until the output ends or
// the time runs out.
const std::string kNeverWritten = "\x01\x02 no such output \x03\x04";

// The length test comes first because the subtraction is unsigned and would wrap for a text
// shorter than the tail.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Rounds down, so a partial record at the end is not counted. The file must exist, as this form of
// file_size throws otherwise.
std::int64_t RecordsIn(const fs::path& file, std::size_t record_size) {
  return static_cast<std::int64_t>(fs::file_size(file) / record_size);
}

}  // namespace

int FirstPassOf(const std::string& legacy_name) {
  // Runs parallel to kLegacyFiles. Pass 1, which writes WinAbon.dta, is left out because no legacy
  // file is first opened there.
  static constexpr std::array<int, 4> kPasses = {0, 2, 3, 4};
  for (std::size_t i = 0; i < kLegacyFiles.size(); ++i)
    if (legacy_name == kLegacyFiles[i].name) return kPasses[i];
  ADD_FAILURE() << "no legacy file " << legacy_name;
  // ADD_FAILURE does not stop the caller, so it gets 5, one past the last pass, as for a normal
  // end.
  return 5;
}

// deadline_ is declared before child_ and so is set first: the time taken to start the child
// counts towards the limit.
PlindaRun::PlindaRun(const fs::path& folder, bool run_as_nobody)
    : deadline_(Clock::now() + kPlindaTimeLimit),
      child_(
          std::make_unique<ChildProcess>(PLINDA_PATH, std::vector<std::string>{}, run_as_nobody)) {
  child_->WriteInput(folder.string() + "\n");
  child_->CloseInput();
}

PlindaRun::Result PlindaRun::Finish() {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
  // The time left is negative when the deadline passed while other runs were being finished; it is
  // then taken as 0.
  child_->WaitForOutput(kNeverWritten, static_cast<int>(std::max<std::int64_t>(0, left.count())));
  Result result;
  if (Clock::now() >= deadline_) {
    result.timed_out = true;
    child_->Signal(SIGKILL);
  }
  // Assigns the base part only, so timed_out keeps the value set above.
  static_cast<ProcessResult&>(result) = child_->Finish();
  return result;
}

// The first legacy file at fault decides. With Klan.dta whole and Arti.dta missing, the end is
// kNotFound at pass 2, so WinKlant.dta and WinAbon.dta must be complete. An empty legacy file
// counts as whole, since 0 leaves no remainder.
ExpectedEnd ExpectedEndOf(const fs::path& folder) {
  ExpectedEnd expected;
  for (std::size_t i = 0; i < kPassFiles.size(); ++i)
    expected.existed_before[i] = fs::exists(folder / kPassFiles[i].name);
  for (const FileKind& legacy : kLegacyFiles) {
    const fs::path file = folder / legacy.name;
    if (!fs::exists(file)) {
      expected.kind = ExpectedEnd::Kind::kNotFound;
    } else if (fs::file_size(file) % legacy.record_size != 0) {
      expected.kind = ExpectedEnd::Kind::kPartialRecord;
      // Rond.dta one byte longer than a record still gives record 0, so WinRonde.dta is created
      // before the error; one byte shorter than a record, it is not.
      expected.stopped_pass_created_its_file =
          std::string(legacy.name) != "Rond.dta" || fs::file_size(file) >= legacy.record_size;
    } else {
      continue;
    }
    expected.legacy_file = legacy.name;
    expected.pass = FirstPassOf(legacy.name);
    break;
  }
  return expected;
}

std::string NotFoundLine(const fs::path& folder, const std::string& legacy_name) {
  return folder.string() + "/" + legacy_name + "  Niet te vinden";
}

bool IsDefinedExitCode(int code) {
  using namespace prep;
  static constexpr int kDefined[] = {
      0,
      kErrorFileNotFound,
      kErrorPathNotFound,
      kErrorTooManyOpenFiles,
      kErrorAccessDenied,
      kErrorInvalidHandle,
      kErrorDiskRead,
      kErrorDiskWrite,
      kErrorWriteProtected,
      kErrorDriveNotReady,
      kErrorDeviceWriteFault,
      kErrorDeviceReadFault,
      kErrorOtherSystemError,
      255,
  };
  return std::find(std::begin(kDefined), std::end(kDefined), code) != std::end(kDefined);
}

void ExpectRunEnded(const PlindaRun::Result& run, const ExpectedEnd& expected,
                    const fs::path& folder) {
  // Ends the checks here, since the exit code and files of a killed run say nothing about how it
  // would have ended.
  ASSERT_FALSE(run.timed_out) << "plinda still ran after " << kPlindaTimeLimit.count()
                              << " s and was killed; output so far:\n"
                              << run.out << run.err;
  // A broad check only; the switch below asks for the exact code.
  EXPECT_TRUE(IsDefinedExitCode(run.exit_code)) << "exit code " << run.exit_code << "\n" << run.err;

  switch (expected.kind) {
    case ExpectedEnd::Kind::kNormal:
      EXPECT_EQ(run.exit_code, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_TRUE(EndsWith(run.out, "Einde.  Sluit het venster")) << run.out;
      break;
    case ExpectedEnd::Kind::kNotFound:
      EXPECT_EQ(run.exit_code, prep::kExitNotFound) << run.err;
      EXPECT_EQ(run.err, "");
      // Only the tail is compared, as output of earlier passes may come before it.
      EXPECT_TRUE(
          EndsWith(run.out, NotFoundLine(folder, expected.legacy_file) + "\r\nDruk op Enter\n"))
          << run.out;
      break;
    case ExpectedEnd::Kind::kPartialRecord:
      EXPECT_EQ(run.exit_code, prep::kErrorDiskRead);
      EXPECT_EQ(run.err, "Runtime error 100: short read in " + folder.string() + "/" +
                             expected.legacy_file + ": the file ends in a partial record\n");
      break;
  }

  // The passes before the end are complete, the interrupted one wrote whole
  // records so far, and the later ones created nothing.
  for (int pass = 0; pass < static_cast<int>(kPassFiles.size()); ++pass) {
    const FileKind& kind = kPassFiles[static_cast<std::size_t>(pass)];
    const fs::path file = folder / kind.name;
    // On a normal end pass is 5, so all five files count as written. For a partial Arti.dta, pass
    // 2, files 0 to 2 must exist; were it missing, only 0 and 1.
    const bool written =
        pass < expected.pass || (pass == expected.pass && expected.stopped_pass_created_its_file);
    if (written) {
      // Must be fatal, because file_size below throws for a missing file.
      ASSERT_TRUE(fs::exists(file)) << kind.name;
      EXPECT_EQ(fs::file_size(file) % kind.record_size, 0u) << kind.name;
    } else if (!expected.existed_before[static_cast<std::size_t>(pass)]) {
      EXPECT_FALSE(fs::exists(file)) << kind.name;
    }
  }

  if (expected.kind != ExpectedEnd::Kind::kNormal) return;
  // One customer record gives one WinKlant.dta record and at most one
  // WinAbon.dta record; record 0 of Afre99.dta and Rond.dta gives nothing.
  const std::int64_t customers = RecordsIn(folder / "Klan.dta", klan::kRecordSize);
  const std::int64_t articles = RecordsIn(folder / "Arti.dta", arti::kRecordSize);
  const std::int64_t settlements = RecordsIn(folder / "Afre99.dta", afre::kRecordSize);
  const std::int64_t rounds = RecordsIn(folder / "Rond.dta", rond::kRecordSize);
  EXPECT_EQ(RecordsIn(folder / "WinKlant.dta", winklant::kRecordSize), customers);
  EXPECT_LE(RecordsIn(folder / "WinAbon.dta", winabon::kRecordSize), customers);
  EXPECT_EQ(RecordsIn(folder / "WinArtik.dta", winartik::kRecordSize), articles);
  // The maximum keeps an empty Afre99.dta from giving a bound of -1; both 0 and 1 records allow
  // none.
  EXPECT_LE(RecordsIn(folder / "WinAfrek.dta", winafrek::kRecordSize),
            std::max<std::int64_t>(settlements - 1, 0));
  // Each round after record 0 gives at most kMemberSlots records, so 3 rounds allow twice that
  // number.
  EXPECT_LE(RecordsIn(folder / "WinRonde.dta", winronde::kRecordSize),
            rond::kMemberSlots * std::max<std::int64_t>(rounds - 1, 0));
}

}  // namespace kit::robustness
