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

namespace kit {
namespace {

namespace fs = std::filesystem;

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
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lowered = saved;
    lowered.rlim_cur = 14;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0) << std::strerror(errno);
    const sighandler_t saved_handler = ::signal(SIGXFSZ, SIG_IGN);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(out.Append(rec).ok());
    fourth = out.Append(rec);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, saved_handler);
  }
  EXPECT_EQ(fourth.kind, IoStatus::Kind::kShortWrite);
  EXPECT_EQ(fourth.os_error, EFBIG);
  EXPECT_EQ(fs::file_size(Path("w.dta")), 12u);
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
