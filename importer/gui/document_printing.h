// Printing a text area's whole text as one print job.
#pragma once

#include <QString>

#include "importer/print/page_layout.h"

class QPrinter;
class QTextDocument;

namespace kit {

// Prints document on printer as one job named title, laid out as
// PaintOnPages lays it out. False when the printer did not take the job
// (it could not be opened or failed while printing).
bool PrintDocument(const QTextDocument& document, QPrinter& printer, const QString& title);

}  // namespace kit
