/*
 * Decodes code page 850 bytes at construction and joins lines, with a break only between non-empty
 * ones.
 */
#include "importer/core/text_types.h"

#include "importer/core/code_page_850.h"

namespace kit {

Utf8String::Utf8String(const Cp850Text& legacy) : utf8_(Cp850ToUtf8(legacy.bytes())) {}

void Utf8String::AddLine(const Utf8String& line) {
  if (line.empty()) return;
  if (!utf8_.empty()) utf8_ += "\r\n";
  utf8_ += line.utf8();
}

}  // namespace kit
