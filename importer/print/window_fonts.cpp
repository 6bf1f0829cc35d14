#include "window_fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "window_layout.h"

namespace kit {

void InstallFontSubstitutes() {
  const QStringList metric_twins = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
  const layout::Window& window = layout::TheWindow();
  for (const char* name : {window.font.family, window.report_font.family}) {
    const QString family = QString::fromLatin1(name);
    // A platform that has the font itself keeps it.
    if (QFontDatabase::hasFamily(family) || !QFont::substitutes(family).isEmpty()) continue;
    QFont::insertSubstitutions(family, metric_twins);
  }
}

QFont FontOf(const layout::Font& font) {
  InstallFontSubstitutes();
  return QFont(QString::fromLatin1(font.family), font.point_size);
}

QFont ReportFont() {
  QFont font = FontOf(layout::TheWindow().report_font);
  // The report is Latin text, which needs no shaping by the font's rules
  // (only ligatures and the like would change): skipping it lays the lines
  // out a third faster, and an import can write tens of thousands of them.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

}  // namespace kit
