// Record files on every system, Windows included: bytes that a text-mode
// file would change, and a file beyond the sizes of 32 bits.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "record_file.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

class RecordFileAnySystemTest : public ::testing::Test {
 protected:
  // A folder of the test's own: ctest runs each test in a process of its
  // own, several at a time.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("recfile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// CR LF, a lone LF and byte 26 (the DOS end of file) are record bytes.
TEST_F(RecordFileAnySystemTest, LineEndAndEndOfFileBytesAreWrittenAndReadAsTheyAre) {
  const std::array<std::uint8_t, 4> first{'\r', '\n', 26, 0};
  const std::array<std::uint8_t, 4> second{'\n', 26, '\r', 'x'};
  {
    RecordFileWriter out;
    ASSERT_TRUE(out.Create(Path("bytes.dta")).ok());
    ASSERT_TRUE(out.Append(first).ok());
    ASSERT_TRUE(out.Append(second).ok());
    ASSERT_TRUE(out.Close().ok());
  }
  std::ifstream raw(Path("bytes.dta"), std::ios::binary);
  const std::vector<char> stored{std::istreambuf_iterator<char>(raw), {}};
  ASSERT_EQ(stored.size(), 8u);

  RecordFileReader in;
  ASSERT_TRUE(in.Open(Path("bytes.dta"), 4).ok());
  EXPECT_EQ(in.RecordCount(), 2);
  std::array<std::uint8_t, 4> record{};
  ASSERT_TRUE(in.ReadNext(record).ok());
  EXPECT_EQ(record, first);
  ASSERT_TRUE(in.ReadNext(record).ok());
  EXPECT_EQ(record, second);
  EXPECT_TRUE(in.AtEnd());
}

// A Klan.dta of a large shop passes 4 GiB; its size must not wrap. The file
// is sparse: no disk space is used.
TEST_F(RecordFileAnySystemTest, AFileBeyondFourGibCountsAllItsRecords) {
  constexpr std::int64_t kRecordSize = 1000;
  constexpr std::int64_t kRecords = (std::int64_t{1} << 32) / kRecordSize + 7;
  {
    std::ofstream create(Path("large.dta"), std::ios::binary);
  }
  fs::resize_file(Path("large.dta"), static_cast<std::uintmax_t>(kRecords * kRecordSize + 3));

  RecordFileReader in;
  ASSERT_TRUE(in.Open(Path("large.dta"), kRecordSize).ok());
  EXPECT_EQ(in.RecordCount(), kRecords);
  EXPECT_TRUE(in.HasWholeRecord());
}

}  // namespace
}  // namespace kit
