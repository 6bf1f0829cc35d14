// What the end-to-end tests share: a sample shop prepared by the real
// programs, Mardo.db read as another program reads it, travin's window
// driven through its controls, and the shape of the report of one automatic
// import. What the transfer files lead one to expect is in expected_rows.h.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tests/e2e/expected_rows.h"
#include "tests/gui/gui_test_support.h"
#include "tests/prep/test_support.h"

class QWidget;

namespace kit::e2e {

using prep::testing::ChildProcess;
using prep::testing::ProcessResult;
using prep::testing::RunProgram;
using prep::testing::ScratchFolder;

// The programs of the build.
extern const std::string kSampleWriter;
extern const std::string kPlinda;
extern const std::string kCreateDb;
extern const std::string kTravinHeadless;
extern const std::string kMigrate;

// The folder as the user types it into plinda's prompt and into
// "Map van Kolvander?": the absolute path ending in "/".
std::string FolderText(const ScratchFolder& folder);

// Writes a sample Kolvander folder of `customers` customers and runs plinda
// on it, its prompt answered on standard input. Fails the test when either
// program fails.
void PrepareKolvanderFolder(const ScratchFolder& folder, int customers, int seed);

// An empty Mardo.db in folder, made by mardo-create-db.
void CreateMardoDb(const ScratchFolder& folder);
std::filesystem::path MardoDbPath(const ScratchFolder& folder);

// --- Mardo.db seen from outside travin ---------------------------------------

// One value of a row: Null, a whole number, a real number or a text (as the
// legacy byte string it was imported from).
using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;
using Row = std::vector<Cell>;

// Runs one query on Mardo.db through SQLite itself and returns every row.
std::vector<Row> Query(const std::filesystem::path& db_path, const std::string& sql);
std::int64_t RowCount(const std::filesystem::path& db_path, const char* table);
// A row as text: NULL, 12, R2.5, 'text', separated by blanks.
std::string ShowRow(const Row& row);
// Every row of every table, key and all, as text: equal dumps mean equal
// contents.
std::string Dump(const std::filesystem::path& db_path);

// --- The window ---------------------------------------------------------------

// Types the settings into the window as the user does: the folder into
// "Map van Kolvander?", the picked items of "Waar" and "Wanneer" (by their
// texts) and the term into "Termijn". Controls are found by the names they
// show (their accessible names). Fails the test when one is missing.
void FillSettings(QWidget& window, const std::string& folder_text, const QString& where,
                  const QString& when, const QString& term);
// Shows the tab "Automatic" by clicking it and clicks
// "Alle bestanden importeren".
void ClickAutomaticImport(QWidget& window);
// The report's lines (RicAut), as byte strings.
std::vector<std::string> ReportLines(QWidget& window);

// Moves the process into a folder for its lifetime, as travin is started in
// the folder of Mardo.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder);
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// The environment an installer starts a command in, for as long as it
// lives: no display and no Qt platform chosen. The tests' offscreen platform
// is set again at its end.
class WithoutDisplay {
 public:
  WithoutDisplay();
  ~WithoutDisplay();
  WithoutDisplay(const WithoutDisplay&) = delete;
  WithoutDisplay& operator=(const WithoutDisplay&) = delete;
};

// --- The report of one automatic import ---------------------------------------

struct RunReport {
  // The numbers of the five count lines, in import order.
  std::int64_t customers = -1, parts = -1, subscriptions = -1, bills = -1, rounds = -1;
  std::vector<std::int64_t> bank_number_findings;  // IdNo of each customer finding line
  // Each settlement replacement line: the column it names and the IdNo.
  std::vector<std::pair<std::string, std::int64_t>> bill_replacements;
  std::size_t end = 0;  // the index of the line after the run's last
};

// Reads the report of one automatic import of all five files, starting at
// line `from`: the sections in their order, each with exactly its fixed
// lines and any number of finding lines of its own kinds. Returns an empty
// text, or where and how the report differs.
std::string ReadRunReport(const std::vector<std::string>& lines, std::size_t from, RunReport& run);

}  // namespace kit::e2e
