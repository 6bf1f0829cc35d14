#include "importer/gui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace kit {

std::unique_ptr<QTranslator> LoadQtTranslations(const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  // Tries the language with its country first (qtbase_nl_BE.qm), then without
  // (qtbase_nl.qm).
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return nullptr;
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

}  // namespace kit
