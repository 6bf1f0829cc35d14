// The window's fonts in Qt. It asks for the fonts of its Windows design
// (the layout's, window_layout.h: "MS Sans Serif" 8 pt, the report in
// "Arial" 8 pt); where the platform
// lacks them they are mapped to Liberation Sans, which has Arial's metrics
// (package fonts-liberation2), so every caption fits the sizes it was laid
// out in on every machine with the kit's packages.
#pragma once

#include <QFont>

#include "window_layout.h"

namespace kit {

// Registers the substitutes once; later calls do nothing.
void InstallFontSubstitutes();

// A font of the layout as Qt draws it: its family, or the metric twin that
// stands in for it, at its size.
QFont FontOf(const layout::Font& font);

QFont ReportFont();  // the report's font

}  // namespace kit
