// Legacy texts (bytes of code page 850) as Qt holds them, and back: where a
// text of the imports becomes a text of the window or of a printed page.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

#include "importer/core/text_types.h"

namespace kit {

// Decodes legacy bytes for a grid, the report or a message box.
QString LegacyText(std::string_view bytes);

// A text of either kind as Qt holds it: legacy bytes decoded, UTF-8 read.
QString QtText(const Cp850Text& text);
QString QtText(const Utf8String& text);
// Qt's text as UTF-8: what the user typed or picked, for the database or a
// message.
Utf8String Utf8Of(QStringView text);

// Encodes a shown or stored text back into legacy bytes. A character that
// code page 850 does not have becomes "?": for texts that only reach rules
// and messages (the settings).
std::string LegacyBytes(QStringView text);

// Encodes a typed text exactly, or gives nothing when it holds a character
// that code page 850 does not have; *missing then holds the first one.
std::optional<std::string> ExactLegacyBytes(QStringView text, char32_t* missing = nullptr);

// A message's line breaks as the one line break a message box shows
// (line_breaks.h).
QString DisplayLineBreaks(const QString& text);

}  // namespace kit
