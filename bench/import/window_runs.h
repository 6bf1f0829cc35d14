// travin's real window, headless (Qt's offscreen platform), on a Mardo.db of
// the benchmark's own: the window with its grids and report, the boxes it
// opens answered by the benchmark. REQUIRES a QApplication.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "importer/db/mardo_database.h"
#include "importer/gui/dialogs.h"
#include "importer/gui/for_omv.h"

class QPushButton;

namespace kit::bench {

// An empty Mardo.db in folder (created if needed), replacing one from an
// earlier run, and every file written so far on the disk (sync), for a run
// to be timed on it. Throws std::runtime_error with the reason.
void MakeFreshMardo(const std::filesystem::path& folder);

// The boxes of a run that must not show any: a message is kept, the
// confirmation answered No and the print dialog cancelled.
class SilentDialogs final : public Dialogs {
 public:
  void Message(QWidget*, MessageKind, const QString& text) override { messages.push_back(text); }
  bool Confirm(QWidget*, const QString&, const QString&) override { return false; }
  bool ChoosePrinter(QWidget*, QPrinter&) override { return false; }
  std::vector<QString> messages;
};

// The window on mardo_folder/Mardo.db, shown, with the settings an import
// needs: "Map van Kolvander?" kolvander_text, Waar "Bank", Wanneer
// "7 dagen", Termijn "14".
class BenchWindow {
 public:
  BenchWindow(const std::filesystem::path& mardo_folder, const std::string& kolvander_text);
  ~BenchWindow();
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

  // Seconds from the click until the window has handled everything the
  // click left behind (repaints, and the layout of the report, included). Throws std::runtime_error
  // when the button is disabled or the run showed a message box.
  double Click(QPushButton* button);

  ImportWindow& window() { return *window_; }
  MardoDatabase& database() { return *database_; }

 private:
  SilentDialogs dialogs_;
  std::unique_ptr<MardoDatabase> database_;
  std::unique_ptr<ImportWindow> window_;
};

// Handles every pending event of the window (layout, paint).
void SettleEvents();

// The rows of every table of the database, by table name.
std::vector<std::pair<std::string, std::int64_t>> TableCounts(MardoDatabase& database);

}  // namespace kit::bench
