/*
 * Joins the shared cursor to SqlRows, which the base owns and rows_ only points to.
 */
#include "importer/db/sql_table.h"

namespace kit {

SqlTable::SqlTable(SqliteConnection& connection, const TableDef& def)
    : SqlTable(def, new SqlRows(connection, def)) {}

SqlTable::SqlTable(const TableDef& def, SqlRows* rows)
    : RowCursor(def, std::unique_ptr<RowStore>(rows)), rows_(rows) {}

void SqlTable::Reload() {
  rows_->DropReadAhead();
  // Cleared first, so that an exception out of Forget leaves it false.
  counted_ = false;
  Forget();
  counted_ = true;
}

}  // namespace kit
