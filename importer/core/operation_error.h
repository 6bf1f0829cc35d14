// Errors that stop an import or check. The operation stops where it is
// thrown; the rows stored so far stay, and the message is shown to the user.
#pragma once

#include <stdexcept>
#include <string>

namespace kit {

// Messages are byte strings in the legacy character set, like every text.
class OperationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table refused an operation or a value (unknown field, locked database...).
class TableError : public OperationError {
 public:
  using OperationError::OperationError;
};

// A text that is no valid date. The message is "'<text>' is not a valid date".
class DateConversionError : public OperationError {
 public:
  explicit DateConversionError(const std::string& text)
      : OperationError("'" + text + "' is not a valid date") {}
};

}  // namespace kit
