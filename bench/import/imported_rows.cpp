/*
 * Builds one SELECT per record kind from the schema, runs it and gathers the result in memory.
 * Names and cells are matched by position alone. The first database error throws, so a caller gets
 * the tables of all kinds or none.
 */
#include "bench/import/imported_rows.h"

#include <stdexcept>
#include <string_view>

#include "importer/core/mardo_schema.h"
#include "importer/core/record_kinds.h"
#include "importer/db/sql_error.h"
#include "importer/db/sqlite_statement.h"

namespace kit::bench {

namespace {

[[noreturn]] void Fail(std::string_view table, const SqlError& error) {
  throw std::runtime_error("reading back " + std::string(table) + ": " + error.message);
}

}  // namespace

std::vector<TableRows> ReadImportedRows(SqliteConnection& connection) {
  std::vector<TableRows> tables;
  for (const RecordKindInfo& kind : kRecordKinds) {
    const std::string_view name = kind.table_name;
    TableRows rows{std::string(name), {}, {}};
    std::string column_list;
    // Names and SELECT list grow in the same pass, so result column i belongs to rows.columns[i];
    // a column skipped in one must be skipped in both.
    for (const ColumnDef& column : MardoTable(name).columns) {
      if (column.name == kKeyColumn) continue;
      rows.columns.push_back(column.name);
      if (!column_list.empty()) column_list += ", ";
      column_list += QuotedIdentifier(column.name);
    }
    SqliteStatement select;
    if (!select.Prepare(connection, "SELECT " + column_list + " FROM " + QuotedIdentifier(name) +
                                        " ORDER BY " + QuotedIdentifier(kKeyColumn)))
      Fail(name, select.error());
    const int width = static_cast<int>(rows.columns.size());
    while (select.Next()) {
      std::vector<CellValue>& row = rows.rows.emplace_back();
      row.reserve(rows.columns.size());
      for (int i = 0; i < width; ++i) row.push_back(Owned(select.Column(i)));
    }
    // Next() also ends the loop on an error; without this check a partly read table would pass as
    // complete.
    if (select.failed()) Fail(name, select.error());
    tables.push_back(std::move(rows));
  }
  return tables;
}

// Counts rows, not cells: tables of 3, 0 and 2 rows give 5, no tables 0.
std::int64_t RowTotal(const std::vector<TableRows>& tables) {
  std::int64_t total = 0;
  for (const TableRows& t : tables) total += static_cast<std::int64_t>(t.rows.size());
  return total;
}

}  // namespace kit::bench
