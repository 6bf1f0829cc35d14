// What the window's tests share besides the database's (db_test_support.h):
// the events of the windows shown, and dialogs answered by the test.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "importer/gui/dialogs.h"
#include "tests/db/db_test_support.h"

namespace kit::testing {

// A folder as Qt names it.
QString QPath(const TempDir& dir);

// Handles every pending event of the windows shown (layouts, paints): the
// grids read what they show.
void HandlePendingEvents();

// Runs the event loop until the grids have looked at the file once more
// (GridPresenter::kLookMs), and handles what their looks did.
void LetTheGridsLook();

// Dialogs the test answers: it records every box and answers confirmations
// with confirm_answer and the print dialog by printing to print_file (PDF),
// or cancelling it when print_file is empty, and each folder dialog with
// the next of chosen_folders (cancelled once they are all given).
class FakeDialogs final : public Dialogs {
 public:
  void Message(QWidget*, MessageKind kind, const QString& text) override {
    messages.push_back(text);
    message_kinds.push_back(kind);
    if (on_message) on_message();
  }
  bool Confirm(QWidget*, const QString& title, const QString& text) override {
    confirmations.push_back(title + u'|' + text);
    return confirm_answer;
  }
  bool ChoosePrinter(QWidget*, QPrinter& printer) override;
  QString ChooseFolder(QWidget*, const QString& title) override {
    folder_dialogs.push_back(title);
    return folder_dialogs.size() <= chosen_folders.size()
               ? chosen_folders[folder_dialogs.size() - 1]
               : QString();
  }

  std::vector<QString> messages;
  std::vector<MessageKind> message_kinds;
  // Called while each message box is up, after it was recorded.
  std::function<void()> on_message;
  std::vector<QString> confirmations;
  bool confirm_answer = false;
  QString print_file;
  int print_dialogs = 0;
  std::vector<QString> folder_dialogs;
  std::vector<QString> chosen_folders;  // the folder dialogs' answers; empty: cancelled
};

}  // namespace kit::testing
