// Record files on every system, Windows included: bytes that a text-mode
// file would change, a file beyond the sizes of 32 bits, the names a writer
// leaves alone (links, files of two names, files marked read-only), and a
// file's path as messages name it.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/transfer/folder_of_its_own.h"
#include "transfer/record_file.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

class RecordFileAnySystemTest : public FolderOfItsOwnTest {
 protected:
  RecordFileAnySystemTest() : FolderOfItsOwnTest("recfile_") {}
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::vector<char> Bytes(const char* name) const {
    std::ifstream raw(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(raw), {}};
  }
  void Write(const char* name, const std::vector<char>& bytes) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
};

const std::vector<char> kEarlierBytes = {'o', 'u', 'd', '\r', '\n'};

// CR LF, a lone LF and byte 26 (the DOS end of file) are record bytes,
// written one by one or in blocks (here of two records, the third written
// at Close).
TEST_F(RecordFileAnySystemTest, LineEndAndEndOfFileBytesAreWrittenAndReadAsTheyAre) {
  const std::array<std::uint8_t, 4> first{'\r', '\n', 26, 0};
  const std::array<std::uint8_t, 4> second{'\n', 26, '\r', 'x'};
  for (const RecordWrites writes : {RecordWrites::EachRecord(), RecordWrites::InBlocks(8)}) {
    SCOPED_TRACE(writes.block_bytes);
    {
      RecordFileWriter out(writes);
      ASSERT_TRUE(out.Create(Path("bytes.dta")).ok());
      ASSERT_TRUE(out.Append(first).ok());
      ASSERT_TRUE(out.Append(second).ok());
      ASSERT_TRUE(out.Append(first).ok());
      ASSERT_TRUE(out.Close().ok());
    }
    ASSERT_EQ(Bytes("bytes.dta").size(), 12u);

    RecordFileReader in;
    ASSERT_TRUE(in.Open(Path("bytes.dta"), 4).ok());
    EXPECT_EQ(in.RecordCount(), 3);
    std::array<std::uint8_t, 4> record{};
    for (const std::array<std::uint8_t, 4>& expected : {first, second, first}) {
      ASSERT_TRUE(in.ReadNext(record).ok());
      EXPECT_EQ(record, expected);
    }
    EXPECT_TRUE(in.AtEnd());
  }
}

// A Klan.dta of a large shop passes 4 GiB; its size must not wrap. The file
// is sparse: no disk space is used.
TEST_F(RecordFileAnySystemTest, AFileBeyondFourGibCountsAllItsRecords) {
  constexpr std::int64_t kRecordSize = 1000;
  constexpr std::int64_t kRecords = (std::int64_t{1} << 32) / kRecordSize + 7;
  { std::ofstream create(Path("large.dta"), std::ios::binary); }
  fs::resize_file(Path("large.dta"), static_cast<std::uintmax_t>(kRecords * kRecordSize + 3));

  RecordFileReader in;
  ASSERT_TRUE(in.Open(Path("large.dta"), kRecordSize).ok());
  EXPECT_EQ(in.RecordCount(), kRecords);
  EXPECT_TRUE(in.HasWholeRecord());
}

// A link as the name of a file to write is not written through, wherever it
// points: the file it points to keeps its bytes, nothing is made where a
// dangling link points, and the link stays. Reading goes through it.
TEST_F(RecordFileAnySystemTest, AWriterRefusesALinkAndLeavesWhatItPointsToAlone) {
  Write("Klan.dta", kEarlierBytes);
  fs::create_directory(dir_ / "folder");
  struct LinkCase {
    const char* name;
    fs::path target;
  };
  const LinkCase kLinks[] = {{"to_a_file.dta", Path("Klan.dta")},
                             {"dangling.dta", Path("absent.dta")},
                             {"to_a_folder.dta", dir_ / "folder"}};
  for (const LinkCase& link : kLinks) {
    SCOPED_TRACE(link.name);
    std::error_code error;
    if (fs::is_directory(link.target))
      fs::create_directory_symlink(link.target, Path(link.name), error);
    else
      fs::create_symlink(link.target, Path(link.name), error);
    if (error || !fs::is_symlink(Path(link.name)))
      GTEST_SKIP() << "this system makes no links here: " << error.message();
    RecordFileWriter out;
    EXPECT_EQ(out.Create(Path(link.name)).kind, IoStatus::Kind::kLink);
    EXPECT_FALSE(out.is_open());
    EXPECT_EQ(fs::read_symlink(Path(link.name)), link.target);
  }
  EXPECT_EQ(Bytes("Klan.dta"), kEarlierBytes);
  EXPECT_FALSE(fs::exists(Path("absent.dta")));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));

  RecordFileReader in;
  ASSERT_TRUE(in.Open(Path("to_a_file.dta"), kEarlierBytes.size()).ok());
  EXPECT_EQ(in.RecordCount(), 1);
}

// A file with a second name (a hard link) is refused as a link is, before
// it is emptied: emptying it would empty the file of the other name. Once
// that name is gone, the file is written like any other.
TEST_F(RecordFileAnySystemTest, AWriterRefusesAFileWithAnotherNameAndLeavesItsBytes) {
  Write("Klan.dta", kEarlierBytes);
  std::error_code error;
  fs::create_hard_link(Path("Klan.dta"), Path("WinKlant.dta"), error);
  if (error) GTEST_SKIP() << "this system makes no hard links here: " << error.message();
  {
    RecordFileWriter out;
    EXPECT_EQ(out.Create(Path("WinKlant.dta")).kind, IoStatus::Kind::kLink);
    EXPECT_FALSE(out.is_open());
  }
  EXPECT_EQ(Bytes("Klan.dta"), kEarlierBytes);
  EXPECT_TRUE(fs::equivalent(Path("Klan.dta"), Path("WinKlant.dta")));

  fs::remove(Path("Klan.dta"));
  RecordFileWriter out;
  ASSERT_TRUE(out.Create(Path("WinKlant.dta")).ok());
  EXPECT_TRUE(out.Close().ok());
  EXPECT_TRUE(Bytes("WinKlant.dta").empty());
}

// A file marked read-only (no write bit for anyone; on Windows the read-only
// attribute) is neither emptied nor written, whoever runs the writer: the
// system's administrator too.
TEST_F(RecordFileAnySystemTest, AWriterLeavesAFileMarkedReadOnlyAsItIs) {
  Write("marked.dta", kEarlierBytes);
  const fs::perms read_only =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(Path("marked.dta"), read_only);
  RecordFileWriter out;
  const IoStatus created = out.Create(Path("marked.dta"));
  EXPECT_EQ(created.kind, IoStatus::Kind::kOsError);
  EXPECT_EQ(created.os_error, EACCES);
  EXPECT_FALSE(out.is_open());
  EXPECT_EQ(Bytes("marked.dta"), kEarlierBytes);
  // Windows removes no file marked read-only: the folder is removed after the test.
  fs::permissions(Path("marked.dta"), fs::perms::owner_write, fs::perm_options::add);
}

// Linux joins folder and name with one "/" whatever separators the folder
// text ends in; Windows shows the folder text followed by the name, as DOS did.
TEST(MessagePath, JoinsFolderAndNameAsThePlatformWritesAPath) {
  struct Case {
    const char* folder_text;
    const char* linux_path;
    const char* windows_path;
  };
  const Case cases[] = {
      {"/nonexist/", "/nonexist/Klan.dta", "/nonexist/\\Klan.dta"},
      {"/nonexist", "/nonexist/Klan.dta", "/nonexist\\Klan.dta"},
      {"kolv", "kolv/Klan.dta", "kolv\\Klan.dta"},
      {"kolv\\", "kolv/Klan.dta", "kolv\\\\Klan.dta"},
      {"kolv//", "kolv/Klan.dta", "kolv//\\Klan.dta"},
      {"", "/Klan.dta", "\\Klan.dta"},
      {"/", "/Klan.dta", "/\\Klan.dta"},
      {"C:\\kolv\\", "C:/kolv/Klan.dta", "C:\\kolv\\\\Klan.dta"},
      {"C:\\kolv", "C:/kolv/Klan.dta", "C:\\kolv\\Klan.dta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder_text);
#ifdef _WIN32
    EXPECT_EQ(MessagePath(c.folder_text, "\\Klan.dta"), c.windows_path);
#else
    EXPECT_EQ(MessagePath(c.folder_text, "\\Klan.dta"), c.linux_path);
#endif
  }
}

}  // namespace
}  // namespace kit
