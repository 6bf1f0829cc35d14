// The report's lines on their way to the window's report area. Lines are
// gathered and handed over in chunks: a text area that takes each line on
// its own lays itself out once per line, which makes a long import slow.
#pragma once

#include <string>

#include "importer/core/report_sink.h"

namespace kit {

// The window's report area, as ReportBuffer hands it the lines.
class ReportView {
 public:
  virtual ~ReportView() = default;

  // Appends lines at the end, each a line of its own after what the area
  // holds: one or more whole lines of the report joined by "\n", decoded
  // where the area shows them.
  virtual void AppendLines(const Cp850Text& lines) = 0;
};

class ReportBuffer final : public ReportSink {
 public:
  explicit ReportBuffer(ReportView& view) : view_(view) {}
  ReportBuffer(const ReportBuffer&) = delete;
  ReportBuffer& operator=(const ReportBuffer&) = delete;

  // One whole line at the end; an empty text is an empty line. It shows
  // after the next Flush.
  void AddLine(const Cp850Text& line) override;
  // Hands every gathered line to the area. Call it at the end of every
  // operation and before anything can repaint the area (a message box).
  void Flush();
  bool has_pending() const { return pending_lines_ > 0; }

  // Lines gathered before a flush happens on its own.
  static constexpr int kChunkLines = 4096;

 private:
  ReportView& view_;
  std::string pending_;
  int pending_lines_ = 0;
};

}  // namespace kit
