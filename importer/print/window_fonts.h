// The window's fonts in Qt. It asks for the fonts of its Windows design
// (the layout's, window_layout.h: "MS Sans Serif" 8 pt, the report in
// "Arial" 8 pt); where the platform lacks them, Liberation Sans stands in
// (package fonts-liberation2). It has Arial's metrics; MS Sans Serif's
// letters are narrower, and Liberation Sans is drawn narrower for it, so
// that every caption takes the room it was laid out in on every machine with
// the kit's packages.
#pragma once

#include <QFont>

#include "window_layout.h"

namespace kit {

// Registers the stand-ins once; later calls do nothing.
void InstallFontSubstitutes();

// A font of the layout as Qt draws it: its family, or the stand-in for it
// at the stand-in's width, at its size.
QFont FontOf(const layout::Font& font);

QFont ReportFont();  // the report's font

}  // namespace kit
