// The rows the automatic import produced, read back from its Mardo.db for
// the floor (c_api_floor.h) to insert again: every column but the hidden
// "Key", in key order, each value as SQLite gives it (texts as UTF-8), so
// that nothing is left to convert once the floor's clock runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "importer/db/sql_values.h"
#include "importer/db/sqlite_connection.h"

namespace kit::bench {

// The rows of one table.
struct TableRows {
  std::string table;
  std::vector<std::string> columns;
  std::vector<std::vector<CellValue>> rows;
};

// The five tables the imports fill, in the order of kRecordKinds. Throws
// std::runtime_error on a database error.
std::vector<TableRows> ReadImportedRows(SqliteConnection& connection);

std::int64_t RowTotal(const std::vector<TableRows>& tables);

}  // namespace kit::bench
