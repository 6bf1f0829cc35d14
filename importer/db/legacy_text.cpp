/*
 * Converts between Qt's UTF-16 strings and code page 850 bytes, and prepares texts for display.
 * Both encoders share one walk, Encode, and differ only in their callback: LegacyBytes puts "?"
 * for a missing character and goes on, ExactLegacyBytes reports it and gives up.
 */
#include "legacy_text.h"

#include "code_page_850.h"

namespace kit {

namespace {

// Walks the text by character (a pair of surrogates is one), encoding each
// one; `on_missing` decides for a character the code page does not have.
// Returns false when on_missing gave up.
template <typename OnMissing>
bool Encode(QStringView text, std::string& bytes, OnMissing on_missing) {
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    // A pair counts as one character: U+1F600 (D83D DE00) gives one "?", not two. A surrogate
    // without its partner is looked up by its own code.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (const auto byte = Cp850FromUnicode(c)) {
      bytes += static_cast<char>(*byte);
    } else if (!on_missing(c, bytes)) {
      return false;
    }
  }
  return true;
}

}  // namespace

QString LegacyText(std::string_view bytes) {
  // One byte gives exactly one QChar, so the loop fills every uninitialized position.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char b : bytes) *out++ = QChar(Cp850ToUnicode(static_cast<std::uint8_t>(b)));
  return text;
}

std::string LegacyBytes(QStringView text) {
  std::string bytes;
  Encode(text, bytes, [](char32_t, std::string& out) {
    out += '?';
    return true;
  });
  return bytes;
}

// Stops at the first missing character; *missing is left unchanged on success.
std::optional<std::string> ExactLegacyBytes(QStringView text, char32_t* missing) {
  std::string bytes;
  const bool whole = Encode(text, bytes, [missing](char32_t c, std::string&) {
    if (missing) *missing = c;
    return false;
  });
  if (!whole) return std::nullopt;
  return bytes;
}

QString DisplayLineBreaks(QString text) {
  // Pairs go before the single CR: replacing CR first would turn "\r\n" into two breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

QString NotInCodePageMessage(char32_t missing) {
  const QString shown = QString::fromUcs4(&missing, 1);
  // The code is padded to four digits, so 3A9 shows as U+03A9; longer codes stay whole.
  return QStringLiteral("Het teken \"%1\" (U+%2) bestaat niet in de tekenset van Kolvander "
                        "(codetabel 850) en kan niet bewaard worden.\r\n"
                        "De oude waarde blijft staan.")
      .arg(shown, QString::number(static_cast<uint>(missing), 16).toUpper().rightJustified(4, u'0'));
}

}  // namespace kit
