// Errors that stop an import or check, and how errors travel in the core:
//
// - An operation (an import, a check, emptying a table) that cannot go on
//   throws OperationError, or one of its kinds below, with the text for the
//   user, from where the fault is found. Only RunOperation catches it: the
//   operation stops there, the rows stored so far stay (all of the operation
//   is undone instead after a WorkUndoneError), and the text is shown.
// - What the user is told but is no failure (a setting not filled in, a
//   transfer file that is not there) goes to MessageBoxes::Show, and the
//   operation ends normally.
// - Below the operations an expected outcome is a value: std::optional for
//   "no value" (a date text, "Termijn"), IoStatus for a record file. Nothing
//   catches an OperationError to decide what to do next.
// - A fault of the program itself (the compiled-in schema) is std::logic_error.
// - The core shows nothing but through the parts of ImportHost; the window and the
//   commands turn what reaches them into message boxes or lines.
#pragma once

#include <stdexcept>
#include <string_view>

#include "importer/core/text_types.h"

namespace kit {

// The message is UTF-8 from where it is thrown to where it is shown (what()
// gives it too): a database's message keeps every character it has. A
// message written in legacy bytes is decoded once, when it is thrown.
class OperationError : public std::runtime_error {
 public:
  explicit OperationError(const Utf8String& message) : std::runtime_error(message.utf8()) {}
  explicit OperationError(const Cp850Text& message) : OperationError(Utf8String(message)) {}

  Utf8String message() const { return Utf8String(std::string_view(what())); }
};

// A table refused an operation or a value (unknown field, locked database...).
class TableError : public OperationError {
 public:
  using OperationError::OperationError;
};

// The database is held by another program (its write lock), for longer
// than the unit of work waits: nothing was begun.
class DatabaseBusyError : public TableError {
 public:
  using TableError::TableError;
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
  explicit DateConversionError(const Cp850Text& text)
      : OperationError(Cp850Text("'" + text.bytes() + "' is not a valid date")) {}
};

}  // namespace kit
