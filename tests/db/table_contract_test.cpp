// The contract of Table (table_contract.h) on travin's table in Mardo.db.
#include "tests/importer/table_contract.h"

#include <memory>

#include "importer/db/sql_table.h"
#include "tests/db/db_test_support.h"

namespace kit {
namespace {

struct SqlTables {
  testing::TempMardo folder;
  std::unique_ptr<MardoDatabase> db = folder.Open();
  std::unique_ptr<RowCursor> Make(const TableDef& def) {
    return std::make_unique<SqlTable>(db->connection(), def);
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sql, TableContract, SqlTables);

}  // namespace
}  // namespace kit
