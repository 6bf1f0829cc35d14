// The report's text area and the progress bar, as the imports drive them.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextBlock>

#include "importer/app/progress_state.h"
#include "importer/app/report_buffer.h"
#include "importer/gui/progress_bar.h"
#include "importer/gui/report_area.h"

namespace kit {
namespace {

TEST(ReportArea, TwoHundredThousandLinesAllArriveInOrder) {
  QPlainTextEdit area;
  ReportArea shown(area);
  ReportBuffer report(shown);
  constexpr int kLines = 200000;
  for (int i = 0; i < kLines; ++i) report.AddLine(Cp850Text("line " + std::to_string(i)));
  // Brings over the lines that do not fill a chunk.
  report.Flush();
  const QTextDocument& document = *area.document();
  // A new document already has one empty block. The first line must use it, or there would be one
  // block too many.
  ASSERT_EQ(document.blockCount(), kLines);
  int i = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++i)
    ASSERT_EQ(block.text(), QStringLiteral("line %1").arg(i));
}

TEST(ReportArea, EmptyLinesCountAndLinesGoAfterWhatTheUserTyped) {
  QPlainTextEdit area;
  ReportArea shown(area);
  ReportBuffer report(shown);
  report.AddLine(Cp850Text(""));  // a section head starts with an empty line
  report.AddLine(Cp850Text("Klanten"));
  report.Flush();
  // Two blocks, the first one empty: an empty first line must not be taken for no line at all.
  EXPECT_EQ(area.toPlainText(), QStringLiteral("\nKlanten"));

  QPlainTextEdit typed_in;
  typed_in.setPlainText(QStringLiteral("note"));
  ReportArea shown_after(typed_in);
  ReportBuffer after(shown_after);
  after.AddLine(Cp850Text("Artikels"));
  // The flush in between makes the next one start with an empty line, which must still get a block
  // of its own after "Artikels".
  after.Flush();
  after.AddLine(Cp850Text(""));
  after.AddLine(Cp850Text("312 Artikels geimporteerd"));
  after.Flush();
  EXPECT_EQ(typed_in.toPlainText(), QStringLiteral("note\nArtikels\n\n312 Artikels geimporteerd"));
}

TEST(ReportArea, LinesShowOnlyAfterAFlushOrAFullChunk) {
  QPlainTextEdit area;
  ReportArea shown(area);
  ReportBuffer report(shown);
  report.AddLine(Cp850Text("pending"));
  EXPECT_TRUE(area.document()->isEmpty());
  // Counts from 1 because "pending" is the first line of the chunk, so the last pass fills it
  // exactly and the lines show without a call of Flush.
  for (int i = 1; i < ReportBuffer::kChunkLines; ++i) report.AddLine(Cp850Text("x"));
  EXPECT_FALSE(report.has_pending());
  EXPECT_EQ(area.document()->blockCount(), ReportBuffer::kChunkLines);
}

TEST(ProgressState, FollowsTheImportsSettingsAndShowsThePositionWithinItsRange) {
  QProgressBar bar;
  QtProgressBar shown(bar);
  ProgressState progress(shown);
  EXPECT_EQ(bar.minimum(), 0);
  EXPECT_EQ(bar.maximum(), 100);
  EXPECT_EQ(bar.value(), 0);

  // As the customer import sets it: maximum, minimum 1, position 0.
  progress.SetMaximum(50);
  progress.SetMinimum(1);
  progress.SetPosition(0);
  // The position is held at the minimum when it is read, yet ten steps bring the bar to 10, not
  // 11: they count from the 0 that was set.
  EXPECT_EQ(progress.position(), 1);
  for (int i = 0; i < 10; ++i) progress.Step();
  EXPECT_EQ(bar.minimum(), 1);
  EXPECT_EQ(bar.maximum(), 50);
  EXPECT_EQ(bar.value(), 10);
  for (int i = 0; i < 100; ++i) progress.Step();
  EXPECT_EQ(bar.value(), 50);  // held at the maximum
}

TEST(ProgressState, OnALongRangeTheBarFollowsWithinItsShownStepAndEndsAtItsMaximum) {
  QProgressBar bar;
  QtProgressBar shown(bar);
  ProgressState progress(shown);
  constexpr int kRecords = 200000;
  progress.SetMaximum(kRecords);
  progress.SetPosition(0);
  for (int i = 1; i < kRecords; ++i) {
    progress.Step();
    // The bar may stay behind by one shown step at most, so it need not be redrawn for every
    // record.
    ASSERT_LE(i - bar.value(), kRecords / ProgressState::kShownSteps) << i;
  }
  // The step that reaches the maximum must show at once, or the bar could end short of it.
  progress.Step();
  EXPECT_EQ(bar.value(), kRecords);
  // Going back shows at once too, so the next import starts with an empty bar.
  progress.SetPosition(0);
  EXPECT_EQ(bar.value(), 0);
}

TEST(ProgressState, AcceptsAMinimumAboveItsMaximumAndThenShowsAnEmptyBar) {
  QProgressBar bar;
  QtProgressBar shown(bar);
  ProgressState progress(shown);
  progress.SetMinimum(1);
  progress.SetMaximum(0);  // an empty transfer file
  progress.SetPosition(0);
  progress.Step();
  // The state keeps the limits as they were given, 1 and 0; only the bar gets a range it can draw.
  EXPECT_EQ(progress.minimum(), 1);
  EXPECT_EQ(progress.maximum(), 0);
  EXPECT_EQ(bar.value(), bar.minimum());
  EXPECT_LT(bar.minimum(), bar.maximum());  // not the busy indicator of an empty range
  progress.SetMaximum(1);                   // one value only: also shown empty
  EXPECT_EQ(bar.value(), bar.minimum());
}

}  // namespace
}  // namespace kit
