/*
 * Takes the command line from raw arguments to an exit code. The arguments are parsed once; help,
 * version and a refused line each end here, before a PDF layout or a migration is started.
 * Otherwise the exit code is what RunMigration returns.
 */
#include "tools/migrate/command.h"

#include <cstdio>

#include "command_line/command_line.h"
#include "tools/migrate/migrate_options.h"
#include "tools/migrate/report_output.h"
#include "tools/migrate/stop_signals.h"

namespace kit::migrate {

int RunCommand(const std::vector<std::string>& args, const StartPdf& start_pdf) {
  GuardStandardOutput();
  CatchStopSignals();
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (parsed.help) {
    std::fputs(HelpText().c_str(), stdout);
    return kExitDone;
  }
  if (parsed.version) {
    std::fputs(command_line::VersionText("mardo-migrate").c_str(), stdout);
    return kExitDone;
  }
  if (!parsed.options) {
    command_line::PrintUsageError("mardo-migrate", parsed.error);
    // A summary that cannot be written is told why; the exit code stays
    // that of the command line.
    if (parsed.summary_file)
      static_cast<void>(WriteSummaryOfUsageError(*parsed.summary_file, parsed.error));
    return kExitUsage;
  }
  // start_pdf is tested before it is called, because calling an empty std::function throws.
  // Without a PDF report the layout is null.
  const PdfLayout pdf = ReportIsPdf(*parsed.options) && start_pdf ? start_pdf() : nullptr;
  return RunMigration(*parsed.options, pdf);
}

}  // namespace kit::migrate
