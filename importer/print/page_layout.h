// A document laid out on pages and painted there: how travin prints its
// report and help text, and how mardo-migrate writes the report as a PDF.
// QtGui only, so that a command without windows lays it out the same way.
#pragma once

#include <QString>

class QPagedPaintDevice;
class QTextDocument;

namespace kit {

// Dots per inch of a printout (QPrinter::HighResolution gives the same on a
// PDF).
inline constexpr int kPrintResolution = 1200;

// Paints the plain text of document on device as one job, in the document's
// default font: its lines wrapped and spread over the printable area of as
// many pages as they need, as every window of the kit prints them
// (print_pages.h). The document itself is not changed. The job's title must
// be set on the device before (painting takes it at its start).
void PaintOnPages(const QTextDocument& document, QPagedPaintDevice& device);

}  // namespace kit
