// What the JSON summary and the summary's counts are made of: texts written
// as JSON whatever their bytes, report lines counted by their kind of
// finding, and a message's line breaks.
#include "tools/migrate/run_record.h"

#include <gtest/gtest.h>

#include <string>

#include "importer/core/line_breaks.h"
#include "importer/core/travin_texts.h"
#include "tools/migrate/finding_kinds.h"
#include "tools/migrate/summary.h"

namespace kit::migrate {
namespace {

// The JSON of a record whose Kolvander folder is folder: that member's line.
std::string FolderMember(const std::string& folder) {
  RunRecord record;
  record.kolvander_folder = folder;
  const std::string json = SummaryJson(record);
  const std::size_t at = json.find("\"kolvander_folder\"");
  return json.substr(at, json.find('\n', at) - at);
}

TEST(SummaryJson, WritesEveryTextAsJsonWhateverItsBytes) {
  const struct {
    std::string folder, written;
  } cases[] = {
      {"C:\\Winkel \"Zoë\"", R"("C:\\Winkel \"Zoë\"")"},
      {"tab\there\nline", R"("tab\u0009here\nline")"},
      {"Łódź Ωmega 𝄞", R"("Łódź Ωmega 𝄞")"},
      // Latin-1 bytes of a Linux name, a stray continuation byte, an
      // overlong "/", a cut sequence: each byte that is no UTF-8 a U+FFFD.
      {"Caf\xe9", R"("Caf\ufffd")"},
      {"a\x80z", R"("a\ufffdz")"},
      {"\xc0\xaf", R"("\ufffd\ufffd")"},
      {"\xe2\x82", R"("\ufffd\ufffd")"},
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FolderMember(c.folder), "\"kolvander_folder\": " + c.written + ",") << c.written;
}

TEST(SummaryJson, TellsTheExitCodeAndWhatIsNotKnown) {
  RunRecord record;
  record.exit_code = 5;
  record.stopped_in = "backup";
  const std::string json = SummaryJson(record);
  EXPECT_NE(json.find("\"schema\": 1,"), std::string::npos);
  EXPECT_NE(json.find("\"exit_code\": 5,"), std::string::npos);
  EXPECT_NE(json.find("\"exit_meaning\": \"Mardo.db could not be used or backed up"),
            std::string::npos);
  EXPECT_NE(json.find("\"stopped_in\": \"backup\","), std::string::npos);
  EXPECT_NE(json.find("\"mardo_db\": null,"), std::string::npos);
  EXPECT_NE(json.find("\"kinds\": []\n}\n"), std::string::npos) << json;
}

TEST(LocalTimeStamp, IsRfc3339WithItsOffset) {
  const std::string stamp = LocalTimeStamp();
  ASSERT_EQ(stamp.size(), 25u) << stamp;
  EXPECT_EQ(stamp[10], 'T');
  EXPECT_TRUE(stamp[19] == '+' || stamp[19] == '-') << stamp;
  EXPECT_EQ(stamp[22], ':') << stamp;
}

TEST(DisplayLineBreaks, MakesEachBreakOneLineFeed) {
  EXPECT_EQ(DisplayLineBreaks("a\r\nb\n\rc\rd\ne"), "a\nb\nc\nd\ne");
  // As the window always read them: a CR LF, then the LF CR it leaves.
  EXPECT_EQ(DisplayLineBreaks("a\r\n\rb"), "a\nb");
  EXPECT_EQ(DisplayLineBreaks("a\n\nb"), "a\n\nb");
}

// The records an import read are those its conversion wrote, or the run
// says which transfer file another program changed.
TEST(RecordsChangedAfterTheConversion, NamesTheFirstTransferFileThatDiffers) {
  std::vector<prep::PassFigures> passes(2);
  passes[0].transfer_file = "WinKlant.dta";
  passes[0].records_written = 100001;
  passes[1].transfer_file = "WinArtik.dta";
  passes[1].records_written = 37;
  std::vector<KindSummary> kinds(2);
  kinds[0].kind = RecordKind::kCustomers;
  kinds[1].kind = RecordKind::kParts;
  for (KindSummary& kind : kinds) kind.ran = true;
  kinds[0].record_count = 100001;
  kinds[1].record_count = 37;
  EXPECT_EQ(RecordsChangedAfterTheConversion(passes, kinds), "");
  kinds[0].record_count = 28891;
  EXPECT_EQ(RecordsChangedAfterTheConversion(passes, kinds),
            "mardo-migrate: WinKlant.dta held 28891 records when it was imported, but the "
            "conversion wrote 100001: another program changed the transfer files during the run.");
  kinds[0].record_count = -1;  // gone
  EXPECT_NE(RecordsChangedAfterTheConversion(passes, kinds).find("held 0 records"),
            std::string::npos);
  kinds[0].ran = false;  // the import stopped before it
  EXPECT_EQ(RecordsChangedAfterTheConversion(passes, kinds), "");
}

}  // namespace
}  // namespace kit::migrate
