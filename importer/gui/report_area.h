// Appending the report's lines to its text area. Lines are gathered and
// inserted in chunks through one cursor inside an edit block: inserting each
// line on its own costs a layout per line, which makes a long import slow.
#pragma once

#include <QString>
#include <string_view>

#include "report_sink.h"

class QPlainTextEdit;

namespace kit {

class ReportArea final : public ReportSink {
 public:
  explicit ReportArea(QPlainTextEdit& area) : area_(area) {}
  ReportArea(const ReportArea&) = delete;
  ReportArea& operator=(const ReportArea&) = delete;

  // One whole line (bytes of the legacy character set) at the end; an empty
  // text is an empty line. It shows after the next Flush.
  void AddLine(std::string_view line) override;
  // Puts every gathered line into the area. Call it at the end of every
  // operation and before anything can repaint the area (a message box).
  void Flush();
  bool has_pending() const { return pending_lines_ > 0; }

  // Lines gathered before a flush happens on its own.
  static constexpr int kChunkLines = 4096;

 private:
  QPlainTextEdit& area_;
  QString pending_;
  int pending_lines_ = 0;
  bool wrote_any_ = false;
};

}  // namespace kit
