#include "text_types.h"

#include "code_page_850.h"

namespace kit {

Utf8String::Utf8String(const Cp850Text& legacy) : utf8_(Cp850ToUtf8(legacy.bytes())) {}

void Utf8String::AddLine(const Utf8String& line) {
  if (line.empty()) return;
  if (!utf8_.empty()) utf8_ += "\r\n";
  utf8_ += line.utf8();
}

Cp850Text Cp850OrQuestionMarks(const Utf8String& text) {
  return Cp850Text(Utf8ToCp850OrQuestionMarks(text.utf8()));
}

std::optional<Cp850Text> ExactCp850(const Utf8String& text, char32_t* missing) {
  std::optional<std::string> bytes = Utf8ToCp850(text.utf8(), missing);
  if (!bytes) return std::nullopt;
  return Cp850Text(std::move(*bytes));
}

}  // namespace kit
