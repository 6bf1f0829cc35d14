// What the window's and the database's tests share: a folder with a fresh
// Mardo.db, another program's connection to it, and dialogs answered by the
// test.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs.h"
#include "mardo_database.h"

struct sqlite3;

namespace kit::testing {

// A temporary folder, removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  QString qpath() const { return QString::fromStdString(path_.string()); }
  // The folder as a user types it into "Map van Kolvander?".
  std::string text() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

// A folder holding an empty Mardo.db made from the schema.
class TempMardo : public TempDir {
 public:
  TempMardo();
  std::filesystem::path db_path() const { return path() / "Mardo.db"; }
  // Opens it as travin does, with a short wait for locks.
  std::unique_ptr<MardoDatabase> Open() const;
};

inline constexpr int kTestBusyTimeoutMs = 200;

// Another program's connection to a database file, through SQLite itself.
// It waits busy_timeout_ms for a lock travin holds (none by default: it
// fails at once).
class OtherProgram {
 public:
  explicit OtherProgram(const std::filesystem::path& db_path, int busy_timeout_ms = 0);
  ~OtherProgram();
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  // Runs statements; fails the test when SQLite refuses them.
  void Exec(const std::string& sql);
  // Runs statements and returns SQLite's primary result code (0 when done).
  int ResultOf(const std::string& sql);
  // The first column of the first row, as text ("NULL" for Null).
  std::string Value(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

// Another program stores count rows in table, IdNo 1 to count, the other
// columns empty.
void InsertRows(const std::filesystem::path& db_path, const char* table, int count);

// Handles every pending event of the windows shown (layouts, paints): the
// grids read what they show.
void HandlePendingEvents();

// Dialogs the test answers: it records every box and answers confirmations
// with confirm_answer and the print dialog by printing to print_file (PDF),
// or cancelling it when print_file is empty, and the folder dialog with
// chosen_folder.
class FakeDialogs final : public Dialogs {
 public:
  void Message(QWidget*, const QString& text) override {
    messages.push_back(text);
    if (on_message) on_message();
  }
  bool Confirm(QWidget*, const QString& title, const QString& text) override {
    confirmations.push_back(title + u'|' + text);
    return confirm_answer;
  }
  bool ChoosePrinter(QWidget*, QPrinter& printer) override;
  QString ChooseFolder(QWidget*, const QString& title) override {
    folder_dialogs.push_back(title);
    return chosen_folder;
  }

  std::vector<QString> messages;
  // Called while each message box is up, after it was recorded.
  std::function<void()> on_message;
  std::vector<QString> confirmations;
  bool confirm_answer = false;
  QString print_file;
  int print_dialogs = 0;
  std::vector<QString> folder_dialogs;
  QString chosen_folder;  // the folder dialog's answer; empty: cancelled
};

// The bytes of a file.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace kit::testing
