#include "importer/gui/document_printing.h"

#include <QPrinter>

namespace kit {

bool PrintDocument(const QTextDocument& document, QPrinter& printer, const QString& title) {
  // The job's name is taken when painting begins.
  printer.setDocName(title);
  PaintOnPages(document, printer);
  // Painting that cannot begin, or a job the printer refuses, leaves the
  // printer in its error state; the painting itself says nothing.
  return printer.printerState() != QPrinter::Error;
}

}  // namespace kit
