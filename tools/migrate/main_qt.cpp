// mardo-migrate where Qt is at hand: a PDF report is laid out as travin
// prints it.
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "tools/migrate/command.h"
#include "tools/migrate/report_pdf.h"

namespace {

// Qt's note that it made itself a runtime folder says nothing to an
// installer; every other message of Qt goes to standard error as usual.
void QtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"))) return;
  std::fputs((qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit().constData(), stderr);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::unique_ptr<QGuiApplication> application;
  // Qt takes no options from this command line. Fonts and a paint engine
  // come with a GUI application on the offscreen platform, which needs no
  // display.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  auto start_pdf = [&]() -> kit::migrate::PdfLayout {
    qInstallMessageHandler(QtMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = std::make_unique<QGuiApplication>(qt_argc, qt_argv);
    return &kit::migrate::ReportPdf;
  };
  return kit::migrate::RunCommand(kit::command_line::Utf8Arguments(argc, argv), start_pdf);
}
