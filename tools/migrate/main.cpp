// mardo-migrate: the whole migration of a shop in one unattended command,
// on the code of plinda and travin (see --help).
#include <QCoreApplication>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "migrate_options.h"
#include "migration.h"
#include "report_output.h"

namespace {

// Qt's note that it made itself a runtime folder says nothing to an
// installer; every other message of Qt goes to standard error as usual.
void QtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"))) return;
  std::fputs((qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit().constData(), stderr);
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace kit::migrate;
  GuardStandardOutput();
  // A reader that goes away early (a pipe into head) is a report not
  // delivered, told and undone, not a silent end by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (parsed.help) {
    std::fputs(HelpText().c_str(), stdout);
    return kExitDone;
  }
  if (parsed.version) {
    std::fputs(kit::command_line::VersionText("mardo-migrate").c_str(), stdout);
    return kExitDone;
  }
  if (!parsed.options) {
    kit::command_line::PrintUsageError("mardo-migrate", parsed.error);
    if (parsed.summary_file) WriteSummaryOfUsageError(*parsed.summary_file, parsed.error);
    return kExitUsage;
  }
  // Qt takes no options from this command line. A PDF report needs fonts and
  // a paint engine, so a GUI application on the offscreen platform, which
  // needs no display; everything else runs on a core application.
  qInstallMessageHandler(QtMessages);
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  std::unique_ptr<QCoreApplication> application;
  if (ReportIsPdf(*parsed.options)) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = std::make_unique<QGuiApplication>(qt_argc, qt_argv);
  } else {
    application = std::make_unique<QCoreApplication>(qt_argc, qt_argv);
  }
  return RunMigration(*parsed.options);
}
