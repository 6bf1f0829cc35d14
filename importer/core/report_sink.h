// Where an import or check writes its report: whole lines, appended in
// order. The window shows them in its report area, mardo-migrate keeps them
// for its report file, the tests keep them as a list.
#pragma once

#include "importer/core/finding_lines.h"
#include "importer/core/text_types.h"

namespace kit {

class ReportSink {
 public:
  virtual ~ReportSink() = default;

  // Appends one whole line at the end (an empty text appends an empty line).
  // The report is legacy text: its lines stay bytes until they are shown or
  // printed.
  virtual void AddLine(const Cp850Text& line) = 0;
  // Appends the line of a finding that an import or check raised, made from
  // its kind and values (LineOf): a sink that shows the report shows the
  // line, one that counts findings counts them by kind.
  virtual void AddFinding(const Finding& finding) { AddLine(Cp850Text(LineOf(finding))); }
};

}  // namespace kit
