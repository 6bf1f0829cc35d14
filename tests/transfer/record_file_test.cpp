#include "record_file.h"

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
// refused and left as it is. The pipe is held open at both ends here, so
// that opening it would not wait: a regression shows as a wrong status, not
// as a hang.
TEST_F(RecordFileTest, ReaderAndWriterRefuseANameThatIsNoRegularFile) {
  const std::string pipe = Path("pipe.dta"), device = Path("device.dta"),
                    socket_name = Path("socket.dta");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0) << std::strerror(errno);
  const int pipe_held = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(pipe_held, 0) << std::strerror(errno);
  fs::create_symlink("/dev/null", device);
  const int socket_held = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_name.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_name.c_str());
  ASSERT_EQ(::bind(socket_held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
      << std::strerror(errno);

  for (const std::string& name : {pipe, device, socket_name}) {
    SCOPED_TRACE(name);
    RecordFileReader in;
    EXPECT_EQ(in.Open(name, 8).kind, IoStatus::Kind::kNotRegularFile);
    EXPECT_FALSE(in.is_open());
    RecordFileWriter out;
    EXPECT_EQ(out.Create(name).kind, IoStatus::Kind::kNotRegularFile);
    EXPECT_FALSE(out.is_open());
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(fs::read_symlink(device), "/dev/null");
  EXPECT_TRUE(fs::is_socket(socket_name));
  ::close(pipe_held);
  ::close(socket_held);
}

TEST(NativePath, BackslashesBecomeSlashes) {
  EXPECT_EQ(NativePath("/home/shop/kolvander/\\Klan.dta"), "/home/shop/kolvander//Klan.dta");
  EXPECT_EQ(NativePath("\\WinRonde.dta"), "/WinRonde.dta");
  EXPECT_EQ(NativePath("C:\\Zarp\\\\WinKlant.dta"), "C:/Zarp//WinKlant.dta");
}

}  // namespace
}  // namespace kit
