#include "report_pdf.h"

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <QTextDocument>

#include "legacy_text.h"
#include "page_layout.h"
#include "window_fonts.h"

namespace kit::migrate {

std::string WriteReportPdf(const std::vector<std::string>& lines, const std::string& path) {
  // The report area's document: its lines as paragraphs in the report font.
  QTextDocument document;
  document.setDefaultFont(ReportFont());
  QStringList text;
  for (const std::string& line : lines) text << LegacyText(line);
  document.setPlainText(text.join(u'\n'));

  const QString file = QFile::decodeName(QByteArray::fromStdString(path));
  QPdfWriter writer(file);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(kPrintResolution);
  writer.setTitle(QString::fromLatin1(kPrintTitle));
  PaintOnPages(document, writer);
  if (!QFile::exists(file) || QFile(file).size() == 0) return "cannot write the report to " + path;
  return "";
}

}  // namespace kit::migrate
