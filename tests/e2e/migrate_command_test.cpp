// mardo-migrate as an installer runs it: the same shop through the command
// and through plinda and travin's window gives the same transfer files, the
// same tables and the same report; every end has its exit code and message,
// and leaves Mardo.db as it says.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "importer/core/code_page_850.h"
#include "importer/core/record_kinds.h"
#include "importer/gui/for_omv.h"
#include "importer/gui/start_up.h"
#include "tests/e2e/e2e_support.h"
#include "transfer/win_klant.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;

// Both Kolvander folders of the comparison test are filled from this count and seed, which is what
// makes their files comparable byte by byte.
constexpr int kCustomers = 300;
constexpr int kSeed = 20261;

// The command runs as an installer starts it: no display, no Qt platform
// chosen for it.
class MigrateCommand : public ::testing::Test {
 protected:
  WithoutDisplay without_display_;

  // Uses ASSERT, which returns only from here; callers wrap it in ASSERT_NO_FATAL_FAILURE so that
  // a failed sample ends the test too.
  static void WriteSample(const ScratchFolder& folder, int customers = kCustomers) {
    const ProcessResult sample =
        RunProgram(kSampleWriter,
                   {folder.path().string(), std::to_string(customers), std::to_string(kSeed)}, "");
    ASSERT_EQ(sample.exit_code, 0) << sample.err;
  }
  static ProcessResult Migrate(const std::vector<std::string>& args) {
    return RunProgram(kMigrate, args, "");
  }
  // The usual settings, then the rest.
  static std::vector<std::string> With(std::vector<std::string> rest) {
    std::vector<std::string> args = {"--waar",      "Domiciliering", "--wanneer",
                                     "Einde maand", "--termijn",     "30"};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
  }
  // Tests pick a table by its place here: 0 Customers, 1 Parts, 2 Subscriptions, 3 Bills, 4
  // Rounds. A new order would silently change what they check.
  static std::array<std::int64_t, 5> Counts(const fs::path& db) {
    return {RowCount(db, "Customers"), RowCount(db, "Parts"), RowCount(db, "Subscriptions"),
            RowCount(db, "Bills"), RowCount(db, "Rounds")};
  }
};

// The command's report (UTF-8 on standard output) as the window's lines.
std::vector<std::string> LegacyLines(const std::string& utf8) {
  // "a\n\nb\n" gives a, an empty line and b: a line break ends a line and does not open another.
  // The conversion to code page 850 lets the result be compared with the window's lines; text that
  // does not fit becomes a marker, so the comparison fails and shows it.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < utf8.size()) {
    const std::size_t end = utf8.find('\n', start);
    const std::string line = utf8.substr(start, end - start);
    lines.push_back(Utf8ToCp850(line).value_or("<not code page 850: " + line + ">"));
    // A last line without a line break ends here; npos + 1 would be 0 and the loop would start
    // over.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST_F(MigrateCommand, GivesTheTransferFilesTablesAndReportOfPlindaAndTheWindow) {
  // The same sample twice: accented names, leftovers behind short texts and
  // wrong bank numbers are all in it.
  ScratchFolder by_hand("migrate_by_hand"), by_command("migrate by command é");
  ScratchFolder mardo_by_hand("migrate_mardo_hand"), mardo_by_command("migrate_mardo_command");
  ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(by_hand, kCustomers, kSeed));
  ASSERT_NO_FATAL_FAILURE(WriteSample(by_command));
  // Only the window's folder gets a database in advance; the command makes its own with --create,
  // so the dumps below also compare the two ways of making one.
  ASSERT_NO_FATAL_FAILURE(CreateMardoDb(mardo_by_hand));

  std::vector<std::string> window_report;
  {
    // OpenMardoOrReport is given the current folder, hence the change of folder. The block ends
    // the window first and then the database, so both are gone before the command runs and the
    // files are compared.
    WorkingFolder in_mardo(mardo_by_hand.path());
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);  // the window, in this process
    testing::FakeDialogs dialogs;
    std::unique_ptr<MardoDatabase> db = OpenMardoOrReport(QDir::currentPath(), dialogs);
    ASSERT_TRUE(db);
    ImportWindow window(*db, dialogs);
    window.show();
    ASSERT_NO_FATAL_FAILURE(FillSettings(window, FolderText(by_hand),
                                         QStringLiteral("Domiciliering"),
                                         QStringLiteral("Einde maand"), QStringLiteral("30")));
    ASSERT_NO_FATAL_FAILURE(ClickAutomaticImport(window));
    EXPECT_TRUE(dialogs.messages.empty());
    window_report = ReportLines(window);
    ::unsetenv("QT_QPA_PLATFORM");
  }

  const ProcessResult run =
      Migrate(With({"--create", FolderText(by_command), mardo_by_command.path().string()}));
  ASSERT_EQ(run.exit_code, 0) << run.err;

  for (const RecordKindInfo& kind : kRecordKinds) {
    const std::string name(kind.transfer_file.substr(1));  // without its backslash
    EXPECT_EQ(prep::testing::FirstDifference(prep::testing::ReadWholeFile(by_command.File(name)),
                                             prep::testing::ReadWholeFile(by_hand.File(name)),
                                             kind.record_size),
              "")
        << name;
  }
  const std::string dump = Dump(MardoDbPath(mardo_by_command));
  EXPECT_EQ(dump, Dump(MardoDbPath(mardo_by_hand)));
  // 0x89 is ë in code page 850. Without such a name the equal dumps would prove nothing about
  // accents.
  EXPECT_NE(dump.find("Dani\x89l"), std::string::npos) << "the sample has accented names";
  RunReport report;
  EXPECT_EQ(ReadRunReport(LegacyLines(run.out), 0, report), "");
  EXPECT_FALSE(report.bank_number_findings.empty());
  EXPECT_EQ(LegacyLines(run.out), window_report);

  // The summary: per kind the records read and rows imported, the totals and the database.
  EXPECT_NE(run.err.find("Klanten"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Total"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(MardoDbPath(mardo_by_command).string()), std::string::npos) << run.err;
  // Klanten: every record of WinKlant.dta read, the customers imported, and
  // one finding per wrong bank number.
  const std::int64_t records = static_cast<std::int64_t>(
      fs::file_size(by_command.File("WinKlant.dta")) / winklant::kRecordSize);
  std::smatch customers;
  // The leading line break ties Klanten to the start of a line. From "Klanten  300  290  12  0.4"
  // the groups are 300 read, 290 imported and 12 findings; the last column must only be a number.
  // The matches point into run.err, so they hold only as long as run does.
  ASSERT_TRUE(std::regex_search(run.err, customers,
                                std::regex(R"(\nKlanten +(\d+) +(\d+) +(\d+) +[0-9.]+\n)")))
      << run.err;
  EXPECT_EQ(std::stoll(customers[1]), records);
  EXPECT_EQ(std::stoll(customers[2]), report.customers);
  EXPECT_EQ(std::stoll(customers[3]),
            static_cast<std::int64_t>(report.bank_number_findings.size()));
}

struct EndCase {
  const char* name;
  std::vector<std::string> args;  // before the two folders
  int exit_code;
  const char* in_message;
};

// Joins the fixture's helpers to a parameter, as TEST_P needs; each case still gets its own
// fixture and folders.
class MigrateCommandEnds : public MigrateCommand, public ::testing::WithParamInterface<EndCase> {};

// Each end before the import leaves Mardo.db and the transfer files alone.
TEST_P(MigrateCommandEnds, SaysWhyAndChangesNothing) {
  const EndCase& c = GetParam();
  ScratchFolder kolvander("migrate_end"), mardo("migrate_end_mardo");
  ASSERT_NO_FATAL_FAILURE(WriteSample(kolvander, 20));
  ASSERT_NO_FATAL_FAILURE(CreateMardoDb(mardo));
  const std::string before = Dump(MardoDbPath(mardo));
  std::vector<std::string> args = c.args;
  args.push_back(FolderText(kolvander));
  args.push_back(mardo.path().string());
  const ProcessResult run = Migrate(args);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  EXPECT_NE(run.err.find(c.in_message), std::string::npos) << run.err;
  EXPECT_EQ(Dump(MardoDbPath(mardo)), before);
  // The conversion writes this file, so its absence shows that the run ended before converting.
  EXPECT_FALSE(fs::exists(kolvander.File("WinKlant.dta")));
}

// Exit code 1 stands for a command line that cannot be read, 2 for settings that are missing or
// not valid. "third" before the two folders makes three folders, and it ends with 1 although
// --waar and --wanneer are absent, so the command line is judged before the settings. Where a list
// of valid items is expected, one of its lines is enough: "15" for --wanneer must bring up item
// 14. "14,5" is refused as a term, not rounded.
INSTANTIATE_TEST_SUITE_P(
    Settings, MigrateCommandEnds,
    ::testing::Values(
        EndCase{"AFolderTooMany", {"third"}, 1, "Try 'mardo-migrate --help'"},
        EndCase{"AnUnknownOption", {"--wait"}, 1, "unknown option --wait"},
        EndCase{"AnOptionGivenTwice",
                {"--waar", "1", "--waar", "2", "--wanneer", "1"},
                1,
                "option --waar given twice"},
        EndCase{"NoWhere",
                {"--wanneer", "1"},
                2,
                "[Waar], [Wanneer] of [Termijn] in Klanten niet ingevuld"},
        EndCase{"AnUnknownWhere", {"--waar", "Kas", "--wanneer", "1"}, 2, "  4 Winkel"},
        // The item is named first, with the one it was likely meant to be.
        EndCase{"AMisspelledWhere",
                {"--waar", "Domicilering", "--wanneer", "1"},
                2,
                "--waar: no item 'Domicilering'; did you mean 'Domiciliering'?\n"
                "Valid items for --waar:\n  1 Bank\n"},
        EndCase{"AWhenOutOfRange", {"--waar", "1", "--wanneer", "15"}, 2, "  14 Einde jaar"},
        EndCase{"ATermThatIsNoWholeNumber",
                {"--waar", "1", "--wanneer", "1", "--termijn", "14,5"},
                2,
                "[Termijn] is geen geheel getal"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// A misspelt item is named first, not taken for one left out; a table
// that holds one row says "1 row".
TEST_F(MigrateCommand, SaysWhatIsWrongInItsOwnWords) {
  ScratchFolder kolvander("migrate_words"), mardo("migrate_words_mardo");
  ASSERT_NO_FATAL_FAILURE(WriteSample(kolvander, 20));
  ASSERT_NO_FATAL_FAILURE(CreateMardoDb(mardo));
  ProcessResult run = Migrate(
      {"--waar", "Domicilering", "--wanneer", "1", FolderText(kolvander), mardo.path().string()});
  // rfind from position 0 can match only at the start, so this asks that the message begins with
  // the item.
  EXPECT_EQ(run.err.rfind("--waar: no item 'Domicilering'", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find("niet ingevuld"), std::string::npos) << run.err;

  kit::testing::InsertRows(MardoDbPath(mardo), "Customers", 1);
  run = Migrate(With({FolderText(kolvander), mardo.path().string()}));
  EXPECT_EQ(run.exit_code, 5) << run.err;
  EXPECT_NE(run.err.find("\n  Customers: 1 row\n"), std::string::npos) << run.err;
}

TEST_F(MigrateCommand, ItemsAreTakenByNumberOrByTextWithOneBlankForTwo) {
  ScratchFolder kolvander("migrate_items"), mardo("migrate_items_mardo");
  ASSERT_NO_FATAL_FAILURE(WriteSample(kolvander, 20));
  // One item by number, one by its text in lower case, and no --termijn, so the run also shows the
  // term that is used then.
  const ProcessResult run = Migrate({"--waar", "4", "--wanneer", "einde trimester", "--create",
                                     FolderText(kolvander), mardo.path().string()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(
      Query(MardoDbPath(mardo), R"(SELECT DISTINCT "WhereNo", "WhenNo", "Term" FROM "Customers")")
          .size(),
      1u);
  // 4 is the number as given, 10 the item found for the text, and 14 the term without --termijn.
  EXPECT_EQ(ShowRow(Query(MardoDbPath(mardo),
                          R"(SELECT DISTINCT "WhereNo", "WhenNo", "Term" FROM "Customers")")
                        .at(0)),
            "4 10 14");
}

TEST_F(MigrateCommand, AMissingLegacyFileEndsTheConversionInPlindasWords) {
  ScratchFolder kolvander("migrate_no_arti"), mardo("migrate_no_arti_mardo");
  ASSERT_NO_FATAL_FAILURE(WriteSample(kolvander, 20));
  fs::remove(kolvander.File("Arti.dta"));
  ASSERT_NO_FATAL_FAILURE(CreateMardoDb(mardo));
  const ProcessResult run = Migrate(With({FolderText(kolvander), mardo.path().string()}));
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.err.find(kolvander.File("Arti.dta") + "  Niet te vinden"), std::string::npos)
      << run.err;
  // An empty initializer makes five zeros: the conversion failed, so the import never filled a
  // table.
  EXPECT_EQ(Counts(MardoDbPath(mardo)), (std::array<std::int64_t, 5>{}));
}

// A Mardo.db that --create made for a run that fails goes again: the folder
// is as it was.
TEST_F(MigrateCommand, ACreatedMardoDbOfARunThatFailsIsRemoved) {
  ScratchFolder kolvander("migrate_create_fails"), mardo("migrate_create_fails_mardo");
  ASSERT_NO_FATAL_FAILURE(WriteSample(kolvander, 20));
  // Taking this file away makes the conversion fail although --create was asked; no database is
  // made here beforehand, so the folder starts empty.
  fs::remove(kolvander.File("Arti.dta"));
  const ProcessResult run =
      Migrate(With({"--create", FolderText(kolvander), mardo.path().string()}));
  EXPECT_EQ(run.exit_code, 3) << run.err;
  EXPECT_TRUE(fs::is_empty(mardo.path()));

  // A run that commits keeps the database it made.
  ASSERT_NO_FATAL_FAILURE(WriteSample(kolvander, 20));
  // The sample was written anew, which put Arti.dta back; the arguments are those of the failed
  // run.
  EXPECT_EQ(Migrate(With({"--create", FolderText(kolvander), mardo.path().string()})).exit_code, 0);
  EXPECT_TRUE(fs::exists(MardoDbPath(mardo)));
}

TEST_F(MigrateCommand, AnImportThatStopsKeepsItsRowsAndAMissingTransferFileLetsTheNextRun) {
  ScratchFolder kolvander("migrate_stops"), mardo("migrate_stops_mardo");
  // --transfer-only imports the transfer files as they lie, so they have to be there already;
  // WriteSample alone leaves only the legacy ones.
  ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(kolvander, 60, kSeed));
  // Settlements missing: their message, and the rounds are still imported.
  fs::remove(kolvander.File("WinAfrek.dta"));
  ProcessResult run =
      Migrate(With({"--transfer-only", "--create", FolderText(kolvander), mardo.path().string()}));
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_NE(run.err.find("WinAfrek.dta niet te vinden! Is de Map correct ingevuld?"),
            std::string::npos)
      << run.err;
  // Bills (3) stays empty for want of its file, while Rounds (4) is still filled: a missing file
  // costs only its own table.
  std::array<std::int64_t, 5> counts = Counts(MardoDbPath(mardo));
  EXPECT_GT(counts[0], 0);
  EXPECT_EQ(counts[3], 0);
  EXPECT_GT(counts[4], 0);

  // Customers cut inside a record: the read error, the whole records' rows
  // stay, and the automatic import ends there.
  ScratchFolder cut("migrate_cut"), cut_mardo("migrate_cut_mardo");
  ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(cut, 60, kSeed));
  // The 100 bytes must not be a whole number of records; otherwise the file would only be shorter
  // and nothing would go wrong.
  fs::resize_file(cut.File("WinKlant.dta"), fs::file_size(cut.File("WinKlant.dta")) - 100);
  run = Migrate(With({"--transfer-only", "--create", FolderText(cut), cut_mardo.path().string()}));
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_NE(run.err.find("the file ends in a partial record"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Klanten: stopped at record"), std::string::npos) << run.err;
  // Unlike a missing file, a read error ends the whole import: customers before the cut are kept,
  // and Parts (1) is left empty.
  counts = Counts(MardoDbPath(cut_mardo));
  EXPECT_GT(counts[0], 0);
  EXPECT_EQ(counts[1], 0);
}

TEST_F(MigrateCommand, FilledTablesAreLeftAloneUnlessAppendIsAsked) {
  ScratchFolder kolvander("migrate_twice"), mardo("migrate_twice_mardo"), none("migrate_none");
  ASSERT_NO_FATAL_FAILURE(WriteSample(kolvander, 30));
  // No Mardo.db and no --create: travin's start-up message.
  ProcessResult run = Migrate(With({FolderText(kolvander), none.path().string()}));
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_NE(run.err.find("De database Mardo is niet te vinden"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(none.File("Mardo.db")));

  ASSERT_EQ(Migrate(With({"--create", FolderText(kolvander), mardo.path().string()})).exit_code, 0);
  const std::array<std::int64_t, 5> once = Counts(MardoDbPath(mardo));
  const std::string before = Dump(MardoDbPath(mardo));
  run = Migrate(With({FolderText(kolvander), mardo.path().string()}));
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_NE(run.err.find("Customers: " + std::to_string(once[0]) + " rows"), std::string::npos)
      << run.err;
  EXPECT_EQ(Dump(MardoDbPath(mardo)), before);

  run = Migrate(With({"--append", FolderText(kolvander), mardo.path().string()}));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Rows are added without looking for equal ones: the same shop again turns 28 customers into 56,
  // and so for each table.
  std::array<std::int64_t, 5> twice = once;
  for (std::int64_t& count : twice) count *= 2;
  EXPECT_EQ(Counts(MardoDbPath(mardo)), twice);
}

// A line as a PDF's text shows it: blanks runs as one, none at the ends.
std::string Squeezed(const std::string& line) {
  // "\f  12   Klanten " becomes "12 Klanten": a blank is dropped when nothing or a blank stands
  // before it, and the loop at the end takes the one that can remain behind the text.
  std::string squeezed;
  for (char c : line) {
    if (c == '\f') continue;
    if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
    squeezed += c;
  }
  while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
  return squeezed;
}

// Empty lines go because the layout of a page adds and loses them; both texts pass the same
// conversion, so they are compared in one code page.
std::vector<std::string> NonEmptySqueezed(const std::string& utf8) {
  std::vector<std::string> lines;
  for (const std::string& line : LegacyLines(utf8))
    if (!Squeezed(line).empty()) lines.push_back(Squeezed(line));
  return lines;
}

// A report file names its migration in a header of four lines and an empty
// one; the report's lines follow, the window's own.
TEST_F(MigrateCommand, APdfReportIsTheReportTitledZichzelfUnderItsHeader) {
  ScratchFolder kolvander("migrate_pdf"), as_pdf("migrate_pdf_mardo"), as_text("migrate_txt_mardo");
  ASSERT_NO_FATAL_FAILURE(WriteSample(kolvander, 40));
  // Two databases, because a second run on a filled one would be refused; the legacy folder can be
  // shared.
  const std::string pdf = as_pdf.File("verslag.pdf"), text = as_text.File("verslag.txt");
  const ProcessResult run =
      Migrate(With({"--create", "--report", pdf, FolderText(kolvander), as_pdf.path().string()}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const ProcessResult same =
      Migrate(With({"--create", "--report", text, FolderText(kolvander), as_text.path().string()}));
  ASSERT_EQ(same.exit_code, 0) << same.err;

  const ProcessResult info = RunProgram("/usr/bin/pdfinfo", {pdf}, "");
  ASSERT_EQ(info.exit_code, 0) << info.err;
  EXPECT_TRUE(std::regex_search(info.out, std::regex("(^|\n)Title: +Zichzelf\n"))) << info.out;
  // -layout keeps the columns of a table row on one line, as in the text report; "-" sends the
  // text to standard output.
  const ProcessResult shown = RunProgram("/usr/bin/pdftotext", {"-layout", pdf, "-"}, "");
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const prep::testing::ByteVector written = prep::testing::ReadWholeFile(text);
  const std::string text_report(written.begin(), written.end());
  const std::string header = "Kolvander folder: " + FolderText(kolvander) +
                             "\nMardo.db: " + MardoDbPath(as_text).string() + "\nMigrated: ";
  EXPECT_EQ(text_report.rfind(header, 0), 0u) << text_report;
  // The time cannot be foreseen, so only its form is checked, with the empty line that closes the
  // header.
  EXPECT_TRUE(std::regex_search(
      text_report, std::regex("\nMigrated: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}\n"
                              "mardo-migrate \\(Kolvander-Mardo kit\\) [0-9.]+\n\n")))
      << text_report;
  const ProcessResult meta = RunProgram("/usr/bin/pdfinfo", {"-meta", pdf}, "");
  EXPECT_NE(meta.out.find("Mardo.db: " + MardoDbPath(as_pdf).string()), std::string::npos)
      << meta.out;

  std::vector<std::string> report = NonEmptySqueezed(text_report),
                           in_pdf = NonEmptySqueezed(shown.out);
  // Stops the test before the erasing below, which needs at least four lines, and before two
  // nearly empty reports could pass as equal.
  ASSERT_GT(report.size(), 20u);
  ASSERT_GT(in_pdf.size(), 4u);
  // The two headers name their own Mardo.db; the lines below are the same.
  report.erase(report.begin(), report.begin() + 4);
  // Four and not five: NonEmptySqueezed has already dropped the empty line behind the header.
  in_pdf.erase(in_pdf.begin(), in_pdf.begin() + 4);
  EXPECT_EQ(in_pdf, report);
  // 40 customers were asked for and 38 are imported; the number follows from the sample's count
  // and seed, so a change to the sample changes it.
  EXPECT_EQ(report.front(), "38 Klanten geimporteerd");  // the report's first line
}

TEST_F(MigrateCommand, NeedsNoQtWidgetsNorQtSql) {
  // readelf -d lists the libraries the program itself asks for, not those that these load in turn.
  // Finding libsqlite3 first shows that the list is there, so the absences below mean something.
  const ProcessResult needed = RunProgram("/usr/bin/readelf", {"-d", kMigrate}, "");
  ASSERT_EQ(needed.exit_code, 0) << needed.err;
  EXPECT_NE(needed.out.find("libsqlite3"), std::string::npos) << needed.out;
  EXPECT_EQ(needed.out.find("libQt6Sql"), std::string::npos) << needed.out;
  EXPECT_EQ(needed.out.find("libQt6Widgets"), std::string::npos) << needed.out;
  EXPECT_EQ(needed.out.find("libQt6PrintSupport"), std::string::npos) << needed.out;
  const ProcessResult help = Migrate({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
}

}  // namespace
}  // namespace kit::e2e
