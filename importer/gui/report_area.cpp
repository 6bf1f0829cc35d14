#include "importer/gui/report_area.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "importer/app/window_layout.h"
#include "importer/print/window_fonts.h"
#include "importer/qt_text/legacy_text.h"

namespace kit {

ReportArea::ReportArea(QPlainTextEdit& area) : area_(area) {
  const layout::Font& font = layout::TheWindow().report_font;
  area_.setFont(ReportFont(font.family, font.point_size));
  area_.setUndoRedoEnabled(false);
}

void ReportArea::AppendLines(const Cp850Text& lines) {
  QTextDocument& document = *area_.document();
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  // Each line is a paragraph of its own. Only the very first line of an
  // untouched area goes into the empty paragraph the area starts with.
  if (wrote_any_ || !document.isEmpty()) cursor.insertBlock();
  cursor.insertText(QtText(lines));
  cursor.endEditBlock();
  wrote_any_ = true;
}

}  // namespace kit
