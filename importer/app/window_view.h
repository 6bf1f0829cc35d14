// What the workbench (workbench.h) asks of a window: the few things it
// does to and reads from the controls of the layout (window_layout.h),
// each control named by its object name ("ButOmvC", "CobWen", "GrdCus").
// The Qt window and a Win32 window each implement it over their own
// controls; texts are bytes of the legacy character set.
#pragma once

#include <string>
#include <string_view>

namespace kit {

class WindowView {
 public:
  virtual ~WindowView() = default;

  // Moves the window to a place on the screen.
  virtual void MoveTo(int left, int top) = 0;
  virtual void SetButtonEnabled(const char* button, bool enabled) = 0;
  // Makes a tab page the shown tab of the page control.
  virtual void ShowTab(const char* page) = 0;

  // An edit field's text as typed.
  virtual std::string FieldText(const char* edit) const = 0;
  // The same text as the file system names a folder (the platform's
  // file-name encoding).
  virtual std::string FieldPath(const char* edit) const = 0;
  // The index of the item picked in a pick list, counting from 0; -1 when
  // nothing is picked.
  virtual int PickedIndex(const char* list) const = 0;

  // A plain message box; returns when the user has closed it. The text
  // keeps the line breaks it was written with (CR LF, or LF CR).
  virtual void ShowMessage(std::string_view text) = 0;
  // A confirmation box with the question icon, buttons Yes and No; true
  // for Yes.
  virtual bool Confirm(std::string_view title, std::string_view question) = 0;
  // The print dialog, then, unless the user cancels it, a text area's
  // whole text printed as one job named title. False when the printer
  // chosen did not take the job; a cancelled dialog is no failure.
  virtual bool PrintArea(const char* area, std::string_view title) = 0;
};

}  // namespace kit
