#include "printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>

#include <memory>

namespace kit {

void PrintDocument(const QTextDocument& document, QPrinter& printer, const QString& title) {
  // The job's name is taken when painting begins.
  printer.setDocName(title);

  std::unique_ptr<QTextDocument> copy(document.clone());
  // Laid out in the printer's own units and cut into pages of its printable
  // area, the copy counts as paginated: QTextDocument::print then adds no
  // page numbers and no margin of its own.
  copy->documentLayout()->setPaintDevice(&printer);
  copy->setDocumentMargin(0);
  QTextOption wrapping = copy->defaultTextOption();
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  copy->setDefaultTextOption(wrapping);
  copy->setPageSize(QSizeF(printer.width(), printer.height()));
  copy->print(&printer);
}

}  // namespace kit
