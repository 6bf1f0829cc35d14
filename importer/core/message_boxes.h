// What the user must be told and acknowledge: a setting not filled in, a
// transfer file that is not there, the error that stopped an operation. The
// window shows a message box, mardo-migrate a line on standard error.
#pragma once

#include "importer/core/text_types.h"

namespace kit {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // A plain message box; returns when the user has closed it. Its line
  // breaks stay as written (CR LF, or LF CR).
  virtual void Show(const Utf8String& text) = 0;
  // A text of the system's own, written in legacy bytes.
  void Show(const Cp850Text& text) { Show(Utf8String(text)); }
};

}  // namespace kit
