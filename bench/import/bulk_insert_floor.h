// The floor the automatic import is measured against: the rows it produced,
// read back, inserted again into an empty Mardo.db as bare SQLite allows
// through Qt's QSQLITE driver (the driver travin uses): one prepared INSERT
// per table, every value bound, all in one transaction.
#pragma once

#include <QSqlDatabase>
#include <QVariant>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kit::bench {

// The rows of one table, every column but the hidden "Key", in key order.
struct TableRows {
  std::string table;
  std::vector<std::string> columns;
  std::vector<std::vector<QVariant>> rows;
};

// The five tables the imports fill. Throws std::runtime_error on a database error.
std::vector<TableRows> ReadImportedRows(const QSqlDatabase& db);

std::int64_t RowTotal(const std::vector<TableRows>& tables);

// Seconds to insert every row into folder/Mardo.db, which must be empty:
// from the start of the transaction to its commit. Throws
// std::runtime_error on a database error.
double TimeBulkInsert(const std::filesystem::path& folder, const std::vector<TableRows>& tables);

}  // namespace kit::bench
