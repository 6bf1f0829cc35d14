// Errors that stop an import or check. The operation stops where it is
// thrown and the message is shown to the user; the rows stored so far stay,
// except after a WorkUndoneError.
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

// A database error after which nothing of the unit of work under way can
// stay: the database has undone it by itself, or storing the rest would fail
// as well. The unit of work then ends with nothing of it stored.
class WorkUndoneError : public TableError {
 public:
  using TableError::TableError;
};

// A text that is no valid date. The message is "'<text>' is not a valid date".
class DateConversionError : public OperationError {
 public:
  explicit DateConversionError(const std::string& text)
      : OperationError("'" + text + "' is not a valid date") {}
};

}  // namespace kit
