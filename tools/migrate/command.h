// mardo-migrate as a command: its arguments read, --help and --version
// answered, a wrong command line told (and put in the JSON summary), then
// the run. Each build's main gives it the arguments as the kit's texts
// (UTF-8 on Windows) and what it has for a PDF report.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/migrate/migration.h"

namespace kit::migrate {

// Sets up what laying out a PDF needs and returns the layout; called once,
// before the run, when the report is to be a PDF.
using StartPdf = std::function<PdfLayout()>;

// REQUIRES args without the program's name. start_pdf may be empty: the build
// has no PDF layout. Returns the exit code.
int RunCommand(const std::vector<std::string>& args, const StartPdf& start_pdf);

}  // namespace kit::migrate
