// mardo-migrate's run: the settings, plinda's conversion, Mardo.db, the
// automatic import, the report and the summary.
#pragma once

#include "migrate_options.h"

namespace kit::migrate {

inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitSettings = 2;
inline constexpr int kExitConversion = 3;
inline constexpr int kExitImport = 4;
inline constexpr int kExitDatabase = 5;
inline constexpr int kExitReport = 6;  // the report could not be delivered; the run was undone

// REQUIRES a QCoreApplication (a QGuiApplication when the report is a PDF).
// Writes the report to standard output or its file, messages and the
// summary to standard error; returns the exit code.
int RunMigration(const MigrateOptions& options);

// Whether the report is to be laid out as a PDF (FILE ends in ".pdf").
bool ReportIsPdf(const MigrateOptions& options);

}  // namespace kit::migrate
