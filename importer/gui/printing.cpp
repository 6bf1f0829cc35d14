#include "printing.h"

#include <QPrinter>

namespace kit {

void PrintDocument(const QTextDocument& document, QPrinter& printer, const QString& title) {
  // The job's name is taken when painting begins.
  printer.setDocName(title);
  PaintOnPages(document, printer);
}

}  // namespace kit
