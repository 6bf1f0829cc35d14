// Opening Mardo.db as travin starts: what the message says of a database
// that cannot be used.
#include <gtest/gtest.h>

#include <fstream>

#include "importer/gui/start_up.h"
#include "tests/gui/gui_test_support.h"

namespace kit {
namespace {

using testing::FakeDialogs;
using testing::OtherProgram;
using testing::TempDir;
using testing::TempMardo;

// A damaged Mardo.db and what the message at start must name.
struct DamagedDatabase {
  // Also becomes the test's name, so it must differ from the others and hold only letters, digits
  // and spaces.
  const char* what;
  // A null pointer, not an empty string, is what makes the test remove the file.
  const char* damage_sql;  // run on a fresh database; empty: no file at all
  const char* expected_in_message;
};

const DamagedDatabase kDamages[] = {
    {"missing file", nullptr, "Mardo.db"},
    {"missing table", "DROP TABLE \"Towns\"", "de tabel Towns ontbreekt"},
    {"missing column",
     "DROP TABLE \"Rounds\"; CREATE TABLE \"Rounds\" (\"Key\" INTEGER PRIMARY KEY, \"IdNo\" "
     "INTEGER, "
     "\"CusNo\" INTEGER)",
     "de kolom RoundNo ontbreekt in de tabel Rounds"},
};

class OpeningADamagedDatabase : public ::testing::TestWithParam<DamagedDatabase> {};

TEST_P(OpeningADamagedDatabase, ShowsTheReasonAndGivesNoDatabase) {
  const DamagedDatabase& damage = GetParam();
  TempMardo folder;
  if (damage.damage_sql) {
    // The OtherProgram is a temporary, gone at the end of this statement, so the damage is done
    // before the database is opened.
    OtherProgram(folder.db_path()).Exec(damage.damage_sql);
  } else {
    std::filesystem::remove(folder.db_path());
  }
  FakeDialogs dialogs;
  // The caller gets a null pointer and the user exactly one box, which must name what is wrong.
  EXPECT_EQ(OpenMardoOrReport(QPath(folder), dialogs), nullptr);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].contains(QString::fromLatin1(damage.expected_in_message)))
      << dialogs.messages[0].toStdString();
  // Opening never creates a database.
  EXPECT_EQ(std::filesystem::exists(folder.db_path()), damage.damage_sql != nullptr);
}

// GoogleTest takes no spaces in a test's name, so "missing file" becomes "missing_file".
INSTANTIATE_TEST_SUITE_P(Damages, OpeningADamagedDatabase, ::testing::ValuesIn(kDamages),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& c : name) c = c == ' ' ? '_' : c;
                           return name;
                         });

TEST(OpeningMardo, AFileThatIsNoDatabaseIsRefused) {
  TempDir folder;
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // it is opened.
  std::ofstream(folder.path() / "Mardo.db") << "this is no database, just some text padding it out";
  FakeDialogs dialogs;
  EXPECT_EQ(OpenMardoOrReport(QPath(folder), dialogs), nullptr);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("Mardo.db is geen geldige database")))
      << dialogs.messages[0].toStdString();
}

TEST(OpeningMardo, ADatabaseLockedByAnotherProgramSaysSo) {
  TempMardo folder;
  OtherProgram other(folder.db_path());
  // The transaction stays open while other lives, so the lock is held during the whole attempt to
  // open.
  other.Exec("BEGIN EXCLUSIVE; INSERT INTO \"Towns\" (\"IdNo\") VALUES (1)");
  FakeDialogs dialogs;
  // Passes the tests' own busy timeout, which bounds the wait for a lock that is never released
  // here.
  EXPECT_EQ(OpenMardoOrReport(QPath(folder), dialogs, MardoOptions{testing::kTestBusyTimeoutMs}),
            nullptr);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].contains(
      QStringLiteral("Mardo.db is in gebruik door een ander programma")))
      << dialogs.messages[0].toStdString();
}

}  // namespace
}  // namespace kit
