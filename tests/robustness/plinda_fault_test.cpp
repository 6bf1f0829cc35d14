// Faults under the real plinda: a disk that fills up while a transfer file is
// written, a Kolvander folder or legacy file that cannot be read, and names
// that are no regular file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importer/core/transfer_input.h"
#include "prep/preparation_run.h"
#include "prep/run_time_error.h"
#include "tests/robustness/import_outcome.h"
#include "tests/robustness/plinda_runs.h"
#include "tests/support/file_size_limit.h"
#include "tools/sample_kolvander/sample_writer.h"

namespace kit::robustness {
namespace {

using kit::testing::FileSizeLimit;
using prep::testing::FirstDifference;
using prep::testing::MayMountAFileSystem;
using prep::testing::ReadWholeFile;
using prep::testing::RunProgram;
using prep::testing::SmallFileSystem;
using prep::testing::WriteWholeFile;

// Large enough that each transfer file but WinRonde.dta takes more than one
// block of a file system.
constexpr std::int64_t kSampleCustomers = 60;
constexpr std::uint64_t kSampleSeed = 7;
const ByteVector kStale = {'o', 'u', 'd'};

// The five transfer files of an undisturbed run on the sample folder.
const std::array<ByteVector, 5>& ReferenceTransferFiles() {
  static const std::array<ByteVector, 5> files = [] {
    std::array<ByteVector, 5> out;
    ScratchFolder folder("reference");
    sample::WriteSampleFolder(folder.path().string(), kSampleCustomers, kSampleSeed);
    const PlindaRun::Result run = PlindaRun(folder.path()).Finish();
    EXPECT_EQ(run.exit_code, 0) << run.err;
    for (std::size_t pass = 0; pass < out.size(); ++pass)
      out[pass] = ReadWholeFile((folder.path() / kPassFiles[pass].name).string());
    return out;
  }();
  return files;
}

struct DiskFullCase {
  const char* name;
  int pass;  // the pass whose transfer file cannot be written whole
  enum class Fault {
    kFileSystemFull,      // the folder's file system fills up in the last block this file needs
    kLimitAtRecordEnd,    // the size limit falls between two records
    kLimitInsideARecord,  // the size limit falls inside a record
  } fault;
};

// A limit that the earlier transfer files stay under and that falls inside
// the file of c.pass, at a record end or in the middle of a record.
rlim_t LimitFor(const DiskFullCase& c) {
  const std::array<ByteVector, 5>& reference = ReferenceTransferFiles();
  std::size_t earlier = 0;
  for (int pass = 0; pass < c.pass; ++pass) earlier = std::max(earlier, reference[pass].size());
  const std::size_t record = kPassFiles[static_cast<std::size_t>(c.pass)].record_size;
  std::size_t limit = (earlier / record + 2) * record;
  if (c.fault == DiskFullCase::Fault::kLimitInsideARecord) limit += record / 2;
  EXPECT_LT(limit, reference[static_cast<std::size_t>(c.pass)].size())
      << c.name << ": the sample is too small for this limit";
  return limit;
}

std::uint64_t BlocksFor(std::size_t bytes, std::uint64_t block) {
  return (bytes + block - 1) / block;
}

// Leaves the file system just the room that the passes before c.pass need
// and the blocks of its file but the last one. Returns the bytes that room
// leaves the file of c.pass.
std::size_t LeaveRoomFor(const DiskFullCase& c, const SmallFileSystem& small) {
  const std::array<ByteVector, 5>& reference = ReferenceTransferFiles();
  const std::uint64_t block = small.BlockSize();
  const std::size_t pass = static_cast<std::size_t>(c.pass);
  const std::uint64_t victim_blocks = BlocksFor(reference[pass].size(), block) - 1;
  std::uint64_t earlier_blocks = 0;
  for (std::size_t p = 0; p < pass; ++p) earlier_blocks += BlocksFor(reference[p].size(), block);
  small.FillUntilFree(earlier_blocks + victim_blocks);
  return static_cast<std::size_t>(victim_blocks * block);
}

// A sample folder for c, with the transfer files of an earlier run behind
// the pass of the fault (the passes after it must leave them alone): on a
// file system of its own that has the room c leaves, or in a scratch folder
// that a size limit of that room is set for.
struct FaultFolder {
  std::unique_ptr<ScratchFolder> scratch;
  std::unique_ptr<SmallFileSystem> small;
  fs::path path;
  std::size_t room = 0;  // the bytes the file of c.pass could take
};

void PrepareFaultFolder(const DiskFullCase& c, const std::string& tag, FaultFolder& f) {
  const bool on_small = c.fault == DiskFullCase::Fault::kFileSystemFull;
  if (on_small) {
    f.small = std::make_unique<SmallFileSystem>(tag);
    ASSERT_TRUE(f.small->mounted()) << tag;
    f.path = f.small->path();
  } else {
    f.scratch = std::make_unique<ScratchFolder>(tag);
    f.path = f.scratch->path();
  }
  sample::WriteSampleFolder(f.path.string(), kSampleCustomers, kSampleSeed);
  for (std::size_t p = static_cast<std::size_t>(c.pass) + 1; p < kPassFiles.size(); ++p)
    WriteWholeFile((f.path / kPassFiles[p].name).string(), kStale);
  f.room = on_small ? LeaveRoomFor(c, *f.small) : LimitFor(c);
}

// The limit that the writes into f must keep under, if any.
std::unique_ptr<FileSizeLimit> LimitOf(const DiskFullCase& c, const FaultFolder& f) {
  if (c.fault == DiskFullCase::Fault::kFileSystemFull) return nullptr;
  return std::make_unique<FileSizeLimit>(f.room);
}

std::string Error101(const DiskFullCase& c, const fs::path& folder) {
  const std::string reason = c.fault == DiskFullCase::Fault::kFileSystemFull
                                 ? "the disk is full"
                                 : "the file has grown too large";
  return "Runtime error 101: write error in " + folder.string() + "/" +
         kPassFiles[static_cast<std::size_t>(c.pass)].name + ": " + reason;
}

class SilentConsole final : public prep::Console {
 public:
  void ClearScreen() override {}
  void Write(std::string_view) override {}
  void WriteLineEnd() override {}
  std::optional<std::string> ReadLine() override { return std::nullopt; }
  void Pause(int) override {}
  void MarkCounterPosition() override {}
  void ShowCounter(std::int64_t, std::int64_t) override {}
  void ReportRunTimeError(std::string_view) override {}
};

// mardo-migrate's conversion of a twin of plinda_folder under the same
// fault, in this process, its records written as writes says: it ends with
// plinda's error and leaves the very files plinda left.
void ExpectBlocksEndAsPlinda(const DiskFullCase& c, RecordWrites writes,
                             const fs::path& plinda_folder) {
  SCOPED_TRACE(writes.block_bytes);
  FaultFolder twin;
  ASSERT_NO_FATAL_FAILURE(PrepareFaultFolder(c, std::string(c.name) + "InBlocks", twin));
  const prep::ConversionEnd end = [&] {
    SilentConsole console;
    const std::unique_ptr<FileSizeLimit> limit = LimitOf(c, twin);
    return prep::ConvertKolvanderFolder(console, twin.path.string(), "", writes);
  }();
  EXPECT_EQ(end.kind, prep::ConversionEnd::Kind::kRunTimeError);
  EXPECT_EQ(end.exit_code, prep::kErrorDiskWrite);
  EXPECT_EQ(end.message, Error101(c, twin.path));
  EXPECT_EQ(end.passes.size(), static_cast<std::size_t>(c.pass));
  for (const FileKind& file : kPassFiles)
    EXPECT_EQ(
        FirstDifference(ReadWholeFile((twin.path / file.name).string()),
                        ReadWholeFile((plinda_folder / file.name).string()), file.record_size),
        "")
        << file.name;
}

// Runs plinda on a sample folder per case, all at once, and checks how each
// ended: error 101 with its reason, the files of earlier passes complete, the
// file of the failing pass the whole records that fitted and nothing of the
// record that did not, the later files untouched; and the automatic import
// ends cleanly on what is left. The same conversion writing in blocks, as
// mardo-migrate's does, ends the same way and leaves the same files, be the
// file of the fault written in one block at its close (mardo-migrate's
// blocks) or in many, the fault in the middle of one.
void ExpectEachRunStopsWithError101(const std::vector<DiskFullCase>& cases) {
  EarlierImport::Start();
  const std::array<ByteVector, 5>& reference = ReferenceTransferFiles();
  struct Started {
    const DiskFullCase& c;
    FaultFolder folder;
    std::unique_ptr<PlindaRun> run;
  };
  std::vector<Started> started;
  for (const DiskFullCase& c : cases) {
    Started s{c, {}, nullptr};
    ASSERT_NO_FATAL_FAILURE(PrepareFaultFolder(c, c.name, s.folder));
    const std::unique_ptr<FileSizeLimit> limit = LimitOf(c, s.folder);
    s.run = std::make_unique<PlindaRun>(s.folder.path);
    started.push_back(std::move(s));
  }

  for (Started& s : started) {
    SCOPED_TRACE(s.c.name);
    const fs::path& folder = s.folder.path;
    const std::size_t pass = static_cast<std::size_t>(s.c.pass);
    const PlindaRun::Result run = s.run->Finish();
    ASSERT_FALSE(run.timed_out) << run.out << run.err;
    EXPECT_EQ(run.exit_code, prep::kErrorDiskWrite) << run.err;
    EXPECT_EQ(run.err, Error101(s.c, folder) + "\n");

    for (std::size_t p = 0; p < kPassFiles.size(); ++p) {
      const fs::path file = folder / kPassFiles[p].name;
      const std::size_t record = kPassFiles[p].record_size;
      if (p < pass) {
        EXPECT_EQ(FirstDifference(ReadWholeFile(file.string()), reference[p], record), "")
            << kPassFiles[p].name;
      } else if (p > pass) {
        EXPECT_EQ(ReadWholeFile(file.string()), kStale) << kPassFiles[p].name;
      } else {
        // The records that fitted stay, whole; of the record that did not
        // fit, nothing.
        const ByteVector written = ReadWholeFile(file.string());
        const std::size_t whole = s.folder.room / record * record;
        EXPECT_EQ(written.size(), whole);
        const ByteVector expected(reference[p].begin(),
                                  reference[p].begin() + static_cast<std::ptrdiff_t>(whole));
        EXPECT_EQ(FirstDifference(written, expected, record), "");
      }
    }
    ExpectBlocksEndAsPlinda(s.c, RecordWrites::InBlocks(), folder);
    ExpectBlocksEndAsPlinda(s.c, RecordWrites::InBlocks(1000), folder);

    std::unique_ptr<testing::FakeHost> host = EarlierImport::NewHost();
    ASSERT_NE(host, nullptr);
    ExpectAutomaticImportEndsCleanly(*host, folder);
  }
}

TEST(PlindaFullDisk, OnAFullFileSystemStopsWithError101AndLeavesWholeRecordsOnly) {
  if (!MayMountAFileSystem()) GTEST_SKIP() << "cannot mount a tmpfs here";
  ExpectEachRunStopsWithError101({
      {"WinKlantFillsTheDisk", 0, DiskFullCase::Fault::kFileSystemFull},
      {"WinAbonFillsTheDisk", 1, DiskFullCase::Fault::kFileSystemFull},
      {"WinArtikFillsTheDisk", 2, DiskFullCase::Fault::kFileSystemFull},
      {"WinAfrekFillsTheDisk", 3, DiskFullCase::Fault::kFileSystemFull},
      {"WinRondeFillsTheDisk", 4, DiskFullCase::Fault::kFileSystemFull},
  });
}

TEST(PlindaFullDisk, AtTheFileSizeLimitStopsWithError101AndLeavesWholeRecordsOnly) {
  ExpectEachRunStopsWithError101({
      {"WinKlantFullAtARecordEnd", 0, DiskFullCase::Fault::kLimitAtRecordEnd},
      {"WinAbonFullInsideARecord", 1, DiskFullCase::Fault::kLimitInsideARecord},
  });
}

struct UnreadableCase {
  const char* name;
  const char* unreadable;  // a legacy file, or nullptr for the folder itself
  const char* reported;    // the legacy file named in the "not found" line
};

TEST(PlindaUnreadableFolder, TakesTheNotFoundEndWithExitCode2) {
  if (const std::string why = prep::testing::WhyNoUnprivilegedChild(); !why.empty())
    GTEST_SKIP() << why;
  EarlierImport::Start();
  const std::array<ByteVector, 5>& reference = ReferenceTransferFiles();
  const UnreadableCase kCases[] = {
      {"Folder", nullptr, "Klan.dta"},     {"KlanDta", "Klan.dta", "Klan.dta"},
      {"ArtiDta", "Arti.dta", "Arti.dta"}, {"Afre99Dta", "Afre99.dta", "Afre99.dta"},
      {"RondDta", "Rond.dta", "Rond.dta"},
  };
  struct Started {
    const UnreadableCase& c;
    std::unique_ptr<ScratchFolder> folder;
    fs::path locked;
    fs::perms perms_before{};
    std::unique_ptr<PlindaRun> run;
  };
  std::vector<Started> started;
  for (const UnreadableCase& c : kCases) {
    Started s{
        c, std::make_unique<ScratchFolder>(std::string("unreadable") + c.name), {}, {}, nullptr};
    sample::WriteSampleFolder(s.folder->path().string(), kSampleCustomers, kSampleSeed);
    s.locked = c.unreadable ? s.folder->path() / c.unreadable : s.folder->path();
    s.perms_before = fs::status(s.locked).permissions();
    fs::permissions(s.locked, fs::perms::none);
    s.run = std::make_unique<PlindaRun>(s.folder->path(), /*run_as_nobody=*/true);
    started.push_back(std::move(s));
  }

  for (Started& s : started) {
    SCOPED_TRACE(s.c.name);
    const PlindaRun::Result run = s.run->Finish();
    fs::permissions(s.locked, s.perms_before);
    const fs::path& folder = s.folder->path();
    ExpectedEnd expected;
    expected.kind = ExpectedEnd::Kind::kNotFound;
    expected.legacy_file = s.c.reported;
    expected.pass = FirstPassOf(s.c.reported);
    ExpectRunEnded(run, expected, folder);
    for (int pass = 0; pass < expected.pass; ++pass) {
      const std::size_t p = static_cast<std::size_t>(pass);
      EXPECT_EQ(FirstDifference(ReadWholeFile((folder / kPassFiles[p].name).string()), reference[p],
                                kPassFiles[p].record_size),
                "")
          << kPassFiles[p].name;
    }

    std::unique_ptr<testing::FakeHost> host = EarlierImport::NewHost();
    ASSERT_NE(host, nullptr);
    ExpectAutomaticImportEndsCleanly(*host, folder);
  }
}

struct NotAFileCase {
  const char* name;
  const char* file;    // a legacy file or a transfer file
  const char* device;  // the device the name links to, or nullptr for a pipe
};

// Names that are no regular file: a pipe that no one writes or reads, and a
// link to a device. Opening the pipe would wait for ever, reading the device
// would never end. plinda opens neither: a legacy file that is one takes the
// "not found" end, a transfer file that is one stops the run with error 5
// (as a link, whatever it points to, for the link), and the name stays as it
// was. The automatic import then takes such a transfer file as missing; a
// watchdog fails it should it wait instead.
TEST(PlindaNotARegularFile, NeverWaitsAndTreatsTheNameAsAFileItCannotOpen) {
  EarlierImport::Start();
  const std::array<ByteVector, 5>& reference = ReferenceTransferFiles();
  const NotAFileCase kCases[] = {
      {"KlanDtaAPipe", "Klan.dta", nullptr},
      {"ArtiDtaALinkToADevice", "Arti.dta", "/dev/zero"},
      {"WinKlantDtaAPipe", "WinKlant.dta", nullptr},
      {"WinAfrekDtaALinkToADevice", "WinAfrek.dta", "/dev/full"},
  };
  struct Started {
    const NotAFileCase& c;
    std::unique_ptr<ScratchFolder> folder;
    std::unique_ptr<PlindaRun> run;
  };
  std::vector<Started> started;
  for (const NotAFileCase& c : kCases) {
    Started s{c, std::make_unique<ScratchFolder>(c.name), nullptr};
    sample::WriteSampleFolder(s.folder->path().string(), kSampleCustomers, kSampleSeed);
    const fs::path name = s.folder->path() / c.file;
    fs::remove(name);
    if (c.device)
      fs::create_symlink(c.device, name);
    else
      EXPECT_EQ(::mkfifo(name.c_str(), 0666), 0) << std::strerror(errno);
    s.run = std::make_unique<PlindaRun>(s.folder->path());
    started.push_back(std::move(s));
  }
  // Done first, so that a run which hangs cannot make the earlier import's
  // preparation run out of time.
  EarlierImport::Folder();

  for (Started& s : started) {
    SCOPED_TRACE(s.c.name);
    const PlindaRun::Result run = s.run->Finish();
    const fs::path& folder = s.folder->path();
    const auto transfer =
        std::find_if(kPassFiles.begin(), kPassFiles.end(),
                     [&](const FileKind& k) { return std::string(k.name) == s.c.file; });
    if (transfer == kPassFiles.end()) {
      ExpectedEnd expected;
      expected.kind = ExpectedEnd::Kind::kNotFound;
      expected.legacy_file = s.c.file;
      expected.pass = FirstPassOf(s.c.file);
      ExpectRunEnded(run, expected, folder);
    } else {
      EXPECT_FALSE(run.timed_out) << run.out << run.err;
      EXPECT_EQ(run.exit_code, prep::kErrorAccessDenied);
      const char* reason = s.c.device ? "it is a link, not a file"
                                      : "it is a pipe, a device or a socket, not a file";
      EXPECT_EQ(run.err, "Runtime error 5: cannot create " + (folder / s.c.file).string() + ": " +
                             reason + "\n");
      const std::size_t pass = static_cast<std::size_t>(transfer - kPassFiles.begin());
      for (std::size_t p = 0; p < kPassFiles.size(); ++p) {
        const fs::path file = folder / kPassFiles[p].name;
        if (p < pass) {
          EXPECT_EQ(FirstDifference(ReadWholeFile(file.string()), reference[p],
                                    kPassFiles[p].record_size),
                    "")
              << kPassFiles[p].name;
        } else if (p > pass) {
          EXPECT_FALSE(fs::exists(file)) << kPassFiles[p].name;
        }
      }
    }
    const fs::path name = folder / s.c.file;
    if (s.c.device)
      EXPECT_EQ(fs::read_symlink(name), s.c.device);
    else
      EXPECT_TRUE(fs::is_fifo(name));

    std::unique_ptr<testing::FakeHost> host = EarlierImport::NewHost();
    ASSERT_NE(host, nullptr);
    const prep::testing::Watchdog watchdog(10);
    ExpectAutomaticImportEndsCleanly(*host, folder);
    EXPECT_FALSE(watchdog.fired()) << "the automatic import waited on " << s.c.file;
    if (transfer != kPassFiles.end()) {
      EXPECT_NE(std::find(host->messages.begin(), host->messages.end(),
                          Utf8String(MissingFileMessage(folder.string() + "/" + s.c.file)).utf8()),
                host->messages.end());
    }
  }
}

// No file has a zero byte in its name. A folder line holding one (a key
// that sends code 0) names no Kolvander folder, however the part before it
// reads: here that part is Klan.dta itself, which the run must not touch.
TEST(PlindaFolderText, WithAZeroByteNamesNoFileAndLeavesEveryFileAlone) {
  ScratchFolder folder("zero");
  sample::WriteSampleFolder(folder.path().string(), kSampleCustomers, kSampleSeed);
  const ByteVector klan = ReadWholeFile(folder.File("Klan.dta"));
  const std::string typed = folder.File("Klan.dta") + std::string(1, '\0');

  const ProcessResult run = RunProgram(PLINDA_PATH, {}, typed + "\n\n");
  EXPECT_EQ(run.exit_code, prep::kExitNotFound) << run.err;
  EXPECT_NE(run.out.find(typed + "/Klan.dta  Niet te vinden\r\nDruk op Enter\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(ReadWholeFile(folder.File("Klan.dta")), klan);
  for (const FileKind& kind : kPassFiles) EXPECT_FALSE(fs::exists(folder.path() / kind.name));
}

}  // namespace
}  // namespace kit::robustness
