// The report as a PDF, laid out as travin prints it.
#pragma once

#include <string>
#include <vector>

#include "importer/core/text_types.h"

namespace kit::migrate {

// REQUIRES a QGuiApplication. The bytes of a PDF that shows the header
// (UTF-8), an empty line and the report's lines (legacy text), titled as
// the window's printouts (a dry run's says so); the header is also its
// subject.
std::string ReportPdf(const std::vector<std::string>& header, const std::vector<Cp850Text>& lines,
                      bool dry_run);

}  // namespace kit::migrate
