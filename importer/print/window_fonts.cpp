#include "window_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace kit {

namespace {

const QString kWindowFamily = QStringLiteral("MS Sans Serif");
const QString kReportFamily = QStringLiteral("Arial");
constexpr int kPointSize = 8;

}  // namespace

void InstallFontSubstitutes() {
  const QStringList metric_twins = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
  for (const QString& family : {kWindowFamily, kReportFamily}) {
    // A platform that has the font itself keeps it.
    if (QFontDatabase::hasFamily(family) || !QFont::substitutes(family).isEmpty()) continue;
    QFont::insertSubstitutions(family, metric_twins);
  }
}

QFont WindowFont() {
  InstallFontSubstitutes();
  return QFont(kWindowFamily, kPointSize);
}

QFont ReportFont() {
  InstallFontSubstitutes();
  QFont font(kReportFamily, kPointSize);
  // The report is Latin text, which needs no shaping by the font's rules
  // (only ligatures and the like would change): skipping it lays the lines
  // out a third faster, and an import can write tens of thousands of them.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

}  // namespace kit
