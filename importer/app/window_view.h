// What the workbench (workbench.h) asks of a window: the few things it
// does to and reads from the controls of the layout (window_layout.h).
// A control is named by the layout's entry it was made from (a Button, an
// Edit, a PickList, a Page, a text tab for its area): the window maps the
// entry to the control its walk (window_walk.h) made of it. A grid is named
// by its object name ("GrdCus"). The Qt window and the Win32 window each
// implement it over their own controls. A message is UTF-8 (what a database
// said reaches the box whole); the system's own texts and what is typed into
// a field are bytes of the legacy character set.
#pragma once

#include <string>
#include <string_view>

#include "importer/app/message_kind.h"
#include "importer/app/window_layout.h"
#include "importer/core/text_types.h"

namespace kit {

class WindowView {
 public:
  virtual ~WindowView() = default;

  // Moves the window to a place on the screen.
  virtual void MoveTo(int left, int top) = 0;
  virtual void SetButtonEnabled(const layout::Button& button, bool enabled) = 0;
  // Makes a tab page the shown tab of the page control.
  virtual void ShowTab(const layout::Page& page) = 0;

  // An edit field's text as typed.
  virtual Cp850Text FieldText(const layout::Edit& edit) const = 0;
  // The same text as the file system names a folder (the platform's
  // file-name encoding).
  virtual std::string FieldPath(const layout::Edit& edit) const = 0;
  // The index of the item picked in a pick list, counting from 0; -1 when
  // nothing is picked.
  virtual int PickedIndex(const layout::PickList& list) const = 0;

  // A message box with the icon of its kind; returns when the user has
  // closed it. The text keeps the line breaks it was written with (CR LF,
  // or LF CR).
  virtual void ShowMessage(MessageKind kind, const Utf8String& text) = 0;
  // A confirmation box with the question icon, buttons Yes and No; true
  // for Yes.
  virtual bool Confirm(const Cp850Text& title, const Cp850Text& question) = 0;
  // The print dialog, then, unless the user cancels it, the whole text of
  // a text tab's area printed as one job named title. False when the
  // printer chosen did not take the job; a cancelled dialog is no failure.
  virtual bool PrintArea(const layout::TextTab& area, const Cp850Text& title) = 0;
};

}  // namespace kit
