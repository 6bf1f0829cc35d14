// The start of travin: in the working folder, or, as the desktop menu starts
// it (--choose-folder), in the folder the user picks in the folder dialog.
#include "importer/gui/start_up.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "importer/gui/for_omv.h"
#include "importer/gui/grid_model.h"
#include "tests/gui/gui_test_support.h"

namespace kit {
namespace {

using testing::FakeDialogs;
using testing::InsertRows;
using testing::TempDir;
using testing::TempMardo;

// Runs travin as main does, in start_folder. The window, once shown, is
// looked at and closed, which ends the event loop. Returns the exit code.
class StartUpTest : public ::testing::Test {
 protected:
  FakeDialogs dialogs;
  bool window_shown = false;
  int customers_shown = -1;
  QString folder_when_shown;

  int Run(const QString& start_folder, MardoFolder folder) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(start_folder);
    // The timer goes with this call: a run that ends before its event loop
    // leaves nothing behind for the next one.
    QTimer look_at_window;
    look_at_window.setSingleShot(true);
    QObject::connect(&look_at_window, &QTimer::timeout, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<ImportWindow*>(widget);
        if (!window || !window->isVisible()) continue;
        window_shown = true;
        customers_shown = ControlOf<GridModel>(*window, "DasCus")->rowCount();
        folder_when_shown = QDir::currentPath();
        window->close();
      }
    });
    look_at_window.start(0);
    const int exit_code = RunTravin(dialogs, folder);
    QDir::setCurrent(previous);
    return exit_code;
  }
};

// The start from the desktop menu, in a working folder that holds a
// Mardo.db, which is still not opened: the folder dialog's answers in turn
// (a folder with a Mardo.db of three customers, or one without), then
// Cancel.
struct ChosenCase {
  const char* name;
  std::vector<bool> with_mardo;  // each answer: holds a Mardo.db
  bool window;                   // shown, on the last folder answered
};

void PrintTo(const ChosenCase& c, std::ostream* out) { *out << c.name; }

class ChosenStartUpTest : public StartUpTest, public ::testing::WithParamInterface<ChosenCase> {};

TEST_P(ChosenStartUpTest, AFolderWithoutMardoDbIsToldAndTheDialogAsksAgain) {
  const ChosenCase& c = GetParam();
  TempMardo working;
  std::vector<std::unique_ptr<TempDir>> answers;
  for (bool with_mardo : c.with_mardo) {
    if (with_mardo) {
      auto mardo = std::make_unique<TempMardo>();
      InsertRows(mardo->db_path(), "Customers", 3);
      answers.push_back(std::move(mardo));
    } else {
      answers.push_back(std::make_unique<TempDir>());
    }
    dialogs.chosen_folders.push_back(QPath(*answers.back()));
  }
  // The folder dialogs asked before each message.
  std::vector<std::size_t> dialogs_before;
  dialogs.on_message = [&] { dialogs_before.push_back(dialogs.folder_dialogs.size()); };

  EXPECT_EQ(Run(QPath(working), MardoFolder::kChosen), 0);
  std::vector<QString> expected_messages;
  std::vector<std::size_t> expected_dialogs_before;
  for (std::size_t i = 0; i < c.with_mardo.size(); ++i) {
    if (c.with_mardo[i]) continue;
    expected_messages.push_back(
        QStringLiteral("In deze map staat geen Mardo.db. Kies de map van Mardo."));
    expected_dialogs_before.push_back(i + 1);
  }
  EXPECT_EQ(dialogs.messages, expected_messages);
  EXPECT_EQ(dialogs.message_kinds,
            std::vector<MessageKind>(expected_messages.size(), MessageKind::kWarning));
  EXPECT_EQ(dialogs_before, expected_dialogs_before);
  const std::size_t asked = c.with_mardo.size() + (c.window ? 0 : 1);
  EXPECT_EQ(dialogs.folder_dialogs, std::vector<QString>(asked, QStringLiteral("Map van Mardo")));
  ASSERT_EQ(window_shown, c.window);
  if (c.window) {
    EXPECT_EQ(customers_shown, 3);
    // The rest of the program runs as if started there.
    EXPECT_EQ(QDir(folder_when_shown).canonicalPath(),
              QDir(QPath(*answers.back())).canonicalPath());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChosenStartUpTest,
    ::testing::Values(ChosenCase{"Mardo", {true}, true}, ChosenCase{"Cancelled", {}, false},
                      ChosenCase{"WithoutMardoDbThenCancelled", {false}, false},
                      ChosenCase{"WithoutMardoDbThenMardo", {false, true}, true}),
    [](const ::testing::TestParamInfo<ChosenCase>& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, AChosenMardoDbThatIsNoDatabaseIsReportedAndEndsTheProgram) {
  TempMardo working;
  TempDir chosen;
  std::ofstream(chosen.path() / "Mardo.db") << "geen database\n";
  dialogs.chosen_folders = {QPath(chosen)};
  EXPECT_EQ(Run(QPath(working), MardoFolder::kChosen), 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].contains(QPath(chosen))) << dialogs.messages[0].toStdString();
  EXPECT_EQ(dialogs.folder_dialogs.size(), 1u);
  EXPECT_FALSE(window_shown);
}

TEST_F(StartUpTest, StartedPlainlyItAsksNoFolderAndOpensTheWorkingOne) {
  TempMardo working;
  InsertRows(working.db_path(), "Customers", 2);
  EXPECT_EQ(Run(QPath(working), MardoFolder::kWorking), 0);
  EXPECT_TRUE(dialogs.folder_dialogs.empty());
  ASSERT_TRUE(window_shown);
  EXPECT_EQ(customers_shown, 2);
}

// A double-click starts travin in its own folder: without Mardo.db there
// it asks for the folder as the desktop menu does (open_mardo.h has the
// rule's cases); elsewhere it tells why and ends.
TEST_F(StartUpTest, StartedPlainlyInItsOwnFolderWithoutMardoDbItAsksForTheFolder) {
  const QString own = QCoreApplication::applicationDirPath();
  ASSERT_FALSE(QFile::exists(own + QStringLiteral("/Mardo.db")));
  EXPECT_EQ(Run(own, MardoFolder::kWorking), 0);
  EXPECT_EQ(dialogs.folder_dialogs, std::vector<QString>{QStringLiteral("Map van Mardo")});
  EXPECT_TRUE(dialogs.messages.empty());

  TempDir elsewhere;
  dialogs.folder_dialogs.clear();
  EXPECT_EQ(Run(QPath(elsewhere), MardoFolder::kWorking), 1);
  EXPECT_TRUE(dialogs.folder_dialogs.empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("De database Mardo is niet te vinden")))
      << dialogs.messages[0].toStdString();
  EXPECT_FALSE(window_shown);
}

}  // namespace
}  // namespace kit
