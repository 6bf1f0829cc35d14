// The JSON summary a script reads after each shop: written at every exit
// status, valid against its documented schema (checked by a JSON Schema
// validator), and holding the figures the run's own summary and Mardo.db
// show.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "importer/core/record_kinds.h"
#include "tests/e2e/e2e_support.h"
#include "tools/migrate/finding_kinds.h"
#include "transfer/byte_codec.h"
#include "transfer/win_artik.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;
using migrate::kOtherFinding;
using prep::testing::ReadWholeFile;
using prep::testing::WriteWholeFile;

// The tests below lean on what this seed's sample holds: a skipped customer, a wrong bank number
// and at least two parts that are imported. Another seed may need those checks looked at again.
constexpr int kSeed = 20263;

// The problems the validator finds in file: empty when it meets the schema.
std::string SchemaProblems(const fs::path& file) {
  // The validator's exit status decides; what it printed only serves the message.
  const ProcessResult check =
      RunProgram("/usr/bin/python3", {CHECK_JSON_SCHEMA, SUMMARY_SCHEMA, file.string()}, "");
  // A failure starts with "exit ", so it can't be taken for an empty, good result even if the
  // validator printed nothing. Comparing the string with "" makes gtest show the problems
  // themselves.
  return check.exit_code == 0
             ? ""
             : "exit " + std::to_string(check.exit_code) + ": " + check.out + check.err;
}

// A file that doesn't parse fails the test but doesn't end it: the caller gets an empty object, in
// which a missing number reads as 0 and a missing text as "".
QJsonObject ReadJson(const fs::path& file) {
  const prep::testing::ByteVector bytes = ReadWholeFile(file.string());
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(
      QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  return document.object();
}

std::string Text(const QJsonValue& value) { return value.toString().toStdString(); }

// A prepared shop (legacy and transfer files) with an empty Mardo.db, and
// where its summary goes.
struct Shop {
  // The settings, the summary, then rest.
  std::vector<std::string> Args(std::vector<std::string> rest) const {
    std::vector<std::string> args = {"--waar", "Bank",      "--wanneer",
                                     "Maand",  "--summary", summary.string()};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
  }
  // The options are a copy, so the folders can be added at their end: the legacy folder first,
  // Mardo.db's second. Args then puts the settings and the summary before them.
  std::vector<std::string> WithFolders(std::vector<std::string> options) const {
    options.push_back(FolderText(kolvander));
    options.push_back(mardo.path().string());
    return Args(options);
  }

  ScratchFolder kolvander{"summary_kolvander"}, mardo{"summary_mardo"},
      elsewhere{"summary_elsewhere"};
  // Built from elsewhere, so it has to be declared after it: members are initialised in the order
  // of their declaration. The third folder keeps the summary out of both folders of the shop.
  fs::path summary = elsewhere.path() / "winkel.json";
};

class MigrateSummary : public ::testing::Test {
 protected:
  // gtest makes a new fixture for each test, so what one case breaks is whole again in the next. A
  // fatal failure here keeps the test's body from running.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(shop_.kolvander, 40, kSeed));
    ASSERT_NO_FATAL_FAILURE(CreateMardoDb(shop_.mardo));
  }

  WithoutDisplay without_display_;
  Shop shop_;
};

// The exit status doesn't settle stopped_in: CutTransferFile and MissingTransferFile both end with
// 4, but the first stops in "import" and the second goes to its end.
struct EndCase {
  const char* name;
  int exit_code;
  const char* stopped_in;  // nullptr: the run went to its end
  // Breaks the shop as the case needs and runs mardo-migrate.
  std::function<ProcessResult(Shop&)> run;
};

// gtest finds this by the type's namespace, so it must stay in that of EndCase; without it a
// failing case would be shown as raw bytes.
void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }

// WithParamInterface, not TestWithParam: MigrateSummary already derives from ::testing::Test, and
// a second such base would be ambiguous.
class SummaryAtEveryEnd : public MigrateSummary, public ::testing::WithParamInterface<EndCase> {};

ProcessResult Migrate(const std::vector<std::string>& args) {
  return RunProgram(kMigrate, args, "");
}

TEST_P(SummaryAtEveryEnd, MeetsTheSchemaAndTellsHowTheRunEnded) {
  const EndCase& end = GetParam();
  const ProcessResult run = end.run(shop_);
  ASSERT_EQ(run.exit_code, end.exit_code) << run.err;
  ASSERT_TRUE(fs::exists(shop_.summary)) << run.err;
  EXPECT_EQ(SchemaProblems(shop_.summary), "");
  const QJsonObject summary = ReadJson(shop_.summary);
  EXPECT_EQ(summary["schema"].toInt(), 1);
  EXPECT_EQ(summary["exit_code"].toInt(), end.exit_code);
  // A key that is absent reads as undefined, for which isNull() is false: a run that went to its
  // end must write stopped_in as an explicit null.
  if (end.stopped_in)
    EXPECT_EQ(Text(summary["stopped_in"]), end.stopped_in);
  else
    EXPECT_TRUE(summary["stopped_in"].isNull());
  // What the run told on standard error, in its words.
  const QJsonArray messages = summary["messages"].toArray();
  // Messages are there exactly when the status is not 0. The loop checks one direction: each
  // message stands in standard error, which may hold more than the messages.
  EXPECT_EQ(messages.isEmpty(), end.exit_code == 0) << run.err;
  for (const QJsonValue message : messages)
    EXPECT_NE(run.err.find(Text(message)), std::string::npos) << Text(message);
}

// Takes the last 100 bytes off the customers' transfer file, which must be at least that long, as
// the subtraction is unsigned. --transfer-only makes the run import the file as it lies; a
// conversion would write it anew first.
ProcessResult Cut(Shop& shop) {
  const std::string file = shop.kolvander.File("WinKlant.dta");
  fs::resize_file(file, fs::file_size(file) - 100);
  return Migrate(shop.WithFolders({"--transfer-only"}));
}

// The cases cover the statuses 0 to 6. Their names become part of the test names, so they must be
// unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ends, SummaryAtEveryEnd,
    ::testing::Values(
        EndCase{"Done", 0, nullptr, [](Shop& shop) { return Migrate(shop.WithFolders({})); }},
        EndCase{"UnknownOption", 1, "command_line",
                [](Shop& shop) {
                  return Migrate(shop.Args({"--waarr", "x", "y"}));
                }},
        EndCase{"ReportOverMardoDb", 1, "output",
                [](Shop& shop) {
                  return Migrate(shop.WithFolders({"--report", MardoDbPath(shop.mardo).string()}));
                }},
        EndCase{"NoSetting", 2, "settings",
                [](Shop& shop) {
                  // Written out by hand, because Args would add the --waar that has to be lacking
                  // here.
                  return Migrate({"--wanneer", "1", "--summary", shop.summary.string(),
                                  FolderText(shop.kolvander), shop.mardo.path().string()});
                }},
        EndCase{"MissingLegacyFile", 3, "conversion",
                [](Shop& shop) {
                  // The transfer files are still there, but without --transfer-only the run
                  // converts first and needs this legacy file.
                  fs::remove(shop.kolvander.File("Arti.dta"));
                  return Migrate(shop.WithFolders({}));
                }},
        EndCase{"CutTransferFile", 4, "import", Cut},
        EndCase{"MissingTransferFile", 4, nullptr,
                [](Shop& shop) {
                  fs::remove(shop.kolvander.File("WinAfrek.dta"));
                  return Migrate(shop.WithFolders({"--transfer-only"}));
                }},
        EndCase{"NoMardoDb", 5, "database",
                [](Shop& shop) {
                  // Without --create a missing Mardo.db is not made but refused.
                  fs::remove(MardoDbPath(shop.mardo));
                  return Migrate(shop.WithFolders({}));
                }},
        EndCase{"StandardOutputClosed", 6, "output",
                [](Shop& shop) {
                  // The shell takes kMigrate as $0 and the other arguments as "$@", so paths need
                  // no quoting. It closes standard output and then exec puts mardo-migrate in its
                  // place, whose exit status is the one returned.
                  std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" >&-", kMigrate};
                  for (const std::string& arg : shop.WithFolders({})) args.push_back(arg);
                  return RunProgram("/bin/sh", args, "");
                }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A run to its end: the figures agree with Mardo.db and with each other,
// and every finding of the sample has a kind of its own.
TEST_F(MigrateSummary, HoldsTheFiguresOfTheRun) {
  const ProcessResult run = Migrate(shop_.WithFolders({}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const QJsonObject summary = ReadJson(shop_.summary);
  EXPECT_EQ(Text(summary["mardo_db"]), MardoDbPath(shop_.mardo).string());
  EXPECT_EQ(Text(summary["kolvander_folder"]), FolderText(shop_.kolvander));
  EXPECT_TRUE(fs::exists(Text(summary["backup"]))) << Text(summary["backup"]);
  EXPECT_FALSE(summary["dry_run"].toBool());
  const QJsonArray passes = summary["conversion"].toArray();
  EXPECT_EQ(passes.size(), 5);
  // The line's end belongs to the search, so a text that breaks off before the end of its line in
  // standard error is not accepted.
  for (const QJsonValue pass : passes)
    EXPECT_NE(run.err.find(Text(pass["where_the_records_went"]) + "\n"), std::string::npos)
        << Text(pass["transfer_file"]);
  EXPECT_NE(run.err.find("WinAfrek.dta: "), std::string::npos) << run.err;

  const QJsonArray kinds = summary["kinds"].toArray();
  // Fatal, because the loop pairs the two lists by index: the summary must hold the kinds in the
  // order of kRecordKinds.
  ASSERT_EQ(kinds.size(), qsizetype(kRecordKinds.size()));
  for (std::size_t i = 0; i < kRecordKinds.size(); ++i) {
    const QJsonObject kind = kinds[qsizetype(i)].toObject();
    const RecordKindInfo& info = kRecordKinds[i];
    SCOPED_TRACE(std::string(info.report_title));
    EXPECT_EQ(Text(kind["kind"]), info.report_title);
    // The count of the whole table may stand for the rows imported because Mardo.db was empty
    // before the run.
    EXPECT_EQ(kind["rows_imported"].toInteger(),
              RowCount(MardoDbPath(shop_.mardo), std::string(info.table_name).c_str()));
    // Where records_skipped is null there is no sum to check. Elsewhere 38 rows imported and 2
    // records skipped, say, must make 40 read.
    if (!kind["records_skipped"].isNull()) {
      EXPECT_EQ(kind["records_read"].toInteger(),
                kind["rows_imported"].toInteger() + kind["records_skipped"].toInteger());
    }
    EXPECT_NE(run.err.find(Text(kind["where_the_records_went"]) + "\n"), std::string::npos);
    std::int64_t by_kind = 0;
    const QJsonObject findings = kind["findings_by_kind"].toObject();
    for (auto it = findings.begin(); it != findings.end(); ++it) by_kind += it.value().toInteger();
    EXPECT_EQ(by_kind, kind["findings"].toInteger());
    // A finding under kOtherFinding would be one that has no kind of its own. The size is passed
    // along, so the name needs no terminating zero.
    EXPECT_FALSE(findings.contains(QString::fromUtf8(kOtherFinding.data(), kOtherFinding.size())));
  }
  // The sample's customers are skipped (blank) and found (bank numbers).
  EXPECT_GT(kinds[0].toObject()["records_skipped"].toInteger(), 0);
  // With no findings at all the sums above would agree as 0 and 0; this shows that there was
  // something to count.
  EXPECT_GT(kinds[0].toObject()["findings_by_kind"].toObject()["bank_number_wrong"].toInteger(), 0);
}

// A price that is no number (a damaged WinArtik.dta) is a kind of finding
// of its own, and Mardo.db holds the value stored in its place, not NULL.
TEST_F(MigrateSummary, CountsPricesThatAreNoNumber) {
  // Read before the file is damaged: parts expected to be imported, so that their rows can be
  // looked up afterwards.
  const std::vector<std::int64_t> named = ExpectedFromTransferFiles(shop_.kolvander).part_ids;
  ASSERT_GE(named.size(), 2u);
  const std::string file = shop_.kolvander.File("WinArtik.dta");
  prep::testing::ByteVector bytes = ReadWholeFile(file);
  const MutableBytes articles(bytes);
  auto at = [](std::int64_t id_no, std::size_t offset) {
    // Records lie at their IdNo, counted from 0: the one with IdNo 3 starts at 3 * kRecordSize,
    // and offset is the field's place within it.
    return static_cast<std::size_t>(id_no) * winartik::kRecordSize + offset;
  };
  // Two parts, a different field in each, so both kinds of finding must come to exactly 1. The
  // writes go through articles into bytes, which is then written back.
  PutDouble(articles, at(named[0], winartik::kPrice), std::numeric_limits<double>::quiet_NaN());
  PutDouble(articles, at(named[1], winartik::kNewPrice), std::numeric_limits<double>::infinity());
  WriteWholeFile(file, bytes);

  const ProcessResult run = Migrate(shop_.WithFolders({"--transfer-only"}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(SchemaProblems(shop_.summary), "");
  const QJsonObject parts = ReadJson(shop_.summary)["kinds"].toArray()[1].toObject();
  // Parts are taken by their place in the list; this stops the test if the order changes.
  ASSERT_EQ(Text(parts["table"]), "Parts");
  const QJsonObject findings = parts["findings_by_kind"].toObject();
  EXPECT_EQ(findings["price_not_a_number"].toInteger(), 1);
  EXPECT_EQ(findings["new_price_not_a_number"].toInteger(), 1);
  EXPECT_FALSE(findings.contains(QString::fromUtf8(kOtherFinding.data(), kOtherFinding.size())));

  auto stored = [&](std::int64_t id_no) {
    const std::vector<Row> rows =
        Query(MardoDbPath(shop_.mardo),
              R"(SELECT "Price", "NewPrice" FROM "Parts" WHERE "IdNo" = )" + std::to_string(id_no));
    return rows.size() == 1 ? ShowRow(rows[0]) : std::to_string(rows.size()) + " rows";
  };
  // Price comes first and is stored as 0; the space after it keeps a value such as 0.5 from
  // matching. NewPrice comes last and is stored as NULL.
  EXPECT_EQ(stored(named[0]).substr(0, 3), "R0 ");
  EXPECT_TRUE(stored(named[1]).ends_with(" NULL")) << stored(named[1]);
}

// A dry run's summary is the real run's but for the dry-run mark, the
// backup and the times.
TEST_F(MigrateSummary, OfADryRunIsThatOfTheRealRun) {
  // Works on a copy. Besides the keys at the top it takes the seconds out of each conversion pass
  // and each kind; toObject() gives a copy too, so both lists are built anew and put back.
  auto without_what_moves = [](QJsonObject summary) {
    for (const char* key : {"dry_run", "backup", "started", "ended", "wall_seconds"})
      summary.remove(QString::fromLatin1(key));
    QJsonArray passes, kinds;
    for (QJsonArray* list : {&passes, &kinds}) {
      const char* key = list == &passes ? "conversion" : "kinds";
      for (const QJsonValue value : summary[QString::fromLatin1(key)].toArray()) {
        QJsonObject object = value.toObject();
        object.remove(QStringLiteral("seconds"));
        list->append(object);
      }
      summary[QString::fromLatin1(key)] = *list;
    }
    return summary;
  };
  // The dry run goes first, while Mardo.db is empty: after a real run its rows would be there
  // already. Its summary is read before the second run, which writes to the same path.
  ASSERT_EQ(Migrate(shop_.WithFolders({"--dry-run"})).exit_code, 0);
  const QJsonObject dry = ReadJson(shop_.summary);
  EXPECT_TRUE(dry["dry_run"].toBool());
  EXPECT_TRUE(dry["backup"].isNull());
  ASSERT_EQ(Migrate(shop_.WithFolders({})).exit_code, 0);
  EXPECT_EQ(without_what_moves(dry), without_what_moves(ReadJson(shop_.summary)));
}

}  // namespace
}  // namespace kit::e2e
