// The report as a PDF file, laid out as travin prints it.
#pragma once

#include <string>
#include <vector>

namespace kit::migrate {

// REQUIRES a QGuiApplication. Writes lines (legacy bytes) to path as a PDF
// titled as the window's printouts. Returns an empty text, or why it failed.
std::string WriteReportPdf(const std::vector<std::string>& lines, const std::string& path);

}  // namespace kit::migrate
