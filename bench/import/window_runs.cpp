#include "bench/import/window_runs.h"

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <chrono>
#include <stdexcept>

#include "tools/mardo_db/create_mardo_db.h"

namespace kit::bench {

void MakeFreshMardo(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const std::string error = CreateMardoDatabase(folder, ExistingDatabase::kReplace);
  if (!error.empty()) throw std::runtime_error(folder.string() + ": " + error);
  // Every run is timed on a fresh Mardo.db: nothing written before it (the
  // sample folder, plinda's files, the runs before) is still on its way to
  // the disk then, for its syncs to wait behind.
  ::sync();
}

void SettleEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

BenchWindow::BenchWindow(const std::filesystem::path& mardo_folder,
                         const std::string& kolvander_text) {
  std::string error;
  database_ = MardoDatabase::Open(mardo_folder, &error);
  if (!database_) throw std::runtime_error(error);
  window_ = std::make_unique<ImportWindow>(*database_, dialogs_);
  window_->show();
  SettleEvents();
  ControlOf<QLineEdit>(*window_, "EdiPre")
      ->setText(QFile::decodeName(QByteArray::fromStdString(kolvander_text)));
  ControlOf<QComboBox>(*window_, "CobWer")->setCurrentIndex(0);
  ControlOf<QComboBox>(*window_, "CobWen")->setCurrentIndex(0);
  ControlOf<QLineEdit>(*window_, "EdiTer")->setText(QStringLiteral("14"));
  SettleEvents();
}

BenchWindow::~BenchWindow() {
  window_.reset();
  database_.reset();
}

double BenchWindow::Click(QPushButton* button) {
  if (!button->isEnabled())
    throw std::runtime_error(button->objectName().toStdString() + " is disabled");
  const auto start = std::chrono::steady_clock::now();
  button->click();
  SettleEvents();
  // The report may still be laid out bit by bit by the event loop: finish it.
  ControlOf<QPlainTextEdit>(*window_, "RicAut")->document()->size();
  const auto end = std::chrono::steady_clock::now();
  if (!dialogs_.messages.empty())
    throw std::runtime_error(button->objectName().toStdString() + " showed the message \"" +
                             dialogs_.messages.front().toStdString() + "\"");
  return std::chrono::duration<double>(end - start).count();
}

std::vector<std::pair<std::string, std::int64_t>> TableCounts(MardoDatabase& database) {
  std::vector<std::pair<std::string, std::int64_t>> counts;
  for (const auto& table : database.tables()) counts.emplace_back(table->name(), table->RowCount());
  return counts;
}

}  // namespace kit::bench
