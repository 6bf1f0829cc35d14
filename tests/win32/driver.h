// Drives the window of another Windows program by window messages, as a
// user would through mouse and keyboard: start it, find its controls by
// their control IDs, click, type, pick, read, and answer its message boxes.
//
// Whatever may open a modal box (a click, a picked item) is posted, so the
// driver never waits on the program: it waits for what should follow
// (WaitUntil, WaitForBox). A message that carries a pointer the system does
// not copy between processes (a list view's item or column, a tab's
// rectangle) is built in memory allocated inside the program's process.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "importer/win32/controls.h"

namespace kit::win32::driver {

inline constexpr std::chrono::milliseconds kPatience{10000};

// Looks every 20 ms until the condition holds; false if it still does not
// after `patience`.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds patience = kPatience);

// A program started in a working folder with the arguments given (as its
// command line has them after its name), ended (TerminateProcess) if it
// still runs when this goes.
class Program {
 public:
  // Throws std::runtime_error when the program cannot be started.
  Program(const std::filesystem::path& executable, const std::filesystem::path& working_folder,
          std::wstring_view arguments = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  DWORD Id() const { return id_; }

  // Its visible top-level window of that title; nullptr after patience.
  HWND WaitForWindow(std::wstring_view title) const;
  // Its message box (dialog class "#32770") of that title; nullptr after
  // patience.
  HWND WaitForBox(std::wstring_view title) const;
  // Whether it has ended within patience; its exit code then.
  bool WaitForExit(DWORD& exit_code) const;

 private:
  HANDLE process_;
  DWORD id_;
};

// A visible top-level window of the process with that window class (nullptr:
// any) and title; nullptr if there is none now.
HWND FindTopWindow(DWORD process_id, const wchar_t* window_class, std::wstring_view title);

using kit::win32::FindControl;  // controls.h: a control by its control ID

std::wstring Text(HWND window);
bool IsEnabled(HWND window);
// Visible, and so is every window it lies in (IsWindowVisible).
bool IsShown(HWND window);

// Clicks a button (BM_CLICK, posted). False, with nothing done, when the
// button is disabled: a user could not click it either.
bool Click(HWND button);
// Sets an edit field's text (WM_SETTEXT).
void TypeText(HWND edit, std::wstring_view text);
// Picks a drop-down list's item (CB_SETCURSEL) and tells its parent
// (CBN_SELCHANGE, posted), as a pick with the mouse does.
void PickComboItem(HWND combo, int index);
// Selects a tab as a click on it does: the tab control sets its selection
// and tells its parent (TCN_SELCHANGE) itself. (A TCN_SELCHANGE sent from
// here would need WM_NOTIFY across processes, which Wine refuses.) True once
// the tab is selected and the program has handled the click.
bool SelectTab(HWND tab_control, int index);

int ListViewRowCount(HWND list_view);
// The text of a cell (LVM_GETITEMTEXTW), at most 1023 characters.
std::wstring ListViewCell(HWND list_view, int row, int column);
// The head of a column (LVM_GETCOLUMNW).
std::wstring ListViewColumnHead(HWND list_view, int column);

// Edits a cell in place as a user does: a double click on it (posted),
// the text typed into the edit box that opens over it, and Enter (posted).
// False when no edit box opened. What follows (a refusal's box) is the
// caller's to wait for.
bool EditCell(HWND list_view, int row, int column, std::wstring_view text);
// The same in two steps: the first click of the double click (false when
// it did not make the row the focused one); then the second, and the edit
// box that opens (nullptr when none does).
bool ClickCell(HWND list_view, int row, int column);
HWND ClickAgainToEdit(HWND list_view, int row, int column);

// The text a message box shows.
std::wstring BoxText(HWND box);
// Presses a message box's button: IDOK, IDYES or IDNO (or IDCANCEL). True
// once the box has gone within patience.
bool AnswerBox(HWND box, int button);

}  // namespace kit::win32::driver
