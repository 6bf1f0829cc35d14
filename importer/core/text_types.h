// The two kinds of text that cross the kit's layers, told apart by their
// type, so that a text is decoded once, where it leaves the legacy side, and
// never twice:
// - Cp850Text: bytes of code page 850 (code_page_850.h), the form of every
//   legacy text: the records, the report's lines, the system's own texts as
//   they are written (travin_texts.h), a window's fields as typed.
// - Utf8String: UTF-8, the form of what the user is told and of what the
//   database and the file system hold: messages, the database's texts and
//   errors, file names shown. (sql_values.h's Utf8Text is a view of a value
//   as SQLite gives it, valid only while its statement stands.)
// A legacy text becomes UTF-8 by Utf8String's own constructor, through the
// one code page 850 table; nothing converts implicitly.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace kit {

class Cp850Text {
 public:
  Cp850Text() = default;
  explicit Cp850Text(std::string bytes) : bytes_(std::move(bytes)) {}
  explicit Cp850Text(std::string_view bytes) : bytes_(bytes) {}
  explicit Cp850Text(const char* bytes) : bytes_(bytes) {}

  const std::string& bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }
  friend bool operator==(const Cp850Text&, const Cp850Text&) = default;

 private:
  std::string bytes_;
};

class Utf8String {
 public:
  Utf8String() = default;
  explicit Utf8String(std::string utf8) : utf8_(std::move(utf8)) {}
  explicit Utf8String(std::string_view utf8) : utf8_(utf8) {}
  explicit Utf8String(const char* utf8) : utf8_(utf8) {}
  // Decodes legacy bytes.
  explicit Utf8String(const Cp850Text& legacy);

  const std::string& utf8() const { return utf8_; }
  bool empty() const { return utf8_.empty(); }
  friend bool operator==(const Utf8String&, const Utf8String&) = default;

  // Appends line on a line of its own ("\r\n" between them); an empty line
  // adds nothing.
  void AddLine(const Utf8String& line);

 private:
  std::string utf8_;
};

}  // namespace kit
