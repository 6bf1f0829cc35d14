/*
 * Shows real message boxes from the test's own thread, while a BoxAnswerer on a second thread
 * finds each by its title, notes its text and icon and presses a button. The answerer has to be
 * made before the call that shows the box, since that call does not return until the box is
 * closed.
 */
#include "importer/win32/boxes.h"

#include <gtest/gtest.h>

#include "importer/win32/ui_thread.h"
#include "tests/win32/box_answerer.h"
#include "tests/win32/test_form.h"

namespace kit::win32 {
namespace {

TEST(Confirm, IsTrueOnlyWhenAnsweredYes) {
  UiThread ui_thread;
  TestForm form;
  for (const auto& [button, confirmed] : {std::pair{IDYES, true}, {IDNO, false}}) {
    BoxAnswerer answerer(L"Confirm", button);
    EXPECT_EQ(Confirm(form.get(), L"Confirm", L"Bestand ledigen"), confirmed) << button;
    // Joins the answerer's thread, after which its text and icon no longer change.
    EXPECT_TRUE(answerer.Answered());
    EXPECT_EQ(answerer.Text(), L"Bestand ledigen");
    EXPECT_EQ(answerer.Icon(), LoadIconW(nullptr, IDI_QUESTION));
  }
}

TEST(ShowMessage, ShowsItsTextAsGivenWithItsLineBreaks) {
  UiThread ui_thread;
  TestForm form;
  const std::wstring text =
      L"[Waar], [Wanneer] of [Termijn] in Klanten niet ingevuld\n\rInvullen en herbeginnen";
  BoxAnswerer answerer(L"Kolvander/Mardo", IDOK);
  ShowMessage(form.get(), MessageKind::kWarning, L"Kolvander/Mardo", text);
  EXPECT_TRUE(answerer.Answered());
  EXPECT_EQ(answerer.Text(), text);
}

TEST(ShowMessage, ShowsTheIconOfItsKind) {
  UiThread ui_thread;
  TestForm form;
  for (const auto& [kind, icon] : {std::pair{MessageKind::kInformation, IDI_INFORMATION},
                                   {MessageKind::kWarning, IDI_WARNING}}) {
    BoxAnswerer answerer(L"Kolvander/Mardo", IDOK);
    ShowMessage(form.get(), kind, L"Kolvander/Mardo", L"Gedaan");
    EXPECT_TRUE(answerer.Answered());
    // LoadIconW without an instance gives the system's shared icon, so comparing handles is
    // enough.
    EXPECT_EQ(answerer.Icon(), LoadIconW(nullptr, icon)) << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace kit::win32
