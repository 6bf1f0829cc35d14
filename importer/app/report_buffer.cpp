/*
 * Joins report lines with "\n" and hands them to the view in one piece, at the latest with the
 * 4096th line.
 */
#include "importer/app/report_buffer.h"

#include <utility>

namespace kit {

void ReportBuffer::AddLine(const Cp850Text& line) {
  // Goes by the count, as a first empty line leaves pending_ empty yet still needs its separator.
  if (pending_lines_ > 0) pending_ += '\n';
  pending_ += line.bytes();
  if (++pending_lines_ >= kChunkLines) Flush();
}

void ReportBuffer::Flush() {
  if (pending_lines_ == 0) return;
  view_.AppendLines(Cp850Text(std::move(pending_)));
  pending_.clear();
  pending_lines_ = 0;
}

}  // namespace kit
