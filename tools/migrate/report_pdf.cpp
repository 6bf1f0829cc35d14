#include "report_pdf.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <QTextDocument>

#include "legacy_text.h"
#include "page_layout.h"
#include "window_fonts.h"

namespace kit::migrate {

std::string ReportPdf(const std::vector<std::string>& lines) {
  // The report area's document: its lines as paragraphs in the report font.
  QTextDocument document;
  document.setDefaultFont(ReportFont());
  QStringList text;
  for (const std::string& line : lines) text << LegacyText(line);
  document.setPlainText(text.join(u'\n'));

  // Laid out in memory: the file is written whole, as a text report is.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(kPrintResolution);
    writer.setTitle(QString::fromLatin1(kPrintTitle));
    PaintOnPages(document, writer);
  }
  return pdf.data().toStdString();
}

}  // namespace kit::migrate
