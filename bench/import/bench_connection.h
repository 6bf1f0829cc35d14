// A connection of the benchmark's own to a Mardo.db, through Qt's QSQLITE
// driver; closed and removed with the object.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "mardo_database.h"

namespace kit::bench {

class BenchConnection {
 public:
  explicit BenchConnection(const std::filesystem::path& folder) {
    static int counter = 0;
    name_ = QStringLiteral("bench-%1").arg(counter++);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(QString::fromStdString((folder / kMardoFileName).string()));
    if (!db_.open())
      throw std::runtime_error(folder.string() + ": " + db_.lastError().text().toStdString());
  }
  ~BenchConnection() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  BenchConnection(const BenchConnection&) = delete;
  BenchConnection& operator=(const BenchConnection&) = delete;

  QSqlDatabase& db() { return db_; }

 private:
  QString name_;
  QSqlDatabase db_;
};

}  // namespace kit::bench
