#include "importer/print/window_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <string_view>

namespace kit {

namespace {

const QStringList& MetricTwins() {
  static const QStringList twins = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
  return twins;
}

// How wide a stand-in draws a design's font, in percent of its own width.
// At 95 %, Liberation Sans takes for each caption of the window at 8 pt the
// room MS Sans Serif takes (measured with Wine's MS Sans Serif), within two
// pixels and never more than one pixel wider; at its full width it takes up
// to seven pixels more, which the tightest buttons lack ("Importeren en
// testen" on the tab Abonnementen).
int StandInStretch(std::string_view family) {
  return family == "MS Sans Serif" ? 95 : QFont::Unstretched;
}

}  // namespace

QFont FontOf(std::string_view family, int point_size) {
  const QString name = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
  // A platform that has the font itself keeps it.
  if (!QFontDatabase::hasFamily(name) && QFont::substitutes(name).isEmpty())
    QFont::insertSubstitutions(name, MetricTwins());
  QFont drawn(name, point_size);
  // Set either way: a font that leaves its stretch unset takes that of the
  // widget it is drawn in (the report area would take the window's).
  const bool stand_in = MetricTwins().contains(QFontInfo(drawn).family());
  drawn.setStretch(stand_in ? StandInStretch(family) : QFont::Unstretched);
  return drawn;
}

QFont ReportFont(std::string_view family, int point_size) {
  QFont font = FontOf(family, point_size);
  // The report is Latin text, which needs no shaping by the font's rules
  // (only ligatures and the like would change): skipping it lays the lines
  // out a third faster, and an import can write tens of thousands of them.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

}  // namespace kit
