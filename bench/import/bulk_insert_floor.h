// The rows the automatic import produced, read back, and the same rows
// inserted into an empty Mardo.db through Qt's QSQLITE driver (the driver
// travin uses): one prepared INSERT per table, every value bound, all in one
// transaction; beside the C-API floor (c_api_floor.h) it shows what Qt's
// binding costs.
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

struct FloorTimes {
  double total = 0;                 // from the start of the transaction to its commit
  double cpu = 0;                   // the CPU time (user + system) of the same stretch
  std::vector<double> per_table;    // each table's inserts, in the order given
};

// The CPU time (user + system) this process has used so far, in seconds.
double ProcessCpuSeconds();

// Inserts every row into folder/Mardo.db, which must be empty, and times it.
// Throws std::runtime_error on a database error.
FloorTimes TimeBulkInsert(const std::filesystem::path& folder, const std::vector<TableRows>& tables);

}  // namespace kit::bench
