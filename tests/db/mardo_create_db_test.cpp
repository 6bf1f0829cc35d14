// mardo-create-db: an empty Mardo.db that travin opens, never written over
// unless asked.
#include <gtest/gtest.h>

#include <fstream>

#include "create_mardo_db.h"
#include "db_test_support.h"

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

TEST(CreateMardoDatabase, AMissingFolderIsAnError) {
  TempDir folder;
  // Only the last part of this path is missing, and that is already enough for an error.
  const std::string error = CreateMardoDatabase(folder.path() / "nowhere", ExistingDatabase::kKeep);
  EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace kit
