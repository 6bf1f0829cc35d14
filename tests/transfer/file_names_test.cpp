// Names as the kit holds them, on every system: folders and files whose
// names have letters of Windows-1252 and beyond it are made, written, read
// and listed through the record files, and on Windows a name that is not
// UTF-8 opens nothing.
#include "transfer/file_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/transfer/folder_of_its_own.h"
#include "transfer/record_file.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

class FileNamesTest : public FolderOfItsOwnTest {
 protected:
  FileNamesTest() : FolderOfItsOwnTest("names_") {}
  // The names in the test's folder, as the kit holds them.
  std::vector<std::string> Listed(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      names.push_back(FileNameText(entry.path().filename()));
    return names;
  }
};

// "ë" and "ó" are letters of Windows-1252; "Ł", "ź", "Ω" and the G clef
// (beyond the 16 bits of UTF-16: a surrogate pair) are not. The source is
// UTF-8, and so are its strings.
constexpr const char* kFolderNames[] = {"Winkel Zoë Łódź", "Ωmega", "Sleutel 𝄞"};

TEST_F(FileNamesTest, AFileInAFolderOfAnyLettersIsWrittenReadAndListedByItsName) {
  const std::array<std::uint8_t, 4> record{'Z', 'o', 0xEB, '\n'};
  for (const char* folder_name : kFolderNames) {
    SCOPED_TRACE(folder_name);
    const std::string folder = FileNameText(dir_) + "/" + folder_name;
    ASSERT_TRUE(fs::create_directory(FileSystemPath(folder)));
    const std::string file = NativePath(folder + "\\WinKlant.dta");
    {
      RecordFileWriter out;
      ASSERT_TRUE(out.Create(file).ok());
      ASSERT_TRUE(out.Append(record).ok());
      ASSERT_TRUE(out.Close().ok());
    }
    RecordFileReader in;
    ASSERT_TRUE(in.Open(file, record.size()).ok());
    EXPECT_EQ(in.RecordCount(), 1);
    std::array<std::uint8_t, 4> read{};
    ASSERT_TRUE(in.ReadNext(read).ok());
    EXPECT_EQ(read, record);
    EXPECT_EQ(Listed(FileSystemPath(folder)), std::vector<std::string>{"WinKlant.dta"});
    EXPECT_EQ(fs::file_size(FileSystemPath(file)), record.size());
  }
  std::vector<std::string> folders = Listed(dir_);
  std::sort(folders.begin(), folders.end());
  std::vector<std::string> expected(std::begin(kFolderNames), std::end(kFolderNames));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folders, expected);
}

TEST(FileNames, ANameComesBackAsItWasGiven) {
  for (const char* name : kFolderNames) EXPECT_EQ(FileNameText(FileSystemPath(name)), name);
  EXPECT_EQ(FileNameText(FileSystemPath("")), "");
}

// Bytes that are not UTF-8: a "ë" of Windows-1252, a letter cut off, an
// overlong "/" (which must never become a separator) and a surrogate's code.
constexpr const char* kNotUtf8[] = {"Zo\xEB", "Zo\xC3", "x\xC0\xAFy", "\xED\xA0\x80"};

#ifdef _WIN32
// Windows: such a name opens nothing and creates nothing, neither as it is
// nor read some other way.
TEST_F(FileNamesTest, ANameThatIsNotUtf8NamesNoFile) {
  for (const char* name : kNotUtf8) {
    SCOPED_TRACE(testing::PrintToString(std::string(name)));
    EXPECT_FALSE(WideFromUtf8(name));
    const std::string file = FileNameText(dir_) + "\\" + name;
    RecordFileWriter out;
    const IoStatus created = out.Create(file);
    EXPECT_EQ(created.kind, IoStatus::Kind::kOsError);
    EXPECT_EQ(created.os_error, ENOENT);
    RecordFileReader in;
    EXPECT_EQ(in.Open(file, 1).os_error, ENOENT);
    EXPECT_NE(FileSystemPath(name).native().find(L'|'), std::wstring::npos);
    std::error_code error;
    EXPECT_FALSE(fs::create_directory(FileSystemPath(file), error));
  }
  EXPECT_TRUE(fs::is_empty(dir_));
}

// A Windows name may hold a lone surrogate, which UTF-8 has no letter for:
// its text has a '|' there, which names no file.
TEST(FileNames, ALoneSurrogateOfAWindowsNameIsABar) {
  const std::wstring lone = L"a\xD800z";
  EXPECT_EQ(FileNameText(fs::path(lone)), "a|z");
  EXPECT_FALSE(Utf8FromWide(lone));
  EXPECT_EQ(Utf8FromWideShown(lone), "a\xEF\xBF\xBDz");
  EXPECT_EQ(WideFromUtf8Shown("Zo\xEB"), L"Zo\xFFFD");
}
#else
// POSIX: a name is bytes, whatever they spell; such a file is made and found
// by its bytes.
TEST_F(FileNamesTest, ANameThatIsNotUtf8IsItsBytes) {
  for (const char* name : kNotUtf8) {
    SCOPED_TRACE(testing::PrintToString(std::string(name)));
    const std::string file = FileNameText(dir_) + "/" + name;
    RecordFileWriter out;
    ASSERT_TRUE(out.Create(file).ok());
    EXPECT_TRUE(fs::is_regular_file(FileSystemPath(file)));
    EXPECT_EQ(FileNameText(FileSystemPath(name)), name);
  }
  EXPECT_EQ(Listed(dir_).size(), std::size(kNotUtf8));
}
#endif

}  // namespace
}  // namespace kit
