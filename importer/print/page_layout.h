// A document laid out on pages and painted there: how travin prints its
// report and help text, and how mardo-migrate writes the report as a PDF.
// QtGui only, so that a command without windows lays it out the same way.
#pragma once

#include <string_view>
#include <vector>

#include "importer/print/print_pages.h"

class QFont;
class QPagedPaintDevice;
class QTextDocument;

namespace kit {

// Dots per inch of a printout (QPrinter::HighResolution gives the same on a
// PDF).
inline constexpr int kPrintResolution = 1200;

// The device's page as print_pages.h measures it, in the device's dots: its
// paper as its page layout gives it, printable but for the page layout's
// minimum margins (a PDF's are none), as Qt paints anywhere else on the
// paper whatever margins the layout sets.
PrinterPage PrinterPageOf(const QPagedPaintDevice& device);

// The printed lines of a text (UTF-8) on device in font (sized in points),
// wrapped to the width of a frame (PrintedLines), measured as print_pages.h
// measures them. The pieces are views of text.
std::vector<std::string_view> PrintedLinesOn(const QPagedPaintDevice& device, std::string_view text,
                                             const QFont& font, int frame_width);

// Paints the plain text of document on device as one job, in the document's
// default font (sized in points): its lines wrapped and spread over as many
// pages as they need, in the frame that print_pages.h gives the device's
// page, as every window of the kit prints them. The document itself is not
// changed. The job's title must be set on the device before (painting takes
// it at its start).
void PaintOnPages(const QTextDocument& document, QPagedPaintDevice& device);

}  // namespace kit
