// The report's text area: the lines of ReportBuffer (report_buffer.h)
// inserted through one cursor inside an edit block, each chunk at once, in
// the report's font as it is laid out fastest (ReportFont). The report only
// grows: the area keeps no undo, which would take lines of it away again.
#pragma once

#include "importer/app/report_buffer.h"

class QPlainTextEdit;

namespace kit {

class ReportArea final : public ReportView {
 public:
  explicit ReportArea(QPlainTextEdit& area);
  ReportArea(const ReportArea&) = delete;
  ReportArea& operator=(const ReportArea&) = delete;

  void AppendLines(const Cp850Text& lines) override;

 private:
  QPlainTextEdit& area_;
  bool wrote_any_ = false;
};

}  // namespace kit
