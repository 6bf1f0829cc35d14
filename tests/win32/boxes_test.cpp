/*
 * Shows real message boxes and checks their text and, for Confirm, the result of each button. The
 * call that shows a box waits for its answer, so a BoxAnswerer with the same title has to be
 * running on its own thread beforehand.
 */
#include "boxes.h"

#include <gtest/gtest.h>

#include "box_answerer.h"
#include "test_form.h"
#include "ui_thread.h"

namespace kit::win32 {
namespace {

TEST(Confirm, IsTrueOnlyWhenAnsweredYes) {
  UiThread ui_thread;
  TestForm form;
  for (const auto& [button, confirmed] : {std::pair{IDYES, true}, {IDNO, false}}) {
    BoxAnswerer answerer(L"Confirm", button);
    EXPECT_EQ(Confirm(form.get(), L"Confirm", L"Bestand ledigen"), confirmed) << button;
    EXPECT_TRUE(answerer.Answered());
    EXPECT_EQ(answerer.Text(), L"Bestand ledigen");
  }
}

TEST(ShowMessage, ShowsItsTextAsGivenWithItsLineBreaks) {
  UiThread ui_thread;
  TestForm form;
  // The break is LF CR, not CR LF, and has to arrive in that order.
  const std::wstring text =
      L"[Waar], [Wanneer] of [Termijn] in Klanten niet ingevuld\n\rInvullen en herbeginnen";
  BoxAnswerer answerer(L"Kolvander/Mardo", IDOK);
  ShowMessage(form.get(), L"Kolvander/Mardo", text);
  EXPECT_TRUE(answerer.Answered());
  EXPECT_EQ(answerer.Text(), text);
}

}  // namespace
}  // namespace kit::win32
