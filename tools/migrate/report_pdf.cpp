#include "tools/migrate/report_pdf.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <QTextDocument>

#include "importer/app/window_layout.h"
#include "importer/core/travin_texts.h"
#include "importer/print/page_layout.h"
#include "importer/print/window_fonts.h"
#include "importer/qt_text/legacy_text.h"

namespace kit::migrate {

namespace {

// The document's metadata: its title, as the window's printouts have it,
// and the header as its description (the subject; Qt's PDF writer sets the
// title alone in the document's information dictionary).
QByteArray Metadata(const QString& title, const QString& description) {
  return QStringLiteral(
             "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
             "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
             "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
             "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
             "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt>"
             "</dc:description>\n"
             "</rdf:Description>\n"
             "</rdf:RDF>\n"
             "</x:xmpmeta>\n"
             "<?xpacket end=\"w\"?>")
      .arg(title.toHtmlEscaped(), description.toHtmlEscaped())
      .toUtf8();
}

}  // namespace

std::string ReportPdf(const std::vector<std::string>& header, const std::vector<Cp850Text>& lines,
                      bool dry_run) {
  const QString title = QtText(Cp850Text(texts::kPrintTitle)) +
                        (dry_run ? QStringLiteral(" (dry run: nothing was changed)") : QString());
  // The report area's document: its lines as paragraphs in the report font,
  // under the header.
  QTextDocument document;
  const layout::Font& font = layout::TheWindow().report_font;
  document.setDefaultFont(ReportFont(font.family, font.point_size));
  QStringList head;
  for (const std::string& line : header) head << QString::fromStdString(line);
  QStringList text = head;
  text << QString();
  for (const Cp850Text& line : lines) text << QtText(line);
  document.setPlainText(text.join(u'\n'));

  // Laid out in memory: the file is written whole, as a text report is.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(kPrintResolution);
    writer.setTitle(title);
    writer.setDocumentXmpMetadata(Metadata(title, head.join(QStringLiteral("; "))));
    PaintOnPages(document, writer);
  }
  return pdf.data().toStdString();
}

}  // namespace kit::migrate
