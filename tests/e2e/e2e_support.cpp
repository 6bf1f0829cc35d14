/*
 * Starts the built programs as child processes, works the import window through its widgets, and
 * turns what both leave behind into plain values. Query opens Mardo.db afresh on each call and
 * returns typed cells; RowCount and Dump are built on it. The window helpers find controls by
 * accessible or object name and send them Qt test events. ReportLines yields the byte strings that
 * ReadRunReport takes, and that function walks them once, top to bottom, through a ReportWalk that
 * stops at the first difference. The two guard classes change process-wide state, so their
 * lifetimes must nest.
 */
#include "tests/e2e/e2e_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <optional>
#include <regex>
#include <sstream>

#include "importer/core/code_page_850.h"
#include "importer/core/mardo_schema.h"
#include "importer/qt_text/legacy_text.h"

namespace kit::e2e {

namespace fs = std::filesystem;

// The macros must be string literals defined when this file is compiled. The strings are built at
// program start, so a namespace-scope initialiser in another file must not read them.
const std::string kSampleWriter = SAMPLE_WRITER_PATH;
const std::string kPlinda = PLINDA_PATH;
const std::string kCreateDb = CREATE_DB_PATH;
const std::string kTravinHeadless = TRAVIN_HEADLESS_PATH;
const std::string kMigrate = MIGRATE_PATH;

std::string FolderText(const ScratchFolder& folder) { return folder.path().string() + "/"; }

// A failed ASSERT returns from this function only; a caller that must not go on has to check
// HasFatalFailure itself. The order matters: plinda works on the files the sample writer has just
// written.
void PrepareKolvanderFolder(const ScratchFolder& folder, int customers, int seed) {
  const ProcessResult sample = RunProgram(
      kSampleWriter, {folder.path().string(), std::to_string(customers), std::to_string(seed)}, "");
  ASSERT_EQ(sample.exit_code, 0) << sample.err;
  const ProcessResult plinda = RunProgram(kPlinda, {}, FolderText(folder) + "\n");
  ASSERT_EQ(plinda.exit_code, 0) << plinda.out << plinda.err;
}

void CreateMardoDb(const ScratchFolder& folder) {
  const ProcessResult created = RunProgram(kCreateDb, {folder.path().string()}, "");
  ASSERT_EQ(created.exit_code, 0) << created.err;
}

fs::path MardoDbPath(const ScratchFolder& folder) { return folder.path() / "Mardo.db"; }

// --- Mardo.db seen from outside travin ---------------------------------------

std::vector<Row> Query(const fs::path& db_path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<Row> rows;
  // Without SQLITE_OPEN_CREATE a missing file is a failure here instead of a new, empty database.
  // A failed open can still leave a handle, which supplies the message and has to be closed.
  if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << db_path << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  // Compiles the first statement of the text only. On failure the statement stays null, which
  // sqlite3_finalize accepts.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  } else {
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      Row& row = rows.emplace_back();
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        // SQLite types each value, not the column, so one column can yield different alternatives
        // from row to row. The type is asked before any accessor, since reading a value as text
        // may convert it.
        switch (sqlite3_column_type(statement, column)) {
          case SQLITE_NULL:
            row.emplace_back(std::monostate{});
            break;
          case SQLITE_INTEGER:
            row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
            break;
          case SQLITE_FLOAT:
            row.emplace_back(sqlite3_column_double(statement, column));
            break;
          default: {
            // Stored as the characters of the legacy bytes (code page 850), in UTF-8.
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // The length is taken after the text call, so it counts the UTF-8 bytes just produced,
            // and a zero byte inside the text does not cut it short.
            const std::string_view utf8(
                text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
            // An é is two bytes in UTF-8 and one (0x82) in code page 850. When there is no such
            // byte the test fails, but the UTF-8 text is kept so that later cells stay in their
            // columns.
            const std::optional<std::string> bytes = Utf8ToCp850(utf8);
            if (!bytes) ADD_FAILURE() << sql << ": a text outside code page 850";
            row.emplace_back(bytes.value_or(std::string(utf8)));
          }
        }
      }
    }
    // Any end other than SQLITE_DONE is an error met midway; the rows read before it are still
    // returned.
    if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has one open.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Returns -1 when the query failed, which an empty table (0) can't be mistaken for. The name is
// put between double quotes as it is, so it must not contain one.
std::int64_t RowCount(const fs::path& db_path, const char* table) {
  const std::vector<Row> rows =
      Query(db_path, std::string("SELECT COUNT(*) FROM \"") + table + "\"");
  if (rows.size() != 1 || !std::holds_alternative<std::int64_t>(rows[0].at(0))) return -1;
  return std::get<std::int64_t>(rows[0][0]);
}

std::string ShowRow(const Row& row) {
  std::ostringstream shown;
  // 17 significant digits tell any two different doubles apart; 0.1 shows as R0.10000000000000001.
  // The R keeps a real 2 (R2) distinct from a whole 2.
  shown.precision(17);
  for (const Cell& cell : row) {
    // Every cell writes at least one character, an empty text its two quotes, so a position above
    // 0 means a cell came before.
    if (shown.tellp() > 0) shown << ' ';
    if (std::holds_alternative<std::monostate>(cell)) shown << "NULL";
    if (const auto* whole = std::get_if<std::int64_t>(&cell)) shown << *whole;
    if (const auto* real = std::get_if<double>(&cell)) shown << 'R' << *real;
    if (const auto* text = std::get_if<std::string>(&cell)) shown << '\'' << *text << '\'';
  }
  return shown.str();
}

// Sorting by Key makes the text independent of the order in which SQLite happens to scan. A table
// without rows still shows its name.
std::string Dump(const fs::path& db_path) {
  std::string dump;
  for (const TableDef& table : MardoTables()) {
    dump += table.name + ":\n";
    for (const Row& row : Query(db_path, "SELECT * FROM \"" + table.name + "\" ORDER BY \"Key\""))
      dump += ShowRow(row) + "\n";
  }
  return dump;
}

// --- The window ---------------------------------------------------------------

namespace {

// The one control of kind T that shows `name` (its accessible name).
template <typename T>
T* Control(QWidget& window, const QString& name) {
  // EXPECT is used because ASSERT can't return from a function with a result. With no match the
  // caller gets null and must check it; with several, the last one found.
  T* found = nullptr;
  for (T* control : window.findChildren<T*>()) {
    if (control->accessibleName() != name) continue;
    EXPECT_EQ(found, nullptr) << "two controls named " << name.toStdString();
    found = control;
  }
  EXPECT_NE(found, nullptr) << "no control named " << name.toStdString();
  return found;
}

void Type(QLineEdit* edit, const QString& text) {
  edit->clear();
  // QTest knows keys for ASCII only; any other character arrives as the
  // text of a key, as a keyboard layout or an input method sends it.
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(edit, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  // Catches characters the field refused or altered, for instance through a validator or a length
  // limit.
  EXPECT_EQ(edit->text(), text);
}

void Pick(QComboBox* list, const QString& item) {
  const int index = list->findText(item, Qt::MatchExactly);
  // findText gives -1 for an unknown item, and setting that index would silently clear the choice.
  ASSERT_GE(index, 0) << "no item " << item.toStdString();
  list->setCurrentIndex(index);
}

}  // namespace

void FillSettings(QWidget& window, const std::string& folder_text, const QString& where,
                  const QString& when, const QString& term) {
  auto* folder = Control<QLineEdit>(window, QStringLiteral("Map van Kolvander?"));
  auto* where_list = Control<QComboBox>(window, QStringLiteral("Waar"));
  auto* when_list = Control<QComboBox>(window, QStringLiteral("Wanneer"));
  auto* term_edit = Control<QLineEdit>(window, QStringLiteral("Termijn"));
  // All four lookups come before this check, so one run names every missing control, and nothing
  // is typed unless all are there.
  ASSERT_TRUE(folder && where_list && when_list && term_edit);
  Type(folder, QString::fromStdString(folder_text));
  Pick(where_list, where);
  Pick(when_list, when);
  Type(term_edit, term);
}

void ClickAutomaticImport(QWidget& window) {
  auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PacOmv"));
  ASSERT_NE(pages, nullptr);
  int index = -1;
  for (int tab = 0; tab < pages->count(); ++tab)
    if (pages->tabText(tab) == QStringLiteral("Automatic")) index = tab;
  ASSERT_GE(index, 0) << "no tab \"Automatic\"";
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
  // Proves that the click itself changed the page; the button below is visible only once its page,
  // and the window, are shown.
  ASSERT_EQ(pages->currentIndex(), index);
  auto* button = Control<QPushButton>(window, QStringLiteral("Alle bestanden importeren"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible() && button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
}

std::vector<std::string> ReportLines(QWidget& window) {
  auto* report = window.findChild<QPlainTextEdit*>(QStringLiteral("RicAut"));
  EXPECT_NE(report, nullptr);
  std::vector<std::string> lines;
  if (!report) return lines;
  // split keeps empty pieces, so "a\n\nb" gives three lines. ReadRunReport depends on those empty
  // lines.
  for (const QString& line : report->toPlainText().split(u'\n')) lines.push_back(LegacyBytes(line));
  return lines;
}

// The old folder is saved before the move. If the move throws, the destructor doesn't run and
// nothing has changed.
WorkingFolder::WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
  fs::current_path(folder);
}

WorkingFolder::~WorkingFolder() {
  // The overload with an error code doesn't throw; an exception leaving a destructor would end the
  // process.
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

WithoutDisplay::WithoutDisplay() {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("QT_QPA_PLATFORM");
}

// Sets "offscreen" whatever the variable held before; the two display variables stay unset.
WithoutDisplay::~WithoutDisplay() { ::setenv("QT_QPA_PLATFORM", "offscreen", 1); }

// --- The report of one automatic import ---------------------------------------

namespace {

// These patterns are used with regex_match, so they must cover the whole line. The digits may be
// absent, as IdNoOf explains.
const std::regex kCustomerFinding(R"( *(\d*) BankNummer Fout .* en gewist)");
// The outer group makes the number prefix apply to every alternative; the raw strings join without
// a blank between them.
const std::regex kPartFinding(
    R"( *\d* (\[Week\] en \[Maand\] waren beiden leeg!, \[Week\] geladen met 1)"
    R"(|Niet toegelaten karakter in \[Week\], \[Week\] geladen met 1)"
    R"(|\[NietVan\] was later dan \[NietTot\]!, beiden leeg gemaakt)"
    R"(|\[Niewepriis\] ingevuld maar \[Vanaf\] niet!, \[Nieuwe prijs\]leeggemaakt)"
    R"(|\[Nieweprijs\] niet ingevuld maar \[Vanaf\] wel! \[Vanaf\] leeggemaakt))");
// No group here: the bar separates two complete line forms.
const std::regex kSubscriptionImportLine(
    R"(\[Hol1Begin\] vervangen op lijn \d+|\d+  \d* vertaald tot \d* eventueel aanpassen)");
const std::regex kSubscriptionFinding(
    R"( *\d*  (Ongeldige karakter in \[Maand\]!, verwijderd)"
    R"(|Datum in \[Week\] ongeldig!, verwijderd)"
    R"(|Ongeldig karakter in \[Week\]!, vervangen door 1)"
    R"(|\[Week\] en \[Maand\] waren beiden leeg!, \[Week\] geladen met 1 )"
    R"(|Vac[12]Begin was later dan Vac[12]Einde!, beiden verwijderd))");
// Group 1 is the column, group 2 the number; \d+ ensures that std::stoll gets at least one digit.
const std::regex kBillReplacement(R"(\[(Datum|Op|Vanaf|Tot)\] vervangen op lijn (\d+))");

// Walks the report line by line; the first line that is not what the
// report's shape calls for is kept as the error, and nothing is read after it.
class ReportWalk {
 public:
  ReportWalk(const std::vector<std::string>& lines, std::size_t from) : lines_(lines), at_(from) {}

  // On a mismatch at_ stays on the offending line, and every later call returns at once, so
  // callers need no checks in between.
  void Line(const std::string& expected) {
    if (!Next("\"" + expected + "\"")) return;
    if (lines_[at_] != expected) return Fail("\"" + expected + "\"");
    ++at_;
  }
  void CountLine(const std::string& title, std::int64_t& count) {
    if (!Next("the count line of " + title)) return;
    // The title becomes part of the pattern, so it must hold no regex characters. "25 Klanten
    // geimporteerd" sets count to 25; a mismatch leaves count untouched.
    const std::regex pattern("(\\d+) " + title + " geimporteerd");
    std::smatch match;
    if (!std::regex_match(lines_[at_], match, pattern)) return Fail("the count line of " + title);
    count = std::stoll(match[1].str());
    ++at_;
  }
  // An empty line, the title, the column header and the rule.
  void CheckHead(const std::string& title, const std::string& header, std::size_t dashes) {
    Line("");
    Line(title);
    Line(header);
    Line(std::string(dashes, '-'));
  }
  // Takes every following line of this kind; returns how many there were.
  template <typename Each>
  int Lines(const std::regex& kind, Each each) {
    int count = 0;
    std::smatch match;
    // A line of another kind is no error here; it ends the loop and is left for the next call to
    // judge.
    while (error_.empty() && at_ < lines_.size() && std::regex_match(lines_[at_], match, kind)) {
      each(match);
      ++at_;
      ++count;
    }
    return count;
  }
  int Lines(const std::regex& kind) {
    return Lines(kind, [](const std::smatch&) {});
  }

  std::size_t at() const { return at_; }
  const std::string& error() const { return error_; }

 private:
  // Must return true before lines_[at_] is read, in Fail too. An earlier error is never
  // overwritten.
  bool Next(const std::string& wanted) {
    if (!error_.empty()) return false;
    if (at_ < lines_.size()) return true;
    error_ = "the report ends at line " + std::to_string(at_ + 1) + " where " + wanted +
             " should follow";
    return false;
  }
  void Fail(const std::string& wanted) {
    error_ = "line " + std::to_string(at_ + 1) + " is \"" + lines_[at_] + "\" where " + wanted +
             " should be";
  }

  // A reference, so the caller's vector must outlive the walk.
  const std::vector<std::string>& lines_;
  std::size_t at_;
  std::string error_;
};

std::int64_t IdNoOf(const std::ssub_match& digits) {
  return digits.str().empty() ? 0 : std::stoll(digits.str());  // IdNo 0 shows no number
}

}  // namespace

// Findings are appended and counts not reset, so pass a fresh RunReport for each run. The end of
// one run can serve as `from` for the next.
std::string ReadRunReport(const std::vector<std::string>& lines, std::size_t from, RunReport& run) {
  ReportWalk walk(lines, from);

  walk.Line("");
  walk.CountLine("Klanten", run.customers);
  walk.CheckHead("Klanten", "IdNr Fout", 31);
  // Either finding lines or the "no errors" line must follow, not both.
  if (walk.Lines(kCustomerFinding, [&](const std::smatch& m) {
        run.bank_number_findings.push_back(IdNoOf(m[1]));
      }) == 0)
    walk.Line("Geen fouten ontdekt");

  walk.Line("");
  walk.CountLine("Artikels", run.parts);
  walk.CheckHead("Artikels", "IdNr Fout", 31);
  if (walk.Lines(kPartFinding) == 0) walk.Line("Geen fouten gevonden");

  // This section prints its head twice, first over the import's lines, then over the findings.
  // Both lists may be empty, with no line saying so, and the count comes last.
  walk.CheckHead("Abonnementen", "IdNo   Fout", 49);
  walk.Lines(kSubscriptionImportLine);
  walk.CheckHead("Abonnementen", "IdNo   Fout", 49);
  walk.Lines(kSubscriptionFinding);
  walk.Line("");
  walk.CountLine("Abonnementen", run.subscriptions);

  walk.Line("");
  walk.Line("Afrekeningen");
  walk.Lines(kBillReplacement, [&](const std::smatch& m) {
    run.bill_replacements.emplace_back(m[1].str(), std::stoll(m[2].str()));
  });
  walk.Line("");
  walk.CountLine("Afrekeningen", run.bills);

  walk.Line("");
  walk.Line("Ronden");
  // One blank, not an empty line; the comparison is exact.
  walk.Line(" ");
  walk.CountLine("Ronden", run.rounds);

  // After an error this is the index of the line that differed.
  run.end = walk.at();
  return walk.error();
}

}  // namespace kit::e2e
