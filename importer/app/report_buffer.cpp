#include "importer/app/report_buffer.h"

namespace kit {

void ReportBuffer::AddLine(std::string_view line) {
  if (pending_lines_ > 0) pending_ += '\n';
  pending_ += line;
  if (++pending_lines_ >= kChunkLines) Flush();
}

void ReportBuffer::Flush() {
  if (pending_lines_ == 0) return;
  view_.AppendLines(pending_);
  pending_.clear();
  pending_lines_ = 0;
}

}  // namespace kit
