// Printing a text area's whole text as one print job.
#pragma once

#include <QString>

class QPrinter;
class QTextDocument;

namespace kit {

// The document title of every printout of the window.
inline constexpr const char* kPrintTitle = "Zichzelf";

// Prints document on printer as one job named title: laid out over the
// printable area of as many pages as it needs, from the top of the first
// page, in the document's fonts, without header, footer or page number. The
// document itself is not changed (a copy is laid out for the printer).
void PrintDocument(const QTextDocument& document, QPrinter& printer, const QString& title);

}  // namespace kit
