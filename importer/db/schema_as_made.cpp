#include "importer/db/schema_as_made.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "importer/core/mardo_schema.h"
#include "importer/db/sqlite_connection.h"
#include "importer/db/sqlite_statement.h"

namespace kit {

namespace {

// What sqlite_master holds of a table: its own entry and those of its
// indexes and triggers, each as its type, name and SQL.
using SchemaObjects = std::vector<std::string>;

std::optional<SchemaObjects> SchemaObjectsOf(SqliteConnection& connection, std::string_view table) {
  SqliteStatement statement;
  if (!statement.Prepare(connection,
                         "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ?1 "
                         "ORDER BY type, name") ||
      !statement.BindStored(1, Utf8Text{table}))
    return std::nullopt;
  SchemaObjects objects;
  while (statement.Next()) {
    std::string object;
    for (int column = 0; column < 3; ++column) {
      const StoredValue value = statement.Column(column);
      if (const auto* text = std::get_if<Utf8Text>(&value)) object.append(text->utf8);
      object += '\0';
    }
    objects.push_back(std::move(object));
  }
  if (statement.failed()) return std::nullopt;
  return objects;
}

// The schema's own objects of every table, from an empty database in memory
// made with it (SQLite keeps each statement's text as it normalises it).
const std::map<std::string, SchemaObjects, std::less<>>& MadeBySchema() {
  static const auto made = [] {
    std::map<std::string, SchemaObjects, std::less<>> objects;
    SqlError error;
    const auto memory =
        SqliteConnection::Open(":memory:", SqliteConnection::Mode::kCreate, 0, &error);
    if (memory && !memory->Execute(MardoSchemaSql())) {
      for (const TableDef& def : MardoTables())
        if (auto of_table = SchemaObjectsOf(*memory, def.name)) objects[def.name] = *of_table;
    }
    return objects;
  }();
  return made;
}

}  // namespace

bool IsAsTheSchemaMakesIt(SqliteConnection& connection, std::string_view table) {
  const auto& made = MadeBySchema();
  const auto own = made.find(table);
  if (own == made.end() || own->second.empty()) return false;
  const std::optional<SchemaObjects> present = SchemaObjectsOf(connection, table);
  return present && *present == own->second;
}

}  // namespace kit
