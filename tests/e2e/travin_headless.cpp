// travin_headless: travin's window in a process of its own, without a
// screen, for the tests that run travin as another user or kill it.
//
//   travin_headless MARDO_FOLDER KOLVANDER_FOLDER_TEXT [PAUSE_AT]
//
// Goes into MARDO_FOLDER and opens Mardo.db from there, as travin starts;
// types KOLVANDER_FOLDER_TEXT into "Map van Kolvander?", picks "Bank" and
// "7 dagen", keeps "Termijn" 14, and clicks "Alle bestanden importeren".
// Every message box becomes a line "message: <text>" on standard output
// (CR and LF written as \r and \n); "finished" follows when the click is done.
//
// With PAUSE_AT, Mardo.db keeps only a few pages in memory, so that the
// import writes into the file (its originals into the rollback journal) long
// before it commits; once the progress bar of the customer import reaches
// PAUSE_AT, it writes "under way" and waits in the middle of the import until
// its standard input ends, for the test to kill it there.
//
// Exit codes: 0 finished, 1 Mardo.db could not be opened (or not set to keep
// few pages), 2 wrong arguments.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "importer/gui/dialogs.h"
#include "importer/gui/for_omv.h"
#include "importer/gui/start_up.h"

namespace {

void WriteLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class PrintedDialogs final : public kit::Dialogs {
 public:
  void Message(QWidget*, kit::MessageKind, const QString& text) override {
    std::string line = "message: ";
    for (char c : text.toUtf8().toStdString()) {
      if (c == '\r')
        line += "\\r";
      else if (c == '\n')
        line += "\\n";
      else
        line += c;
    }
    WriteLine(line);
  }
  bool Confirm(QWidget*, const QString&, const QString&) override { return false; }
  bool ChoosePrinter(QWidget*, QPrinter&) override { return false; }
};

// Blocks until standard input ends (or the process is killed).
void WaitForEndOfInput() {
  char byte;
  while (::read(STDIN_FILENO, &byte, 1) > 0) {
  }
}

int RunHeadless(int argc, char* argv[]) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: travin_headless MARDO_FOLDER KOLVANDER_FOLDER_TEXT [PAUSE_AT]\n");
    return 2;
  }
  const int pause_at = argc == 4 ? std::atoi(argv[3]) : 0;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (::chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 2;
  }
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication application(qt_argc, qt_argv);

  PrintedDialogs dialogs;
  kit::MardoOptions options;
  // Paused half-way, the import must be in the file already: the unit of
  // work gets a cache of a few pages, not the big one.
  if (pause_at > 0) options.work_cache_kib = 40;
  std::unique_ptr<kit::MardoDatabase> database =
      kit::OpenMardoOrReport(QDir::currentPath(), dialogs, options);
  if (!database) return 1;
  kit::ImportWindow window(*database, dialogs);
  window.show();
  kit::ControlOf<QLineEdit>(window, "EdiPre")->setText(QFile::decodeName(argv[2]));
  kit::ControlOf<QComboBox>(window, "CobWer")->setCurrentIndex(0);
  kit::ControlOf<QComboBox>(window, "CobWen")->setCurrentIndex(0);

  if (pause_at > 0) {
    bool paused = false;
    QProgressBar* bar = kit::ControlOf<QProgressBar>(window, "PbaAlg");
    QObject::connect(bar, &QProgressBar::valueChanged, [&, bar](int value) {
      if (paused || bar->maximum() < pause_at || value < pause_at) return;
      paused = true;
      WriteLine("under way");
      WaitForEndOfInput();
    });
  }
  kit::ControlOf<QPushButton>(window, "ButAut")->click();
  WriteLine("finished");
  return 0;
}
}  // namespace

int main(int argc, char* argv[]) {
  try {
    return RunHeadless(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "travin_headless: %s\n", e.what());
    return 1;
  }
}
