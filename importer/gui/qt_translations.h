// Qt's own texts (the buttons of message boxes, the print and folder dialogs)
// in the user's language. The kit's own texts are not translated: they stand
// as the shop wrote them.
#pragma once

#include <QTranslator>
#include <memory>

class QLocale;

namespace kit {

// REQUIRES a QCoreApplication. Installs Qt's translations of its own texts
// (qtbase) for the language of locale, read from Qt's translations folder,
// and returns them: they stay installed as long as the returned value lives.
// Nothing, and nothing installed, when Qt has no translation for it.
std::unique_ptr<QTranslator> LoadQtTranslations(const QLocale& locale);

}  // namespace kit
