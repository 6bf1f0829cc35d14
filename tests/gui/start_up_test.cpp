// The start of travin: in the working folder, or, as the desktop menu starts
// it (--choose-folder), in the folder the user picks in the folder dialog.
#include "start_up.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <string>

#include "for_omv.h"
#include "grid_model.h"
#include "gui_test_support.h"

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

TEST_F(StartUpTest, ChoosingAFolderOpensTheWindowOnThatFoldersDatabase) {
  TempDir elsewhere;
  TempMardo chosen;
  InsertRows(chosen.db_path(), "Customers", 3);
  dialogs.chosen_folder = QPath(chosen);
  EXPECT_EQ(Run(QPath(elsewhere), MardoFolder::kChosen), 0);
  EXPECT_EQ(dialogs.folder_dialogs.size(), 1u);
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_TRUE(window_shown);
  EXPECT_EQ(customers_shown, 3);
  // The rest of the program runs as if started there.
  EXPECT_EQ(QDir(folder_when_shown).canonicalPath(), QDir(QPath(chosen)).canonicalPath());
}

TEST_F(StartUpTest, CancellingTheFolderDialogEndsTheProgramWithoutAWindow) {
  TempMardo working;  // a Mardo folder, which is still not opened
  EXPECT_EQ(Run(QPath(working), MardoFolder::kChosen), 0);
  EXPECT_EQ(dialogs.folder_dialogs.size(), 1u);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(window_shown);
}

TEST_F(StartUpTest, AChosenFolderWithoutMardoIsReportedAndEndsTheProgram) {
  TempMardo working;
  TempDir chosen;
  dialogs.chosen_folder = QPath(chosen);
  EXPECT_EQ(Run(QPath(working), MardoFolder::kChosen), 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].contains(QPath(chosen))) << dialogs.messages[0].toStdString();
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

}  // namespace
}  // namespace kit
