// mardo-create-db: an empty Mardo.db that travin opens, never written over
// unless asked, in a folder made when asked; messages name it with the
// platform's separators.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/db/db_test_support.h"
#include "tools/mardo_db/create_mardo_db.h"
#include "transfer/file_names.h"

namespace kit {
namespace {

using testing::OtherProgram;
using testing::TempDir;

// Each test works in a temporary folder of its own and reads the outcome from the returned string,
// which is empty on success and otherwise holds the error. What is on disk is then checked by
// opening it through MardoDatabase or through a separate OtherProgram connection.
TEST(CreateMardoDatabase, MakesTheSixEmptyTablesThatTravinOpens) {
  TempDir folder;
  ASSERT_EQ(CreateMardoDatabase(folder.path(), ExistingDatabase::kKeep), "");
  std::string error;
  auto db = MardoDatabase::Open(folder.path(), &error);
  ASSERT_TRUE(db) << error;
  for (const auto& table : db->tables()) EXPECT_EQ(table->RowCount(), 0) << table->name();
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Mardo.db.new"));
}

TEST(CreateMardoDatabase, LeavesAnExistingDatabaseAloneUnlessToldToReplaceIt) {
  TempDir folder;
  ASSERT_EQ(CreateMardoDatabase(folder.path(), ExistingDatabase::kKeep), "");
  // This row marks the old database: a count of 1 later means it was kept, 0 that a new one took
  // its place.
  OtherProgram(folder.path() / "Mardo.db").Exec("INSERT INTO \"Rounds\" (\"IdNo\") VALUES (1)");

  const std::string refused = CreateMardoDatabase(folder.path(), ExistingDatabase::kKeep);
  EXPECT_NE(refused.find("already exists"), std::string::npos) << refused;
  EXPECT_EQ(OtherProgram(folder.path() / "Mardo.db").Value("SELECT COUNT(*) FROM \"Rounds\""), "1");

  ASSERT_EQ(CreateMardoDatabase(folder.path(), ExistingDatabase::kReplace), "");
  EXPECT_EQ(OtherProgram(folder.path() / "Mardo.db").Value("SELECT COUNT(*) FROM \"Rounds\""), "0");
}

// mardo-migrate --create refuses a missing Mardo folder; mardo-create-db
// makes it, with its missing parents.
TEST(CreateMardoDatabase, AMissingFolderIsAnErrorUnlessItIsToBeMade) {
  TempDir parent;
  const std::filesystem::path folder = parent.path() / "shop" / "mardo";
  const std::string error = CreateMardoDatabase(folder, ExistingDatabase::kKeep);
  EXPECT_EQ(error, PathText(folder) + ": no such folder");
  EXPECT_FALSE(std::filesystem::exists(parent.path() / "shop"));

  ASSERT_EQ(CreateMardoDatabase(folder, ExistingDatabase::kKeep, MissingFolder::kCreate), "");
  std::string open_error;
  EXPECT_TRUE(MardoDatabase::Open(folder, &open_error)) << open_error;
}

TEST(CreateMardoDatabase, AFolderThatCannotBeMadeIsNamedWithTheSystemsReason) {
  TempDir parent;
  const std::filesystem::path taken = parent.path() / "taken";
  std::ofstream(taken) << "a file, not a folder";
  for (const std::filesystem::path& folder : {taken, taken / "mardo"}) {
    SCOPED_TRACE(folder.string());
    const std::string error =
        CreateMardoDatabase(folder, ExistingDatabase::kKeep, MissingFolder::kCreate);
    EXPECT_EQ(error.rfind(PathText(folder) + ": cannot create the folder: ", 0), 0u) << error;
    EXPECT_GT(error.size(), (PathText(folder) + ": cannot create the folder: ").size()) << error;
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(taken));
}

// The path a message names: the folder as given, joined to Mardo.db with the
// platform's separator, and on Windows every "/" turned into "\". On Linux
// a backslash is a letter of a name.
TEST(MardoDbPathText, NamesTheDatabaseWithThePlatformsSeparatorOnly) {
  struct Case {
    const char* folder;
    const char* linux_text;
    const char* windows_text;
  };
  const Case cases[] = {
      {"mardo", "mardo/Mardo.db", "mardo\\Mardo.db"},
      {"mardo/", "mardo/Mardo.db", "mardo\\Mardo.db"},
      {"shop/Winkel Zo\xC3\xAB", "shop/Winkel Zo\xC3\xAB/Mardo.db",
       "shop\\Winkel Zo\xC3\xAB\\Mardo.db"},
      {"C:\\Mardo", "C:\\Mardo/Mardo.db", "C:\\Mardo\\Mardo.db"},
      {"C:\\Mardo\\", "C:\\Mardo\\/Mardo.db", "C:\\Mardo\\Mardo.db"},
      {"C:/Mardo/shop", "C:/Mardo/shop/Mardo.db", "C:\\Mardo\\shop\\Mardo.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
#ifdef _WIN32
    EXPECT_EQ(MardoDbPathText(FileSystemPath(c.folder)), c.windows_text);
#else
    EXPECT_EQ(MardoDbPathText(FileSystemPath(c.folder)), c.linux_text);
#endif
  }
}

}  // namespace
}  // namespace kit
