/*
 * Reads table definitions out of SQL text, line by line, and serves them by name. The parser knows
 * one state, whether it is inside a CREATE TABLE, and takes each quoted name there as a column.
 * The built-in schema is parsed on first use and kept, so references handed out stay valid until
 * the program ends.
 */
#include "importer/core/mardo_schema.h"

#include <stdexcept>

#include "importer/core/mardo_schema_sql.h"

namespace kit {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  // Cutting '\r' as well lets a text with CR LF line ends parse the same.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The first double-quoted identifier of a line, and what follows it.
bool QuotedName(std::string_view line, std::string& name, std::string_view& rest) {
  auto open = line.find('"');
  if (open == std::string_view::npos) return false;
  auto close = line.find('"', open + 1);
  if (close == std::string_view::npos) return false;
  name = std::string(line.substr(open + 1, close - open - 1));
  rest = line.substr(close + 1);
  return true;
}

// Tests just the start of the text, so a trailing comma or constraint does no harm: "TEXT," is
// kText. The match is case-sensitive.
ColumnKind KindOf(std::string_view type) {
  if (type.starts_with("INTEGER")) return ColumnKind::kInteger;
  if (type.starts_with("REAL")) return ColumnKind::kReal;
  if (type.starts_with("DATE")) return ColumnKind::kDate;
  if (type.starts_with("TEXT")) return ColumnKind::kText;
  throw std::logic_error("schema: unknown column type " + std::string(type));
}

}  // namespace

std::vector<TableDef> ParseSchemaSql(std::string_view sql) {
  std::vector<TableDef> tables;
  bool in_table = false;
  while (!sql.empty()) {
    auto end = sql.find('\n');
    std::string_view line = Trim(sql.substr(0, end));
    // Without a final line feed, end is npos and end + 1 would wrap to 0, so the loop would not
    // finish.
    sql.remove_prefix(end == std::string_view::npos ? sql.size() : end + 1);
    if (line.empty() || line.starts_with("--")) continue;
    std::string name;
    std::string_view rest;
    if (line.starts_with("CREATE TABLE")) {
      if (!QuotedName(line, name, rest)) throw std::logic_error("schema: unnamed table");
      tables.push_back({name, {}});
      in_table = true;
    } else if (line.starts_with(")")) {
      // Quoted names after the closing line, as in an index statement, are then not taken for
      // columns.
      in_table = false;
    } else if (in_table && QuotedName(line, name, rest)) {
      tables.back().columns.push_back({name, KindOf(Trim(rest))});
    }
  }
  return tables;
}

const char* MardoSchemaSql() { return kMardoSchemaSql; }

const std::vector<TableDef>& MardoTables() {
  static const std::vector<TableDef> tables = ParseSchemaSql(kMardoSchemaSql);
  return tables;
}

const TableDef& MardoTable(std::string_view name) {
  for (const auto& t : MardoTables())
    if (t.name == name) return t;
  throw std::logic_error("schema: no table " + std::string(name));
}

}  // namespace kit
