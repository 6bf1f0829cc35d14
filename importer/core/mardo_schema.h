// Mardo's tables and their columns, read from the schema SQL kept in the
// repository (mardo_schema.sql), so that every part of the kit uses the one
// definition.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

enum class ColumnKind { kInteger, kReal, kDate, kText };

struct ColumnDef {
  std::string name;
  ColumnKind kind;
};

struct TableDef {
  std::string name;
  std::vector<ColumnDef> columns;  // in their order, the hidden key first
};

// Mardo's database file, in the Mardo folder.
inline constexpr const char* kMardoFileName = "Mardo.db";

// The hidden row identity of every table.
inline constexpr std::string_view kKeyColumn = "Key";

// The schema's SQL text, to create an empty database.
const char* MardoSchemaSql();

// The six tables, parsed from the schema SQL.
const std::vector<TableDef>& MardoTables();
// REQUIRES name is one of the six tables.
const TableDef& MardoTable(std::string_view name);

// Parses the CREATE TABLE statements of a schema written like
// mardo_schema.sql (one quoted column and its type per line).
std::vector<TableDef> ParseSchemaSql(std::string_view sql);

}  // namespace kit
