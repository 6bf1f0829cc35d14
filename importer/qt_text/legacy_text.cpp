/*
 * Converts texts between code page 850, UTF-8 and the UTF-16 of QString, each result a new string
 * of its own.
 */
#include "importer/qt_text/legacy_text.h"

#include "importer/core/code_page_850.h"
#include "importer/core/line_breaks.h"

namespace kit {

QString LegacyText(std::string_view bytes) {
  // The characters start out unset; one byte gives one character, so the loop below fills them
  // all.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char b : bytes) *out++ = QChar(Cp850ToUnicode(static_cast<std::uint8_t>(b)));
  return text;
}

// The way back goes through UTF-8 and the code page's one table.
QString QtText(const Cp850Text& text) { return LegacyText(text.bytes()); }

QString QtText(const Utf8String& text) {
  return QString::fromUtf8(text.utf8().data(), static_cast<qsizetype>(text.utf8().size()));
}

Utf8String Utf8Of(QStringView text) { return Utf8String(text.toUtf8().toStdString()); }

std::string LegacyBytes(QStringView text) {
  return Utf8ToCp850OrQuestionMarks(text.toUtf8().toStdString());
}

std::optional<std::string> ExactLegacyBytes(QStringView text, char32_t* missing) {
  return Utf8ToCp850(text.toUtf8().toStdString(), missing);
}

QString DisplayLineBreaks(const QString& text) {
  // The std::string argument picks the overload of line_breaks.h, since it does not turn into a
  // QString by itself: no recursion.
  return QString::fromStdString(DisplayLineBreaks(text.toStdString()));
}

}  // namespace kit
