// The copy of Mardo.db a run makes before it changes anything.
#pragma once

#include <optional>
#include <string>

#include "importer/db/mardo_database.h"
#include "tools/migrate/migrate_options.h"
#include "tools/migrate/run_record.h"

namespace kit::migrate {

// The copy of Mardo.db made before the run changes anything, through
// SQLite's online backup: consistent even while other programs read the
// file. It is made inside the run's write lock, once the run knows it will
// import (a run that is refused makes none), through a second connection
// that only reads (SQLite copies no database through a connection that is
// writing): it holds Mardo.db as the run found it. It is written under a
// name of its own, private until whole,
// then given Mardo.db's permissions and renamed, so that a run stopped or
// killed meanwhile leaves no half copy under a backup's name. Its path, or
// nothing after telling why the run stops.
std::optional<std::string> BackUp(const MigrateOptions& options, MardoDatabase& database,
                                  RunRecord& run);

}  // namespace kit::migrate
