// Qt's own texts in the user's language: the buttons of message boxes and
// Qt's dialogs, from Qt's translations (Debian: qt6-translations-l10n).
#include "importer/gui/qt_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>

namespace kit {
namespace {

QString ButtonText(const char* source) {
  return QCoreApplication::translate("QPlatformTheme", source);
}

TEST(QtTranslations, DutchOfBelgiumGivesQtsDutchButtons) {
  const QString file =
      QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_nl.qm");
  ASSERT_TRUE(QFile::exists(file)) << file.toStdString()
                                   << " is missing: install qt6-translations-l10n "
                                      "(tools/install-deps.sh does)";
  const auto translations = LoadQtTranslations(QLocale(QStringLiteral("nl_BE")));
  ASSERT_TRUE(translations);
  EXPECT_EQ(ButtonText("&Yes"), QStringLiteral("&Ja"));
  EXPECT_EQ(ButtonText("&No"), QStringLiteral("&Nee"));
  EXPECT_EQ(ButtonText("Cancel"), QStringLiteral("Annuleren"));
}

TEST(QtTranslations, ALanguageQtHasNoTranslationOfLeavesItsTextsAlone) {
  // Qt ships no Swedish translation of its own texts.
  const auto translations = LoadQtTranslations(QLocale(QStringLiteral("sv_SE")));
  EXPECT_FALSE(translations);
  EXPECT_EQ(ButtonText("&Yes"), QStringLiteral("&Yes"));
}

TEST(QtTranslations, AreRemovedWithTheValueReturned) {
  LoadQtTranslations(QLocale(QStringLiteral("nl_BE")));
  EXPECT_EQ(ButtonText("&Yes"), QStringLiteral("&Yes"));
}

}  // namespace
}  // namespace kit
