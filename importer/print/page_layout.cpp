/*
 * Prints a document's plain text, placed in the device's dots from the paper's top left corner.
 * PaintOnPages leads: it takes the page from PrinterPageOf, lets PageFrameOf place the baselines,
 * wraps the text with PrintedLinesOn and draws what LayOutPages gives each page.
 */
#include "importer/print/page_layout.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <string>

namespace kit {
namespace {

QString Utf16(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A point of the paper (in points) in the device's dots.
QPointF InDots(const QPointF& points, const QPagedPaintDevice& device) {
  return {points.x() * device.logicalDpiX() / 72, points.y() * device.logicalDpiY() / 72};
}

}  // namespace

PrinterPage PrinterPageOf(const QPagedPaintDevice& device) {
  const QPageLayout layout = device.pageLayout();
  QPageLayout at_the_edge = layout;
  at_the_edge.setMargins(layout.minimumMargins());
  const QPoint paper = InDots(layout.fullRect(QPageLayout::Point).bottomRight(), device).toPoint();
  const QRectF printable = at_the_edge.paintRect(QPageLayout::Point);
  const QPoint printable_top_left = InDots(printable.topLeft(), device).toPoint();
  // Both corners are rounded before the size is taken as their difference, so left plus width is
  // exactly the rounded right edge.
  const QPoint printable_end = InDots(printable.bottomRight(), device).toPoint();
  return {device.logicalDpiX(),
          device.logicalDpiY(),
          paper.x(),
          paper.y(),
          printable_top_left.x(),
          printable_top_left.y(),
          printable_end.x() - printable_top_left.x(),
          printable_end.y() - printable_top_left.y()};
}

std::vector<std::string_view> PrintedLinesOn(const QPagedPaintDevice& device, std::string_view text,
                                             const QFont& font, int frame_width) {
  QFont measured = font;
  // Only the copy is sized in pixels: its pointSize() is -1 from here on, so the width below is
  // scaled by font's own.
  measured.setPixelSize(kMeasuringSize);
  measured.setKerning(false);
  const QFontMetrics metrics(measured);
  return PrintedLines(
      text,
      [&](std::string_view piece) {
        // A piece measured 2048 wide, at 10 points and 1200 dots per inch, comes to 166.67 and so
        // gives 167 dots.
        return WidthInDots(metrics.horizontalAdvance(Utf16(piece)), font.pointSize(),
                           device.logicalDpiX());
      },
      frame_width);
}

void PaintOnPages(const QTextDocument& document, QPagedPaintDevice& device) {
  const QFont font = document.defaultFont();
  const PageFrame frame = PageFrameOf(PrinterPageOf(device), font.pointSize());
  // The lines are views into this string, so it must outlive the drawing below.
  const std::string text = document.toPlainText().toStdString();
  const std::vector<std::string_view> lines = PrintedLinesOn(device, text, font, frame.width);
  // A device that cannot begin painting keeps its error state for the caller.
  QPainter painter;
  if (!painter.begin(&device)) return;
  painter.setFont(font);
  // The painter's origin is the top left of the layout's paint rectangle:
  // moved to the paper's, where the frame is measured from.
  painter.translate(-InDots(device.pageLayout().paintRect(QPageLayout::Point).topLeft(), device));
  bool first_page = true;
  for (const PrintedPage& page : LayOutPages(lines.size(), frame.baselines.size())) {
    // begin() has opened the first page already; a later page that cannot be opened ends the loop,
    // and end() still runs.
    if (!first_page && !device.newPage()) break;
    first_page = false;
    // With 60 baselines, 130 lines make pages of 60, 60 and 10, so i stays within the baselines.
    for (std::size_t i = 0; i < page.count; ++i)
      painter.drawText(frame.left, frame.baselines[i], Utf16(lines[page.first + i]));
  }
  painter.end();
}

}  // namespace kit
