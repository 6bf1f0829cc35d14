#include "legacy_text.h"

#include "code_page_850.h"
#include "line_breaks.h"

namespace kit {

QString LegacyText(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char b : bytes) *out++ = QChar(Cp850ToUnicode(static_cast<std::uint8_t>(b)));
  return text;
}

// The way back goes through UTF-8 and the code page's one table.
std::string LegacyBytes(QStringView text) {
  return Utf8ToCp850OrQuestionMarks(text.toUtf8().toStdString());
}

std::optional<std::string> ExactLegacyBytes(QStringView text, char32_t* missing) {
  return Utf8ToCp850(text.toUtf8().toStdString(), missing);
}

QString DisplayLineBreaks(const QString& text) {
  return QString::fromStdString(DisplayLineBreaks(text.toStdString()));
}

QString NotInCodePageMessage(char32_t missing) {
  const QString shown = QString::fromUcs4(&missing, 1);
  return QStringLiteral(
             "Het teken \"%1\" (U+%2) bestaat niet in de tekenset van Kolvander "
             "(codetabel 850) en kan niet bewaard worden.\r\n"
             "De oude waarde blijft staan.")
      .arg(shown,
           QString::number(static_cast<uint>(missing), 16).toUpper().rightJustified(4, u'0'));
}

}  // namespace kit
