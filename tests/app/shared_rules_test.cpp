// The report's chunks, the progress bar's rules, the print pages and the
// window's layout, as every window gets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "importer/app/progress_state.h"
#include "importer/app/report_buffer.h"
#include "importer/app/window_layout.h"
#include "importer/print/print_pages.h"

namespace kit {
namespace {

struct RecordedArea final : ReportView {
  void AppendLines(const Cp850Text& lines) override { chunks.push_back(lines.bytes()); }
  std::vector<std::string> chunks;
};

TEST(ReportBuffer, HandsOverWholeChunksOfLinesJoinedByLineFeeds) {
  RecordedArea area;
  ReportBuffer report(area);
  report.Flush();  // nothing gathered: nothing handed over
  report.AddLine(Cp850Text(""));
  report.AddLine(Cp850Text("Klanten"));
  EXPECT_TRUE(area.chunks.empty());
  report.Flush();
  report.Flush();
  ASSERT_EQ(area.chunks, std::vector<std::string>{"\nKlanten"});

  for (int i = 0; i < ReportBuffer::kChunkLines + 1; ++i) report.AddLine(Cp850Text("x"));
  ASSERT_EQ(area.chunks.size(), 2u);  // the full chunk went on its own
  EXPECT_EQ(area.chunks[1].size(), 2u * ReportBuffer::kChunkLines - 1);
  EXPECT_TRUE(report.has_pending());
  report.Flush();
  EXPECT_EQ(area.chunks.back(), "x");
}

// The numbers of the range start at -1, so that a Show made by the constructor of ProgressState
// can be told from none at all. paints counts the attempts, including those that PaintNow answers
// with false.
struct RecordedBar final : ProgressBar {
  void Show(int min, int max, int value) override {
    ++shows;
    minimum = min;
    maximum = max;
    shown = value;
  }
  bool PaintNow() override {
    ++paints;
    return visible;
  }
  int minimum = -1, maximum = -1, shown = -1, shows = 0, paints = 0;
  bool visible = true;
};

TEST(ProgressState, KeepsItsValuesAsSetAndShowsThePositionWithinThem) {
  RecordedBar bar;
  ProgressState progress(bar);
  EXPECT_EQ(std::vector<int>({bar.minimum, bar.maximum, bar.shown}), std::vector<int>({0, 100, 0}));
  progress.SetMaximum(50);
  progress.SetMinimum(1);
  progress.SetPosition(-7);
  EXPECT_EQ(progress.position(), 1);
  EXPECT_EQ(bar.shown, 1);
  progress.SetPosition(80);
  EXPECT_EQ(progress.position(), 50);
  // A minimum above the maximum, as an empty file gives: kept, the bar empty
  // over 0 to 1 (a range of one value would be a busy indicator).
  progress.SetMinimum(1);
  // With the two limits crossed the minimum wins: the position reads 1 although the maximum is 0.
  progress.SetMaximum(0);
  progress.Step();
  EXPECT_EQ(progress.minimum(), 1);
  EXPECT_EQ(progress.maximum(), 0);
  EXPECT_EQ(progress.position(), 1);
  EXPECT_EQ(std::vector<int>({bar.minimum, bar.maximum, bar.shown}), std::vector<int>({0, 1, 0}));
  progress.SetMaximum(1);  // one value only: empty too
  EXPECT_EQ(bar.maximum, 1);
  EXPECT_EQ(bar.shown, 0);
}

// With fifty shown steps, 1000 / 50 = 20 records pass between two shows: the bar hears of 20, 40
// and so on up to 980, which makes 49 shows, and the fiftieth comes with the last record.
TEST(ProgressState, TellsTheBarOfAStepOnlyEveryFiftiethOfItsRangeAndAtItsEnd) {
  RecordedBar bar;
  ProgressState progress(bar);
  constexpr int kRecords = 1000;
  progress.SetMaximum(kRecords);
  progress.SetPosition(0);
  const int shows_before = bar.shows;
  // Stops at 999, so that the step onto the maximum is judged apart. Until then the bar may lag
  // behind the records, but by less than one shown step.
  for (int i = 1; i < kRecords; ++i) {
    progress.Step();
    ASSERT_LT(i - bar.shown, kRecords / ProgressState::kShownSteps) << i;
  }
  EXPECT_EQ(bar.shows - shows_before, ProgressState::kShownSteps - 1);
  progress.Step();
  EXPECT_EQ(bar.shown, kRecords);
  progress.Step();  // beyond the end: held there
  EXPECT_EQ(bar.shown, kRecords);
  EXPECT_EQ(progress.position(), kRecords);
}

TEST(ProgressState, NeverPaintsAnEmptyBarAndTriesAgainWhenNothingWasPainted) {
  RecordedBar bar;
  ProgressState progress(bar);
  progress.SetPosition(0);  // empty: left to the event loop
  progress.SetMaximum(0);
  progress.SetPosition(5);
  EXPECT_EQ(bar.paints, 0);
  // The 5 set while the range was 0 to 0 has been kept, so the wider range gives a bar that is no
  // longer empty, and with it the first paint.
  progress.SetMaximum(100);
  EXPECT_EQ(bar.paints, 1);

  RecordedBar hidden;
  // PaintNow now answers false, which must not count as a paint: otherwise the second position,
  // coming right after the first, could be held back.
  hidden.visible = false;
  ProgressState unseen(hidden);
  unseen.SetPosition(10);
  unseen.SetPosition(20);  // nothing was painted: it may try again at once
  EXPECT_EQ(hidden.paints, 2);
}

// A text with n line feeds gives n + 1 lines, so an empty text is one empty line and a line feed
// at the end adds an empty last line.
TEST(PrintLines, SplitsTheTextAtEachLineFeed) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(PrintLines(""), Lines{""});
  EXPECT_EQ(PrintLines("a"), Lines{"a"});
  EXPECT_EQ(PrintLines("\nKlanten\n\n312 Klanten geimporteerd"),
            (Lines{"", "Klanten", "", "312 Klanten geimporteerd"}));
  EXPECT_EQ(PrintLines("a\n"), (Lines{"a", ""}));
}

// A printer on which every character is 1 wide, on a page 10 wide.
int Characters(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}
constexpr int kPageWidth = 10;

TEST(WrapLine, BreaksBetweenWordsCutsAWordWiderThanThePageAndLosesNothing) {
  using Lines = std::vector<std::string_view>;
  struct Case {
    std::string_view line;
    Lines printed;
  };
  const Case cases[] = {
      {"", {""}},
      {"precies 10", {"precies 10"}},
      {"tien woord   ", {"tien woord   "}},  // the spaces after the last word leave no mark
      {"een twee drie vier", {"een twee ", "drie vier"}},
      {"een  twee   drie", {"een  twee   ", "drie"}},
      {"abcdefghijklmnopqrstuvwxy", {"abcdefghij", "klmnopqrst", "uvwxy"}},
      {"ab abcdefghijklmno cd", {"ab ", "abcdefghij", "klmno cd"}},
      {"    inspringen", {"    inspri", "ngen"}},  // the indented first word does not fit
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
        "\xC3\xA9"}},  // cut between characters, not within one
  };
  for (const Case& c : cases) {
    const Lines printed = WrapLine(c.line, Characters, kPageWidth);
    EXPECT_EQ(printed, c.printed) << c.line;
    std::string whole;
    for (std::string_view piece : printed) whole += piece;
    EXPECT_EQ(whole, c.line);
  }
  // A character wider than the page still prints, one to a line.
  EXPECT_EQ(WrapLine("ab", Characters, 0), (Lines{"a", "b"}));
}

TEST(PrintedLines, PutTheWrappedPiecesOfALongLineOnThePagesInTheirOrder) {
  const std::vector<std::string_view> printed =
      PrintedLines("kop\nabcdefghijklmnopqrstuvwxy\neen twee drie\nslot", Characters, kPageWidth);
  const std::vector<PrintedPage> pages = LayOutPages(printed.size(), 3);
  std::vector<std::vector<std::string_view>> on_pages;
  on_pages.reserve(pages.size());
  for (const PrintedPage& page : pages)
    on_pages.emplace_back(printed.begin() + page.first, printed.begin() + page.first + page.count);
  EXPECT_EQ(on_pages, (std::vector<std::vector<std::string_view>>{
                          {"kop", "abcdefghij", "klmnopqrst"},
                          {"uvwxy", "een twee ", "drie"},
                          {"slot"},
                      }));
}

TEST(LayOutPages, FillsEachPageFromTheTopAndPutsTheRestOnTheNext) {
  struct Case {
    std::size_t lines;
    std::size_t lines_per_page;
    std::vector<std::pair<std::size_t, std::size_t>> pages;  // first, count
  };
  const Case cases[] = {
      {0, 10, {{0, 0}}},                       // an empty text: one empty page
      {1, 10, {{0, 1}}},                       //
      {10, 10, {{0, 10}}},                     // exactly full
      {11, 10, {{0, 10}, {10, 1}}},            //
      {25, 10, {{0, 10}, {10, 10}, {20, 5}}},  //
      {3, 1, {{0, 1}, {1, 1}, {2, 1}}},        // one line to a page
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    for (const PrintedPage& page : LayOutPages(c.lines, c.lines_per_page))
      pages.emplace_back(page.first, page.count);
    EXPECT_EQ(pages, c.pages) << c.lines << " lines, " << c.lines_per_page << " to a page";
  }
}

// A printer's paper with its printable area that far in from every edge.
PrinterPage Paper(int width_points, int height_points, int dots_per_inch_x, int dots_per_inch_y,
                  int unprintable_edge = 0) {
  auto dots = [](int points, int dots_per_inch) { return (points * dots_per_inch + 36) / 72; };
  const int width = dots(width_points, dots_per_inch_x);
  const int height = dots(height_points, dots_per_inch_y);
  return {dots_per_inch_x,
          dots_per_inch_y,
          width,
          height,
          unprintable_edge,
          unprintable_edge,
          width - 2 * unprintable_edge,
          height - 2 * unprintable_edge};
}
constexpr int kA4[] = {595, 842}, kLetter[] = {612, 792};  // in points

// The margins are 20 mm from the paper's edges, the lines 120 % of the
// font's size apart with the first baseline one size below the top: the
// lines a page holds follow from the paper and the font alone.
TEST(PageFrameOf, PutsTheLinesWithinTheMarginsOfThePaper) {
  struct Case {
    const char* paper;
    PrinterPage page;
    int point_size;
    int left;
    int width;
    std::size_t lines;
    int first_baseline;
    int last_baseline;
  };
  const Case cases[] = {
      // 20 mm is 945 dots at 1200 DPI, 8 pt 133.3 and their spacing 160:
      // 75 lines of 9.6 pt fit in A4's 728.5 pt between the margins.
      {"A4, 1200 DPI", Paper(kA4[0], kA4[1], 1200, 1200), 8, 945, 8027, 75, 1078, 12918},
      {"A4, 300 DPI", Paper(kA4[0], kA4[1], 300, 300), 8, 236, 2007, 75, 269, 3229},
      {"A4, 300 DPI, 10 pt", Paper(kA4[0], kA4[1], 300, 300), 10, 236, 2007, 60, 278, 3228},
      {"Letter, 600 DPI", Paper(kLetter[0], kLetter[1], 600, 600), 8, 472, 4156, 70, 539, 6059},
      {"Letter, 300 DPI", Paper(kLetter[0], kLetter[1], 300, 300), 8, 236, 2078, 70, 269, 3029},
      {"Letter, 600 by 300 DPI", Paper(kLetter[0], kLetter[1], 600, 300), 8, 472, 4156, 70, 269,
       3029},
      // A printer that prints to 6 mm from the edges changes nothing; where
      // it leaves more than the margin blank (25.4 mm), its edge is the
      // frame's.
      {"A4, 300 DPI, edges of 6 mm", Paper(kA4[0], kA4[1], 300, 300, 75), 8, 236, 2007, 75, 269,
       3229},
      {"A4, 300 DPI, edges of 25.4 mm", Paper(kA4[0], kA4[1], 300, 300, 300), 8, 300, 1879, 72, 333,
       3173},
      // A page lower than a line still holds one.
      {"a strip of paper", Paper(kA4[0], 100, 300, 300), 72, 236, 2007, 1, 536, 536},
  };
  for (const Case& c : cases) {
    const PageFrame frame = PageFrameOf(c.page, c.point_size);
    EXPECT_EQ(frame.left, c.left) << c.paper;
    EXPECT_EQ(frame.width, c.width) << c.paper;
    ASSERT_EQ(frame.baselines.size(), c.lines) << c.paper;
    EXPECT_EQ(frame.baselines.front(), c.first_baseline) << c.paper;
    EXPECT_EQ(frame.baselines.back(), c.last_baseline) << c.paper;
  }
}

// Every line has its place on the paper at every resolution: within a dot
// (the margin's rounding and the line's) of where it is at 1200 DPI, also
// where a line's spacing is no whole number of dots, as no rounding adds up
// down a page.
TEST(PageFrameOf, PutsEachLineInTheSamePlaceAtEveryResolution) {
  for (const int* paper : {kA4, kLetter}) {
    const PageFrame fine = PageFrameOf(Paper(paper[0], paper[1], 1200, 1200), 8);
    for (const int dots_per_inch : {600, 300, 203, 96}) {
      const PageFrame frame =
          PageFrameOf(Paper(paper[0], paper[1], dots_per_inch, dots_per_inch), 8);
      ASSERT_EQ(frame.baselines.size(), fine.baselines.size()) << dots_per_inch;
      auto points = [](int dots, int per_inch) { return dots * 72.0 / per_inch; };
      const double a_dot = points(1, dots_per_inch) + points(1, 1200);
      EXPECT_NEAR(points(frame.left, dots_per_inch), points(fine.left, 1200), a_dot);
      for (std::size_t place = 0; place < fine.baselines.size(); ++place) {
        EXPECT_NEAR(points(frame.baselines[place], dots_per_inch),
                    points(fine.baselines[place], 1200), a_dot)
            << dots_per_inch << " DPI, line " << place;
      }
    }
  }
}

TEST(WindowLayout, NamesEveryControlOnceAndPlacesItWithinTheClientArea) {
  const layout::Window& form = layout::TheWindow();
  std::set<std::string> names;
  std::vector<std::string> twice;
  auto name = [&](const char* object_name) {
    if (*object_name != '\0' && !names.insert(object_name).second) twice.push_back(object_name);
  };
  auto within = [&](const layout::Rect& place, const char* object_name) {
    EXPECT_GE(place.left, 0) << object_name;
    EXPECT_LE(place.left + place.width, form.client_width) << object_name;
  };
  name(form.name);
  name(form.folder_panel.name);
  name(form.folder.name);
  name(form.folder.label.name);
  name(form.tabs_name);
  name(form.progress_bar_name);
  for (const layout::PickList* list : {&form.where, &form.when}) {
    name(list->name);
    name(list->label.name);
    within(list->place, list->name);
  }
  name(form.term.name);
  name(form.term.label.name);
  ASSERT_EQ(form.kind_tabs.size(), kRecordKinds.size());
  for (const RecordKindInfo& info : kRecordKinds) {
    const layout::KindTab& tab = layout::TabOf(info.kind);
    EXPECT_EQ(&tab, &form.kind_tabs[IndexOf(info.kind)]);
    name(tab.page.name);
    name(tab.page.panel.name);
    name(tab.grid.name);
    name(tab.grid.source_name);
    std::vector<const layout::Button*> buttons = {&tab.import, &tab.empty};
    if (info.check) buttons.push_back(&tab.check);
    EXPECT_EQ(tab.check.name == nullptr, info.check == nullptr) << info.tab_caption;
    for (const layout::Button* button : buttons) {
      name(button->name);
      within(button->place, button->name);
      EXPECT_LE(button->place.top + button->place.height, tab.page.panel.height) << button->name;
    }
  }
  for (const layout::TextTab* tab : {&form.report_tab, &form.help_tab}) {
    name(tab->page.name);
    name(tab->page.panel.name);
    name(tab->print.name);
    name(tab->area_name);
  }
  name(form.import_all.name);
  EXPECT_TRUE(twice.empty()) << twice.front();
}

}  // namespace
}  // namespace kit
