// What mardo-migrate looks at before it changes anything, so that a run
// that cannot go to its end stops first, and a dry run ends as the real run
// would: the customer settings, where the report and the summary go, the
// transfer files, and whether the folders and files the run writes can be
// written.
#pragma once

#include <filesystem>
#include <optional>

#include "tools/migrate/command_host.h"
#include "tools/migrate/migration.h"
#include "tools/migrate/result_file.h"
#include "tools/migrate/run_outputs.h"
#include "tools/migrate/run_record.h"

namespace kit::migrate {

// The settings as the window would hold them, tested as the window tests
// them (CheckCustomerSettings), or nothing after telling why in the window's
// words.
std::optional<ImportSettings> Settings(const MigrateOptions& options, RunRecord& run);

// A Mardo.db that no one may write (no write bit at all) is refused whoever
// runs the command: the system's administrator could write it anyway, and
// would change a file that its owner marked as not to be changed. Looked at
// in the file itself, each time it is asked: true after telling why.
bool MarkedReadOnly(const std::filesystem::path& mardo_db, RunRecord& run);

// The run's files, as the result files must not replace them.
RunFiles FilesOf(const MigrateOptions& options);

// What is wrong before anything is touched: a setting, where the report is
// to go, a transfer file, or a folder or file the run writes. The exit
// code, after telling why (run.stopped_in says where).
std::optional<int> RefusedAtTheStart(const MigrateOptions& options, PdfLayout pdf,
                                     RunOutputs& outputs, RunRecord& run);

}  // namespace kit::migrate
