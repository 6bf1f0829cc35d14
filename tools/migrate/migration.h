// mardo-migrate's run: the settings, plinda's conversion, Mardo.db, the
// automatic import, the report and the summary.
#pragma once

#include <string>
#include <vector>

#include "importer/core/text_types.h"
#include "tools/migrate/exit_codes.h"
#include "tools/migrate/migrate_options.h"

namespace kit::migrate {

// Lays the report out as a PDF: the header (UTF-8) and the report's lines
// (legacy text), titled as a dry run's where it is one. Null in a build
// that has none; a PDF report is refused then, before anything changes.
using PdfLayout = std::string (*)(const std::vector<std::string>& header,
                                  const std::vector<Cp850Text>& lines, bool dry_run);

// Writes the report to standard output or its file, messages and the
// summary to standard error; returns the exit code.
int RunMigration(const MigrateOptions& options, PdfLayout pdf);

// Writes the JSON summary of a command line that could not be read (exit
// 1) to file; false after telling why it could not.
[[nodiscard]] bool WriteSummaryOfUsageError(const std::string& file, const std::string& error);

// Whether the report is to be laid out as a PDF (FILE ends in ".pdf").
bool ReportIsPdf(const MigrateOptions& options);

}  // namespace kit::migrate
