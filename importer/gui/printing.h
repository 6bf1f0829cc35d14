// Printing a text area's whole text as one print job.
#pragma once

#include <QString>

#include "page_layout.h"

class QPrinter;
class QTextDocument;

namespace kit {

// Prints document on printer as one job named title, laid out as
// PaintOnPages lays it out.
void PrintDocument(const QTextDocument& document, QPrinter& printer, const QString& title);

}  // namespace kit
