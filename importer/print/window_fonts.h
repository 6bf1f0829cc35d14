// The window's fonts in Qt, from the family and size (in points) a caller's
// layout gives (window_layout.h asks for "MS Sans Serif" 8 pt, the report in
// "Arial" 8 pt); this library knows no layout. Where the platform lacks a
// family, Liberation Sans stands in (package fonts-liberation2). It has
// Arial's metrics; MS Sans Serif's letters are narrower, and Liberation Sans
// is drawn narrower for it, so that every caption takes the room it was laid
// out in on every machine with the kit's packages.
#pragma once

#include <QFont>
#include <string_view>

namespace kit {

// A font as Qt draws it: its family, or the stand-in for it at the
// stand-in's width, at its size. The first font of a family registers the
// stand-in for that family.
QFont FontOf(std::string_view family, int point_size);

// The report's font: FontOf's, laid out as a long report is laid out
// fastest.
QFont ReportFont(std::string_view family, int point_size);

}  // namespace kit
