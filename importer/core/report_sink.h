// Where an import or check writes its report: whole lines, appended in
// order. The window shows them in its report area, mardo-migrate keeps them
// for its report file, the tests keep them as a list.
#pragma once

#include <string_view>

namespace kit {

class ReportSink {
 public:
  virtual ~ReportSink() = default;

  // Appends one whole line at the end (an empty text appends an empty line).
  // Texts are byte strings of the legacy character set.
  virtual void AddLine(std::string_view line) = 0;
};

}  // namespace kit
