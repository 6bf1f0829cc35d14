// Printing the report and the help text: one job titled "Zichzelf" on the
// printer the dialog gives, nothing when it is cancelled.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <algorithm>
#include <regex>
#include <sstream>

#include "importer/app/window_layout.h"
#include "importer/gui/for_omv.h"
#include "importer/print/page_layout.h"
#include "importer/print/window_fonts.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/printout_lines.h"

namespace kit {
namespace {

using testing::FakeDialogs;
using testing::PaperLine;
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
  for (int i = 0; i < 600; ++i) window.report().AddLine(Cp850Text("regel " + std::to_string(i)));
  dialogs.print_file = QString::fromStdString(pdf.string());
  ControlOf<QPushButton>(window, "ButPri")->click();
  const std::string printed = testing::ReadFile(pdf);
  EXPECT_EQ(PdfTitle(printed), "Zichzelf");
  EXPECT_GT(PdfPages(printed), 3);
  // Flushed before printing.
  EXPECT_EQ(ControlOf<QPlainTextEdit>(window, "RicAut")->document()->blockCount(), 600);
}

// The lines of a printout as Ghostscript reads them (printed_lines.sh).
std::vector<PaperLine> LinesReadBack(const std::filesystem::path& printout) {
  QProcess reader;
  reader.start("sh", {KIT_PRINTED_LINES, QString::fromStdString(printout.string())});
  if (!reader.waitForFinished() || reader.exitCode() != 0) return {{0, 0, 0, "(no lines read)"}};
  std::vector<PaperLine> lines;
  std::istringstream read(reader.readAllStandardOutput().toStdString());
  for (PaperLine line; read >> line.page >> line.left >> line.baseline >> line.text;)
    lines.push_back(line);
  return lines;
}

// The lines of a text where the print rule puts them on the printer's
// pages in the report font.
std::vector<PaperLine> LinesOfTheRule(const std::string& text, QPrinter& printer) {
  const layout::Font& report_font = layout::TheWindow().report_font;
  const QFont font = ReportFont(report_font.family, report_font.point_size);
  const PrinterPage paper = PrinterPageOf(printer);
  const PageFrame frame = PageFrameOf(paper, font.pointSize());
  return testing::LinesOnPaper(PrintedLinesOn(printer, text, font, frame.width), frame, paper);
}

// A report line wider than the page, near the end of the first page, is
// wrapped onto the lines below it, with a word wider than the page cut into
// pieces: every character is on paper, the pages break where the print
// rule breaks them, within the long line, and each line is where the rule
// puts it on the paper. (The Win32 window prints the same report in
// travin_driven_test.cpp.)
TEST_F(PrintingTest, AReportLineWiderThanThePageIsPrintedWholeOnTheRulesPages) {
  const std::vector<std::string> report = testing::LongLineReport();
  std::string text;
  for (const std::string& line : report) {
    window.report().AddLine(Cp850Text(line));
    text += (text.empty() ? "" : "\n") + line;
  }
  dialogs.print_file = QString::fromStdString(pdf.string());
  ControlOf<QPushButton>(window, "ButPri")->click();

  QPrinter printer(QPrinter::HighResolution);
  ASSERT_TRUE(dialogs.ChoosePrinter(&window, printer));
  const std::vector<PaperLine> expected = LinesOfTheRule(text, printer);
  const auto second_page = std::find_if(expected.begin(), expected.end(),
                                        [](const PaperLine& line) { return line.page == 2; });
  ASSERT_NE(second_page, expected.end());
  EXPECT_EQ(expected.back().page, 2);
  EXPECT_TRUE(second_page->text.starts_with(testing::kLongLineReportSecondPage))
      << "the page breaks within the long line, where it breaks in the other window";

  const std::vector<PaperLine> on_paper = LinesReadBack(pdf);
  ASSERT_EQ(on_paper.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(on_paper[i].page, expected[i].page) << expected[i].text;
    EXPECT_EQ(on_paper[i].text, expected[i].text);
    EXPECT_NEAR(on_paper[i].left, expected[i].left, 1) << expected[i].text;
    EXPECT_NEAR(on_paper[i].baseline, expected[i].baseline, 1) << expected[i].text;
  }
  std::string characters = text, printed;
  std::erase(characters, ' ');
  std::erase(characters, '\n');
  for (const PaperLine& line : on_paper) printed += line.text;
  EXPECT_EQ(printed, characters);
}

TEST_F(PrintingTest, CancellingThePrintDialogPrintsNothing) {
  window.report().AddLine(Cp850Text("regel"));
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
