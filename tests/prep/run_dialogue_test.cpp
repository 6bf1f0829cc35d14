// The run's dialogue and progress counter as the console sees them, with a
// console that records every operation.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "prep/preparation_run.h"
#include "tests/prep/legacy_bytes.h"
#include "transfer/win_klant.h"

namespace kit::prep::testing {
namespace {

namespace fs = std::filesystem;

class RecordingConsole : public Console {
 public:
  std::vector<std::optional<std::string>> answers;  // one per ReadLine, then end of input
  std::string transcript;
  std::map<std::string, std::vector<std::string>> counters;  // per progress text
  std::function<void(std::string_view)> on_write;
  // The default of -1 never matches, because reads_ starts at 0 and only grows.
  int break_at_read = -1;  // the ReadLine (counting from 0) at which the break key is hit

  void ClearScreen() override { transcript += "<clear>"; }
  void Write(std::string_view text) override {
    transcript += text;
    last_text_ = text;
    if (on_write) on_write(text);
  }
  void WriteLineEnd() override { transcript += "\n"; }
  std::optional<std::string> ReadLine() override {
    transcript += "<read>";
    if (reads_ == break_at_read) throw BreakKeyPressed{};
    const std::size_t i = static_cast<std::size_t>(reads_++);
    return i < answers.size() ? answers[i] : std::nullopt;
  }
  void Pause(int milliseconds) override {
    transcript += "<pause " + std::to_string(milliseconds) + ">";
  }
  void MarkCounterPosition() override {
    transcript += "<mark>";
    counter_owner_ = last_text_;
    counters[counter_owner_];
  }
  void ShowCounter(std::int64_t position, std::int64_t last) override {
    counters[counter_owner_].push_back(CounterText(position, last));
  }
  void ReportRunTimeError(std::string_view report) override {
    transcript += "<error " + std::string(report) + ">";
  }
  void WaitBeforeClosing() override { transcript += "<wait>"; }

 private:
  int reads_ = 0;
  std::string last_text_, counter_owner_;
};

// ReadLine records no line end of its own, so the one after "<read>" is written by the run.
const char* const kDialogue =
    "<clear>Enkel voor gebuik met Kolvander v2.4x!\n"
    "Gegevens uit Kolvander behandelen zodat ze\n"
    "kunnen geimporteerd worden in Mardo voor Windows\n"
    "\n"
    "Druk op CRTL+Break om te onderbreken of\n"
    "geef het path op waar Kolvander zich bevindt (bijv. C:\\ZARP\\) \n"
    "<read>\n";

class RunDialogueTest : public ::testing::Test {
 protected:
  // The counts are whole records filled with zero bytes; a count of 0 makes an empty file.
  void WriteLegacyFiles(int customers, int articles, int settlements, int rounds) {
    WriteWholeFile(folder_.File("Klan.dta"), ByteVector(klan::kRecordSize * customers, 0));
    WriteWholeFile(folder_.File("Arti.dta"), ByteVector(arti::kRecordSize * articles, 0));
    WriteWholeFile(folder_.File("Afre99.dta"), ByteVector(afre::kRecordSize * settlements, 0));
    WriteWholeFile(folder_.File("Rond.dta"), ByteVector(rond::kRecordSize * rounds, 0));
  }

  ScratchFolder folder_{"dialogue"};
  RecordingConsole console_;
};

TEST_F(RunDialogueTest, RunsTheFivePassesInOrderWithTheirTextsAndCounters) {
  WriteLegacyFiles(251, 1, 3, 2);
  console_.answers = {folder_.PathText()};
  EXPECT_EQ(RunPreparation(console_), 0);
  EXPECT_EQ(console_.transcript,
            std::string(kDialogue) +
                "Klanten omvormen naar WinKlant.pas\nKlan.dta > Winklant.dta\n"
                "Klanten worden aangepast:<mark><pause 500>\n\n"
                "Abonnement uit Klanten omvormen naar WinAbon\nKlan.dta > WinAbon.dta\n"
                "Abonementen worden aangepast:<mark><pause 500>\n\n"
                "Artikels omvormen naar WinArtik\nArti.dta > WinArtik.dta\n"
                "Artikels worden aangepast:<mark>\n\n"
                "Afrekeningen omvormen naam WinAfrek\nAfre99.dta > WinAfrek.dta\n"
                "Afrekeningen worden aangepast:<mark>\n\n"
                "Ronden omvormen naam WinRonde\nRond.dta > WinRonde.dta\n"
                "Ronden worden aangepast:<mark>\n\n"
                "Einde.  Sluit het venster<wait>");

  // One counter per record, drawn before its read: 0 to 250 over 250.
  for (const char* pass : {"Klanten worden aangepast:", "Abonementen worden aangepast:"}) {
    const std::vector<std::string>& shown = console_.counters[pass];
    ASSERT_EQ(shown.size(), 251u) << pass;
    EXPECT_EQ(shown.front(), "     0/250");
    EXPECT_EQ(shown[1], "     1/250");
    EXPECT_EQ(shown.back(), "   250/250");
  }
  EXPECT_EQ(console_.counters["Artikels worden aangepast:"], std::vector<std::string>{"     0/0"});
  // Record 0 of Afre99.dta and Rond.dta is read before the loop.
  EXPECT_EQ(console_.counters["Afrekeningen worden aangepast:"],
            (std::vector<std::string>{"     1/2", "     2/2"}));
  EXPECT_EQ(console_.counters["Ronden worden aangepast:"], std::vector<std::string>{"     1/1"});
}

TEST_F(RunDialogueTest, AKlanDtaGoneAtPass2LeavesAnEmptyWinAbonAndEndsNotFound) {
  WriteLegacyFiles(2, 1, 1, 1);
  const std::string typed = folder_.PathText();
  // The first answer is the path, the empty one is the Enter that the not-found ending waits for.
  console_.answers = {typed, ""};
  // The hook runs inside Write, so the file disappears after pass 1 has used it and before pass 2
  // looks for it.
  console_.on_write = [&](std::string_view text) {
    if (text == "Abonnement uit Klanten omvormen naar WinAbon")
      fs::remove(folder_.File("Klan.dta"));
  };
  EXPECT_EQ(RunPreparation(console_), kExitNotFound);
  const std::string tail = "Klan.dta > WinAbon.dta\n" + folder_.File("Klan.dta") +
                           "  Niet te vinden\r\nDruk op Enter\n<read>";
  ASSERT_GE(console_.transcript.size(), tail.size());
  EXPECT_EQ(console_.transcript.substr(console_.transcript.size() - tail.size()), tail);
  EXPECT_EQ(fs::file_size(folder_.File("WinKlant.dta")), 2 * winklant::kRecordSize);
  // The output is created even though its input is missing, hence an empty file and not an absent
  // one.
  EXPECT_EQ(fs::file_size(folder_.File("WinAbon.dta")), 0u);
  EXPECT_FALSE(fs::exists(folder_.File("WinArtik.dta")));
}

TEST_F(RunDialogueTest, TheBreakKeyAtThePromptEndsTheRunWith255) {
  WriteLegacyFiles(1, 1, 1, 1);
  console_.break_at_read = 0;
  EXPECT_EQ(RunPreparation(console_), 255);
  EXPECT_FALSE(fs::exists(folder_.File("WinKlant.dta")));
}

TEST_F(RunDialogueTest, TheBreakKeyAtDrukOpEnterStillEndsWith255) {
  // No legacy files are written, so pass 1 ends as not found and its wait for Enter is read 1,
  // after the path at read 0. The break then overrides kExitNotFound.
  console_.answers = {folder_.PathText()};
  console_.break_at_read = 1;
  EXPECT_EQ(RunPreparation(console_), 255);
}

TEST_F(RunDialogueTest, ARunTimeErrorIsReportedOnceAndBecomesTheExitCode) {
  WriteLegacyFiles(1, 1, 1, 1);
  WriteWholeFile(folder_.File("Arti.dta"), ByteVector(arti::kRecordSize + 1, 0));
  console_.answers = {folder_.PathText()};
  EXPECT_EQ(RunPreparation(console_), 100);
  // The file's name as this system writes it: a backslash before the name
  // on Windows, "/" elsewhere.
  const std::string tail =
      "Artikels worden aangepast:<mark><error Runtime error 100: short read in " +
      folder_.File("Arti.dta") + ": the file ends in a partial record><wait>";
  ASSERT_GE(console_.transcript.size(), tail.size());
  EXPECT_EQ(console_.transcript.substr(console_.transcript.size() - tail.size()), tail);
}

}  // namespace
}  // namespace kit::prep::testing
