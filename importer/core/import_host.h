// What a front end lends an operation, by concern. Each part is a narrow
// interface of its own (or, for the settings, a value); a front end
// implements the parts it provides and hands them over bundled here:
// - a check gets the report, the progress and the tables;
// - an import gets those, the settings read when it started, and the
//   message boxes.
// The references must outlive the operation.
#pragma once

#include "importer/core/import_progress.h"
#include "importer/core/import_settings.h"
#include "importer/core/import_tables.h"
#include "importer/core/message_boxes.h"
#include "importer/core/report_sink.h"

namespace kit {

struct CheckHost {
  ReportSink& report;
  ImportProgress& progress;
  ImportTables& tables;
};

struct ImportHost : CheckHost {
  const ImportSettings& settings;
  MessageBoxes& messages;
};

}  // namespace kit
