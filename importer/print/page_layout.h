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

// Paints document on device as one job: laid out over the printable area of
// as many pages as it needs, from the top of the first page, in the
// document's fonts, without header, footer or page number. The document
// itself is not changed (a copy is laid out for the device). The job's
// title must be set on the device before (painting takes it at its start).
void PaintOnPages(const QTextDocument& document, QPagedPaintDevice& device);

}  // namespace kit
