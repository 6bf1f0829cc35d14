// Where an import or check writes its report: whole lines, appended in
// order. The window shows them in its report area, mardo-migrate keeps them
// for its report file, the tests keep them as a list.
#pragma once

#include <string_view>

#include "importer/core/finding_lines.h"

namespace kit {

class ReportSink {
 public:
  virtual ~ReportSink() = default;

  // Appends one whole line at the end (an empty text appends an empty line).
  // Texts are byte strings of the legacy character set.
  virtual void AddLine(std::string_view line) = 0;
  // Appends the line of a finding that an import or check raised, made from
  // its kind and values (LineOf): a sink that shows the report shows the
  // line, one that counts findings counts them by kind.
  virtual void AddFinding(const Finding& finding) { AddLine(LineOf(finding)); }
};

}  // namespace kit
