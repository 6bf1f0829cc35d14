#include "report_area.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "legacy_text.h"

namespace kit {

void ReportArea::AddLine(std::string_view line) {
  if (pending_lines_ > 0) pending_ += u'\n';
  pending_ += LegacyText(line);
  if (++pending_lines_ >= kChunkLines) Flush();
}

void ReportArea::Flush() {
  if (pending_lines_ == 0) return;
  QTextDocument& document = *area_.document();
  QTextCursor cursor(&document);
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  // Each line is a paragraph of its own. Only the very first line of an
  // untouched area goes into the empty paragraph the area starts with.
  if (wrote_any_ || !document.isEmpty()) cursor.insertBlock();
  cursor.insertText(pending_);
  cursor.endEditBlock();
  wrote_any_ = true;
  pending_.clear();
  pending_lines_ = 0;
}

}  // namespace kit
