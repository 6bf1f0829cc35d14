#include "page_layout.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <string>

#include "print_pages.h"

namespace kit {
namespace {

QString Utf16(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

void PaintOnPages(const QTextDocument& document, QPagedPaintDevice& device) {
  const QFont font = document.defaultFont();
  // Measured in the device's own units, as it paints them.
  const QFontMetrics metrics(font, &device);
  const std::string text = document.toPlainText().toStdString();
  const std::vector<std::string_view> lines = PrintedLines(
      text, [&](std::string_view piece) { return metrics.horizontalAdvance(Utf16(piece)); },
      device.width());
  const int line_height = std::max(1, metrics.lineSpacing());
  // A device that cannot begin painting keeps its error state for the caller.
  QPainter painter;
  if (!painter.begin(&device)) return;
  painter.setFont(font);
  bool first_page = true;
  // The painter's origin is the top left of the printable area.
  for (const PrintedPage& page : LayOutPages(lines.size(), line_height, device.height())) {
    if (!first_page && !device.newPage()) break;
    first_page = false;
    for (std::size_t i = 0; i < page.count; ++i) {
      painter.drawText(0, static_cast<int>(i) * line_height + metrics.ascent(),
                       Utf16(lines[page.first + i]));
    }
  }
  painter.end();
}

}  // namespace kit
