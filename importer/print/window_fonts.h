// The window's fonts in Qt. It asks for the fonts of its Windows design
// (the layout's, window_layout.h: "MS Sans Serif" 8 pt, the report in
// "Arial" 8 pt); where the platform
// lacks them they are mapped to Liberation Sans, which has Arial's metrics
// (package fonts-liberation2), so every caption fits the sizes it was laid
// out in on every machine with the kit's packages.
#pragma once

#include <QFont>

namespace kit {

// Registers the substitutes once; later calls do nothing.
void InstallFontSubstitutes();

QFont WindowFont();  // the controls' font
QFont ReportFont();  // the report's font

}  // namespace kit
