#include "transfer/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/file_size_limit.h"

namespace kit {
namespace {

namespace fs = std::filesystem;
using kit::testing::FileSizeLimit;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("recfile_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) { return (dir_ / name).string(); }
  void WriteBytes(const std::string& path, std::size_t n) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < n; ++i) out.put(static_cast<char>(i));
  }
  fs::path dir_;
};

TEST_F(RecordFileTest, CountsWholeRecordsAndReportsThePartialLastOneAsShortRead) {
  WriteBytes(Path("a.dta"), 8 * 3 + 5);
  RecordFileReader in;
  ASSERT_TRUE(in.Open(Path("a.dta"), 8).ok());
  EXPECT_EQ(in.RecordCount(), 3);
  std::array<std::uint8_t, 8> rec{};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(in.Position(), i);
    ASSERT_TRUE(in.ReadNext(rec).ok());
    EXPECT_EQ(rec[0], 8 * i);
  }
  EXPECT_FALSE(in.AtEnd());
  EXPECT_FALSE(in.HasWholeRecord());
  EXPECT_EQ(in.ReadNext(rec).kind, IoStatus::Kind::kShortRead);
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(RecordFileTest, ReadsLargeFilesAcrossBufferRefills) {
  const std::size_t kSize = 9775, kCount = 20;
  WriteBytes(Path("k.dta"), kSize * kCount);
  RecordFileReader in;
  ASSERT_TRUE(in.Open(Path("k.dta"), kSize).ok());
  std::vector<std::uint8_t> rec(kSize);
  for (std::size_t i = 0; i < kCount; ++i) {
    ASSERT_TRUE(in.ReadNext(rec).ok());
    EXPECT_EQ(rec[0], static_cast<std::uint8_t>(i * kSize));
  }
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(RecordFileTest, ReadsInPlaceTheSameRecordsAsReadNext) {
  const std::size_t kSize = 9775, kCount = 20;
  WriteBytes(Path("k.dta"), kSize * kCount + 7);
  RecordFileReader copied, in_place;
  ASSERT_TRUE(copied.Open(Path("k.dta"), kSize).ok());
  ASSERT_TRUE(in_place.Open(Path("k.dta"), kSize).ok());
  std::vector<std::uint8_t> rec(kSize);
  for (std::size_t i = 0; i < kCount; ++i) {
    ASSERT_TRUE(copied.ReadNext(rec).ok());
    Bytes view;
    ASSERT_TRUE(in_place.ReadNextInPlace(view).ok());
    ASSERT_EQ(view.size(), kSize);
    EXPECT_TRUE(std::equal(view.begin(), view.end(), rec.begin()));
    EXPECT_EQ(in_place.Position(), copied.Position());
  }
  Bytes view;
  EXPECT_EQ(in_place.ReadNextInPlace(view).kind, IoStatus::Kind::kShortRead);
  EXPECT_TRUE(view.empty());
  EXPECT_TRUE(in_place.AtEnd());
}

TEST_F(RecordFileTest, MissingFileAndFolderGiveTheirErrno) {
  RecordFileReader in;
  auto st = in.Open(Path("none.dta"), 8);
  EXPECT_EQ(st.kind, IoStatus::Kind::kOsError);
  EXPECT_EQ(st.os_error, ENOENT);
  EXPECT_EQ(in.Open(dir_.string(), 8).os_error, EISDIR);
}

TEST_F(RecordFileTest, WriterTruncatesAndAppendsWholeRecords) {
  WriteBytes(Path("w.dta"), 100);
  {
    RecordFileWriter out;
    ASSERT_TRUE(out.Create(Path("w.dta")).ok());
    std::array<std::uint8_t, 4> rec{1, 2, 3, 4};
    ASSERT_TRUE(out.Append(rec).ok());
    ASSERT_TRUE(out.Append(rec).ok());
    ASSERT_TRUE(out.Close().ok());
  }
  EXPECT_EQ(fs::file_size(Path("w.dta")), 8u);
}

// A record the system stores only part of is cut off again: the file keeps
// the records appended before, whole. Here the process may write no file
// beyond 14 bytes, so the fourth record of 4 bytes fits only in half.
TEST_F(RecordFileTest, WriterCutsAPartlyStoredRecordOff) {
  RecordFileWriter out;
  ASSERT_TRUE(out.Create(Path("w.dta")).ok());
  const std::array<std::uint8_t, 4> rec{1, 2, 3, 4};
  IoStatus fourth;
  {
    const FileSizeLimit limit(14);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(out.Append(rec).ok());
    fourth = out.Append(rec);
  }
  EXPECT_EQ(fourth.kind, IoStatus::Kind::kShortWrite);
  EXPECT_EQ(fourth.os_error, EFBIG);
  EXPECT_EQ(fs::file_size(Path("w.dta")), 12u);
}

// Records written in blocks: ten records of 4 bytes in blocks of 18 bytes,
// which hold four whole records. A block is written once it is full, the
// rest at Close; a block the system stores only part of keeps the whole
// records it stored and nothing of a partial one, and the call that wrote
// it says so.
TEST_F(RecordFileTest, WriterInBlocksKeepsTheWholeRecordsOfABlockStoredInPart) {
  struct Case {
    const char* name;
    rlim_t limit;
    int failing_append;  // 1 to 10, or 0 when Close fails (or nothing does)
    std::uintmax_t kept;
  };
  const Case kCases[] = {
      {"NoLimit", RLIM_INFINITY, 0, 40},
      {"InsideARecordInTheSecondBlock", 22, 8, 20},
      {"AtARecordEndInTheSecondBlock", 24, 8, 24},
      {"AtTheEndOfTheFirstBlock", 16, 8, 16},
      {"InsideTheFirstBlock", 3, 4, 0},
      {"InTheLastBlockWrittenByClose", 38, 0, 36},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RecordFileWriter out(RecordWrites::InBlocks(18));
    ASSERT_TRUE(out.Create(Path("w.dta")).ok());
    int failed_at = 0;
    IoStatus failure;
    {
      const FileSizeLimit limit(c.limit);
      for (int i = 1; i <= 10 && failed_at == 0; ++i) {
        const std::array<std::uint8_t, 4> rec{static_cast<std::uint8_t>(i), 2, 3, 4};
        failure = out.Append(rec);
        if (!failure.ok()) failed_at = i;
        // Nothing is written until a block is full.
        if (failed_at == 0 && i % 4 != 0)
          EXPECT_EQ(fs::file_size(Path("w.dta")), static_cast<std::uintmax_t>(i / 4 * 16)) << i;
      }
      if (failed_at == 0) failure = out.Close();
    }
    EXPECT_EQ(failed_at, c.failing_append);
    if (c.limit == RLIM_INFINITY) {
      EXPECT_TRUE(failure.ok());
    } else {
      EXPECT_EQ(failure.kind, IoStatus::Kind::kShortWrite);
      EXPECT_EQ(failure.os_error, EFBIG);
    }
    static_cast<void>(out.Close());
    std::ifstream in(Path("w.dta"), std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(kept.size(), c.kept);
    for (std::size_t r = 0; r < kept.size() / 4; ++r)
      EXPECT_EQ(kept.substr(r * 4, 4), std::string({static_cast<char>(r + 1), 2, 3, 4})) << r;
  }
}

// A writer given up on still writes the records it gathered: the file is
// what one that writes each record on its own would leave.
TEST_F(RecordFileTest, WriterInBlocksGivenUpOnWritesWhatItGathered) {
  const std::array<std::uint8_t, 4> rec{1, 2, 3, 4};
  {
    RecordFileWriter out(RecordWrites::InBlocks());
    ASSERT_TRUE(out.Create(Path("first.dta")).ok());
    ASSERT_TRUE(out.Append(rec).ok());
    ASSERT_TRUE(out.Create(Path("second.dta")).ok());
    ASSERT_TRUE(out.Append(rec).ok());
    ASSERT_TRUE(out.Append(rec).ok());
  }
  EXPECT_EQ(fs::file_size(Path("first.dta")), 4u);
  EXPECT_EQ(fs::file_size(Path("second.dta")), 8u);
}

// Only a regular file is a record file: a pipe, a device or a socket is
// refused and left as it is. A writer refuses a link to one as a link
// without looking where it points; a reader follows it and refuses what it
// finds. The pipe is held open at both ends here, so that opening it would
// not wait: a regression shows as a wrong status, not as a hang.
TEST_F(RecordFileTest, ReaderAndWriterRefuseANameThatIsNoRegularFile) {
  const std::string pipe = Path("pipe.dta"), socket_name = Path("socket.dta"),
                    device_link = Path("device.dta"), pipe_link = Path("pipe_link.dta");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0) << std::strerror(errno);
  const int pipe_held = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(pipe_held, 0) << std::strerror(errno);
  fs::create_symlink("/dev/null", device_link);
  fs::create_symlink(pipe, pipe_link);
  const int socket_held = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_name.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_name.c_str());
  ASSERT_EQ(::bind(socket_held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
      << std::strerror(errno);

  struct NameCase {
    std::string name;
    IoStatus::Kind writer_gets;
  };
  const NameCase kNames[] = {{pipe, IoStatus::Kind::kNotRegularFile},
                             {"/dev/null", IoStatus::Kind::kNotRegularFile},
                             {socket_name, IoStatus::Kind::kNotRegularFile},
                             {device_link, IoStatus::Kind::kLink},
                             {pipe_link, IoStatus::Kind::kLink}};
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.name);
    RecordFileReader in;
    EXPECT_EQ(in.Open(c.name, 8).kind, IoStatus::Kind::kNotRegularFile);
    EXPECT_FALSE(in.is_open());
    RecordFileWriter out;
    EXPECT_EQ(out.Create(c.name).kind, c.writer_gets);
    EXPECT_FALSE(out.is_open());
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(fs::read_symlink(device_link), "/dev/null");
  EXPECT_EQ(fs::read_symlink(pipe_link), pipe);
  EXPECT_TRUE(fs::is_socket(socket_name));
  ::close(pipe_held);
  ::close(socket_held);
}

// "Read-only" marks a file that was there before: a file the writer makes
// itself is written whatever mode the umask leaves it.
TEST_F(RecordFileTest, WriterWritesAFileItMadeUnderAUmaskThatLeavesNoWriteBit) {
  const mode_t saved = ::umask(0222);
  RecordFileWriter out;
  const IoStatus created = out.Create(Path("new.dta"));
  ::umask(saved);
  ASSERT_TRUE(created.ok()) << created.os_error;
  const std::array<std::uint8_t, 4> rec{1, 2, 3, 4};
  EXPECT_TRUE(out.Append(rec).ok());
  EXPECT_TRUE(out.Close().ok());
  EXPECT_EQ(fs::file_size(Path("new.dta")), 4u);
}

TEST(NativePath, BackslashesBecomeSlashes) {
  EXPECT_EQ(NativePath("/home/shop/kolvander/\\Klan.dta"), "/home/shop/kolvander//Klan.dta");
  EXPECT_EQ(NativePath("\\WinRonde.dta"), "/WinRonde.dta");
  EXPECT_EQ(NativePath("C:\\Zarp\\\\WinKlant.dta"), "C:/Zarp//WinKlant.dta");
}

}  // namespace
}  // namespace kit
