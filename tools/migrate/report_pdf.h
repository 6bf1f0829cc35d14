// The report as a PDF, laid out as travin prints it.
#pragma once

#include <string>
#include <vector>

namespace kit::migrate {

// REQUIRES a QGuiApplication. The bytes of a PDF that shows lines (legacy
// bytes), titled as the window's printouts.
std::string ReportPdf(const std::vector<std::string>& lines);

}  // namespace kit::migrate
