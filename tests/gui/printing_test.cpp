// Printing the report and the help text: one job titled "Zichzelf" on the
// printer the dialog gives, nothing when it is cancelled.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <regex>

#include "for_omv.h"
#include "gui_test_support.h"

namespace kit {
namespace {

using testing::FakeDialogs;
using testing::TempMardo;

// The document title of a PDF as Qt writes it: a string in parentheses,
// UTF-16BE after a byte-order mark; the characters here are all ASCII.
std::string PdfTitle(const std::string& pdf) {
  std::smatch m;
  if (!std::regex_search(pdf, m, std::regex(R"(/Title\s*\(([^)]*)\))"))) return "(no title)";
  std::string raw = m[1];
  if (raw.rfind("\xFE\xFF", 0) != 0) return raw;
  std::string title;
  for (std::size_t i = 3; i < raw.size(); i += 2) title.push_back(raw[i]);
  return title;
}

int PdfPages(const std::string& pdf) {
  const std::regex page(R"(/Type\s*/Page[^s])");
  return static_cast<int>(
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

class PrintingTest : public ::testing::Test {
 protected:
  TempMardo folder;
  std::unique_ptr<MardoDatabase> db = folder.Open();
  FakeDialogs dialogs;
  ImportWindow window{*db, dialogs};
  std::filesystem::path pdf = folder.path() / "printed.pdf";
};

TEST_F(PrintingTest, TheHelpTextPrintsAsOneJobTitledZichzelf) {
  dialogs.print_file = QString::fromStdString(pdf.string());
  ControlOf<QPushButton>(window, "ButPriH")->click();
  EXPECT_EQ(dialogs.print_dialogs, 1);
  const std::string printed = testing::ReadFile(pdf);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(PdfTitle(printed), "Zichzelf");
  EXPECT_GE(PdfPages(printed), 1);
  // The window's text is left as it was.
  EXPECT_EQ(ControlOf<QPlainTextEdit>(window, "RicHel")->document()->blockCount(), 89);
}

TEST_F(PrintingTest, ALongReportRunsOverAsManyPagesAsItNeeds) {
  for (int i = 0; i < 600; ++i) window.report().AddLine("regel " + std::to_string(i));
  dialogs.print_file = QString::fromStdString(pdf.string());
  ControlOf<QPushButton>(window, "ButPri")->click();
  const std::string printed = testing::ReadFile(pdf);
  EXPECT_EQ(PdfTitle(printed), "Zichzelf");
  EXPECT_GT(PdfPages(printed), 3);
  // Flushed before printing.
  EXPECT_EQ(ControlOf<QPlainTextEdit>(window, "RicAut")->document()->blockCount(), 600);
}

// The printed text of a PDF, a line for each line on paper (pdftotext,
// which ends each page in a form feed).
std::vector<std::string> PdfLines(const std::filesystem::path& pdf) {
  QProcess pdftotext;
  pdftotext.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
  if (!pdftotext.waitForFinished()) return {"(pdftotext did not run)"};
  std::vector<std::string> lines;
  for (const QString& line : QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\n')) {
    const QString shown = QString(line).remove('\f').trimmed();
    if (!shown.isEmpty()) lines.push_back(shown.toStdString());
  }
  return lines;
}

std::string WithoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// A report line wider than the page, near the end of the first page, is
// wrapped onto the lines below it, with a word wider than the page cut into
// pieces: every character is on paper. (The Win32 window prints the same
// report in travin_driven_test.cpp.)
TEST_F(PrintingTest, AReportLineWiderThanThePageIsPrintedWhole) {
  std::string long_line = "Lange regel:";
  for (int i = 1; i <= 60; ++i) long_line += " woord" + std::to_string(i);
  long_line += " ";
  for (int i = 0; i < 25; ++i) long_line += "0123456789";
  std::vector<std::string> report = {"Voor de lange regel"};
  for (int i = 1; i <= 84; ++i) report.push_back("regel " + std::to_string(i));
  report.push_back(long_line);
  report.push_back("Na de lange regel");
  for (const std::string& line : report) window.report().AddLine(line);
  dialogs.print_file = QString::fromStdString(pdf.string());
  ControlOf<QPushButton>(window, "ButPri")->click();

  const std::vector<std::string> printed = PdfLines(pdf);
  ASSERT_GT(printed.size(), report.size() + 1) << "the long line takes more than one line on paper";
  EXPECT_EQ(printed.front(), report.front());
  EXPECT_EQ(printed.back(), report.back());
  std::string expected, on_paper;
  for (const std::string& line : report) expected += WithoutSpaces(line);
  for (const std::string& line : printed) on_paper += WithoutSpaces(line);
  EXPECT_EQ(on_paper, expected);
}

TEST_F(PrintingTest, CancellingThePrintDialogPrintsNothing) {
  window.report().AddLine("regel");
  ControlOf<QPushButton>(window, "ButPri")->click();
  EXPECT_EQ(dialogs.print_dialogs, 1);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_TRUE(dialogs.messages.empty());
}

// A printer that cannot take the job (here a file in a folder that is not
// there) is told in a box; a printout that succeeds tells nothing.
TEST_F(PrintingTest, APrinterThatFailsIsToldInABox) {
  dialogs.print_file =
      QString::fromStdString((folder.path() / "no folder" / "printed.pdf").string());
  ControlOf<QPushButton>(window, "ButPri")->click();
  EXPECT_EQ(
      dialogs.messages,
      std::vector<QString>{"Het afdrukken is mislukt.\r\nKijk de printer na en probeer opnieuw."});

  dialogs.messages.clear();
  dialogs.print_file = QString::fromStdString(pdf.string());
  ControlOf<QPushButton>(window, "ButPriH")->click();
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace kit
