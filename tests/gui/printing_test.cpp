// Printing the report and the help text: one job titled "Zichzelf" on the
// printer the dialog gives, nothing when it is cancelled.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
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
