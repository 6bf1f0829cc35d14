#include "schema_as_made.h"

#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mardo_schema.h"

namespace kit {

namespace {

// What sqlite_master holds of a table: its own entry and those of its
// indexes and triggers, each as its type, name and SQL.
using SchemaObjects = std::vector<std::string>;

std::optional<SchemaObjects> SchemaObjectsOf(sqlite3* connection, std::string_view table) {
  if (!connection) return std::nullopt;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(connection,
                         "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ?1 "
                         "ORDER BY type, name",
                         -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return std::nullopt;
  }
  SchemaObjects objects;
  int step = SQLITE_ERROR;
  if (sqlite3_bind_text(statement, 1, table.data(), static_cast<int>(table.size()),
                        SQLITE_TRANSIENT) == SQLITE_OK) {
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      std::string object;
      for (int column = 0; column < 3; ++column) {
        const auto* text = sqlite3_column_text(statement, column);
        if (text) object.append(reinterpret_cast<const char*>(text));
        object += '\0';
      }
      objects.push_back(std::move(object));
    }
  }
  sqlite3_finalize(statement);
  if (step != SQLITE_DONE) return std::nullopt;
  return objects;
}

// The schema's own objects of every table, from an empty database in memory
// made with it (SQLite keeps each statement's text as it normalises it).
const std::map<std::string, SchemaObjects, std::less<>>& MadeBySchema() {
  static const auto made = [] {
    std::map<std::string, SchemaObjects, std::less<>> objects;
    sqlite3* memory = nullptr;
    if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK &&
        sqlite3_exec(memory, MardoSchemaSql(), nullptr, nullptr, nullptr) == SQLITE_OK) {
      for (const TableDef& def : MardoTables())
        if (auto of_table = SchemaObjectsOf(memory, def.name)) objects[def.name] = *of_table;
    }
    sqlite3_close(memory);
    return objects;
  }();
  return made;
}

}  // namespace

bool IsAsTheSchemaMakesIt(sqlite3* connection, std::string_view table) {
  const auto& made = MadeBySchema();
  const auto own = made.find(table);
  if (own == made.end() || own->second.empty()) return false;
  const std::optional<SchemaObjects> present = SchemaObjectsOf(connection, table);
  return present && *present == own->second;
}

}  // namespace kit
