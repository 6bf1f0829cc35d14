/*
 * Checks the building blocks of a form: scaling to the DPI, the font cache, and the controls made
 * from a table of descriptions. The fixture builds kTable on a fresh TestForm for each test, and
 * the tests then ask the real windows for their class, place, style, font and text. Input is
 * imitated by messages handed straight to the form or to IsDialogMessageW, so no user or message
 * loop is needed.
 */
#include "importer/win32/controls.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "importer/win32/ui_thread.h"
#include "tests/win32/driver.h"
#include "tests/win32/test_form.h"

namespace kit::win32 {
namespace {

// Pixels are scaled by dpi / 96: 21 at 120 is 26.25 and becomes 26, while 25 at 144 is 37.5 and
// goes up to 38.
TEST(ScaleToDpi, FormPixelsGrowWithTheDpiRoundedToTheNearest) {
  struct Case {
    UINT dpi;
    int form_pixels;
    int pixels;
  };
  for (const Case& c : {Case{96, 21, 21}, Case{120, 21, 26}, Case{144, 25, 38}, Case{192, 167, 334},
                        Case{144, 0, 0}}) {
    EXPECT_EQ(ScaleToDpi(c.form_pixels, c.dpi), c.pixels) << c.form_pixels << " at " << c.dpi;
  }
}

// The height is points * dpi / 72, rounded: 8 points at 96 is 10.67, so 11, and at 120 it is
// 13.33, so 13. It is negative because a LOGFONT then means the height of the characters, not of
// the whole cell.
TEST(Fonts, APointSizeIsAPixelHeightAtTheDpi) {
  struct Case {
    FontDescription font;
    UINT dpi;
    LONG height;
  };
  for (const Case& c : {Case{kTestFormFont, 96, -11}, Case{kTestFormFont, 120, -13},
                        Case{{L"Arial", 8}, 144, -16}, Case{{L"Arial", 10}, 96, -13}}) {
    Fonts fonts(c.dpi);
    LOGFONTW made{};
    ASSERT_NE(GetObjectW(fonts.Get(c.font), sizeof made, &made), 0);
    EXPECT_EQ(made.lfHeight, c.height) << c.font.points << " pt at " << c.dpi;
    EXPECT_EQ(std::wstring_view(made.lfFaceName), c.font.family);
  }
}

// The second description is built anew, so equal handles show that a font is looked up by family
// and size and not by the description's address.
TEST(Fonts, AFamilyAndSizeIsMadeOnce) {
  Fonts fonts(96);
  EXPECT_EQ(fonts.Get(kTestFormFont), fonts.Get({L"MS Sans Serif", 8}));
  EXPECT_NE(fonts.Get(kTestFormFont), fonts.Get({L"Arial", 8}));
}

enum Id : int {
  kPanel = 10,
  kLabel,
  kEdit,
  kButton,
  kTabs = 20,
  kCustomersPage,
  kChoice,
  kReportPage,
  kReport,
  kProgress = 30,
};

constexpr std::wstring_view kWhere[] = {L"Bank", L"Domiciliering", L"Winkel"};

// A parent stands before its children, since CreateControls refuses a control whose parent it has
// not met yet. The tab pages have no rectangle because they take their place from the tab control.
constexpr ControlDescription kTable[] = {
    {kPanel, 0, ControlKind::kPanel, L"Panel7", L"", {0, 0, 300, 41}},
    {kLabel, kPanel, ControlKind::kLabel, L"LabPre", L"Map van &Kolvander?", {4, 3, 120, 13}},
    {kEdit,
     kPanel,
     ControlKind::kEdit,
     L"EdiPre",
     L"Map van Kolvander?",
     {4, 16, 167, 21},
     {},
     L"C:\\Zarp\\"},
    {kButton, kPanel, ControlKind::kButton, L"ButOmvC", L"&Importeren", {180, 13, 80, 25}},
    {kTabs, 0, ControlKind::kTabControl, L"PacOmv", L"", {0, 41, 300, 200}},
    {kCustomersPage, kTabs, ControlKind::kTabPage, L"TasCus", L"Klanten", {}},
    {kChoice,
     kCustomersPage,
     ControlKind::kComboList,
     L"CobWer",
     L"Waar",
     {9, 16, 78, 21},
     {},
     {},
     kWhere},
    {kReportPage, kTabs, ControlKind::kTabPage, L"TasAut", L"Automatic", {}},
    {kReport, kReportPage, ControlKind::kTextArea, L"RicAut", L"", {0, 0, 200, 100}, {L"Arial", 8}},
    {kProgress, 0, ControlKind::kProgressBar, L"PbaAlg", L"", {0, 250, 300, 16}},
};

class ControlsTest : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests need not check again
  // that the table was built.
  void SetUp() override { ASSERT_TRUE(CreateControls(form_.get(), kTable, fonts_, kTestFormFont)); }
  HWND Control(int id) const { return FindControl(form_.get(), id); }

  // Members are made in this order and destroyed in reverse: the UiThread is there before the form
  // and outlives it.
  UiThread ui_thread_;
  TestForm form_;
  Fonts fonts_{SystemDpi()};
};

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

TEST_F(ControlsTest, EachControlIsOfItsKindInItsParentAtItsScaledPlace) {
  const UINT dpi = SystemDpi();
  for (const ControlDescription& description : kTable) {
    const HWND control = Control(description.id);
    ASSERT_NE(control, nullptr) << description.id;
    // A page is a child of the form and not of the tab control its description names, so the
    // parent check below would fail for it.
    if (description.kind == ControlKind::kTabPage) continue;  // below
    EXPECT_EQ(GetParent(control),
              description.parent_id == 0 ? form_.get() : Control(description.parent_id));
    RECT place;
    GetWindowRect(control, &place);
    // Turns both corners of the rectangle from screen coordinates into those of the parent's
    // client area, in which the descriptions are written.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, ScaleToDpi(description.rect.left, dpi)) << description.id;
    EXPECT_EQ(place.top, ScaleToDpi(description.rect.top, dpi)) << description.id;
    EXPECT_EQ(place.right - place.left, ScaleToDpi(description.rect.width, dpi));
    // A drop-down list sets the height of its closed field itself; the height asked for concerns
    // the list that drops down.
    if (description.kind != ControlKind::kComboList) {
      EXPECT_EQ(place.bottom - place.top, ScaleToDpi(description.rect.height, dpi));
    }
  }
  EXPECT_EQ(ClassOf(Control(kLabel)), L"Static");
  EXPECT_EQ(ClassOf(Control(kEdit)), L"Edit");
  EXPECT_EQ(ClassOf(Control(kButton)), L"Button");
  EXPECT_EQ(ClassOf(Control(kChoice)), L"ComboBox");
  EXPECT_EQ(ClassOf(Control(kTabs)), WC_TABCONTROLW);
  EXPECT_EQ(ClassOf(Control(kReport)), L"Edit");
  EXPECT_EQ(ClassOf(Control(kProgress)), PROGRESS_CLASSW);
  EXPECT_EQ(driver::Text(Control(kLabel)), L"Map van &Kolvander?");
  EXPECT_EQ(driver::Text(Control(kEdit)), L"C:\\Zarp\\");
  // A drop-down list holds its items, none of them picked.
  EXPECT_EQ(SendMessageW(Control(kChoice), CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(Control(kChoice), CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(driver::Text(Control(kChoice)), L"");
}

TEST_F(ControlsTest, WhatTakesInputIsATabStopAndTheRestIsNot) {
  for (const ControlDescription& description : kTable) {
    // Leaves the edit field, the button, the tab control, the drop-down list and the text area as
    // tab stops.
    const bool takes_input =
        description.kind != ControlKind::kPanel && description.kind != ControlKind::kTabPage &&
        description.kind != ControlKind::kLabel && description.kind != ControlKind::kProgressBar;
    EXPECT_EQ((GetWindowLongPtrW(Control(description.id), GWL_STYLE) & WS_TABSTOP) != 0,
              takes_input)
        << description.id;
  }
}

TEST_F(ControlsTest, EachControlHasTheFontOfItsDescription) {
  for (const auto& [id, family] :
       {std::pair{kEdit, L"MS Sans Serif"}, {kReport, L"Arial"}, {kButton, L"MS Sans Serif"}}) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(id), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_EQ(std::wstring_view(font.lfFaceName), family) << id;
  }
}

// A control counts as visible when its parents are too, so the list on one page and the text area
// on the other tell which page is shown.
TEST_F(ControlsTest, TheTabPagesFillTheirTabControlAndOnlyTheSelectedOneIsShown) {
  const HWND tabs = Control(kTabs);
  EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(GetParent(Control(kCustomersPage)), form_.get());
  EXPECT_TRUE(IsWindowVisible(Control(kChoice)));
  EXPECT_FALSE(IsWindowVisible(Control(kReport)));

  // Selecting by message sends the parent no TCN_SELCHANGE, so the pages change places only with
  // the call after it.
  SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
  ShowSelectedTabPage(tabs);
  EXPECT_FALSE(IsWindowVisible(Control(kChoice)));
  EXPECT_TRUE(IsWindowVisible(Control(kReport)));

  // As the tab control tells its parent when the user picks a tab.
  SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
  // This time the form gets the notification itself and has to switch the pages without a direct
  // call.
  NMHDR change{tabs, kTabs, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(form_.get(), WM_NOTIFY, kTabs, reinterpret_cast<LPARAM>(&change));
  EXPECT_TRUE(IsWindowVisible(Control(kChoice)));
  EXPECT_FALSE(IsWindowVisible(Control(kReport)));
}

TEST_F(ControlsTest, TabMovesOnAndAltLetterClicksTheButtonOfThatMnemonic) {
  SetFocus(Control(kEdit));
  // Given to IsDialogMessageW without passing through the queue; the focus moves to the next tab
  // stop in the table's order, from the edit field to the button.
  MSG tab{Control(kEdit), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_TRUE(IsDialogMessageW(form_.get(), &tab));
  EXPECT_EQ(GetFocus(), Control(kButton));

  SetFocus(Control(kEdit));
  // Bit 29 of lParam says that Alt was down; the letter is the mnemonic of "&Importeren".
  MSG alt_i{Control(kEdit), WM_SYSCHAR, L'i', 1 << 29, 0, {}};
  EXPECT_TRUE(IsDialogMessageW(form_.get(), &alt_i));
  // The click may still be waiting as a message, so the queue is emptied before the clicks are
  // read.
  TestForm::DeliverMessages();
  EXPECT_EQ(form_.Clicks(), std::vector<int>{kButton});
}

TEST_F(ControlsTest, TextIsAppendedAtTheEndOfATextArea) {
  AppendText(Control(kReport), L"Klanten\r\n");
  AppendText(Control(kReport), L"12 Klanten geimporteerd\r\n");
  EXPECT_EQ(driver::Text(Control(kReport)), L"Klanten\r\n12 Klanten geimporteerd\r\n");
}

// Parent 9 is not in the table. The call fails at the second control, but the first one, made
// before it, stays on the form.
TEST(CreateControls, StopsAtAControlWhoseParentComesNowhereBefore) {
  UiThread ui_thread;
  TestForm form;
  Fonts fonts(96);
  constexpr ControlDescription kOrphan[] = {
      {1, 0, ControlKind::kButton, L"ButA", L"A", {0, 0, 50, 25}},
      {2, 9, ControlKind::kButton, L"ButB", L"B", {0, 30, 50, 25}},
  };
  EXPECT_FALSE(CreateControls(form.get(), kOrphan, fonts, kTestFormFont));
  EXPECT_NE(FindControl(form.get(), 1), nullptr);
  EXPECT_EQ(FindControl(form.get(), 2), nullptr);
}

}  // namespace
}  // namespace kit::win32
