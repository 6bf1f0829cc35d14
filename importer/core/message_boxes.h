// What the user must be told and acknowledge: a setting not filled in, a
// transfer file that is not there, the error that stopped an operation. The
// window shows a message box, mardo-migrate a line on standard error.
#pragma once

#include <string_view>

namespace kit {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // A plain message box; returns when the user has closed it. The text is
  // a byte string of the legacy character set; its line breaks stay as
  // written (CR LF, or LF CR).
  virtual void Show(std::string_view text) = 0;
};

}  // namespace kit
