#include "page_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QTextDocument>
#include <QTextOption>
#include <memory>

namespace kit {

void PaintOnPages(const QTextDocument& document, QPagedPaintDevice& device) {
  std::unique_ptr<QTextDocument> copy(document.clone());
  // Laid out in the device's own units and cut into pages of its printable
  // area, the copy counts as paginated: QTextDocument::print then adds no
  // page numbers and no margin of its own.
  copy->documentLayout()->setPaintDevice(&device);
  copy->setDocumentMargin(0);
  QTextOption wrapping = copy->defaultTextOption();
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  copy->setDefaultTextOption(wrapping);
  copy->setPageSize(QSizeF(device.width(), device.height()));
  copy->print(&device);
}

}  // namespace kit
