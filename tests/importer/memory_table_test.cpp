// The contract of Table (table_contract.h) on the tests' table in memory,
// and what it adds for tests.
#include "tests/support/memory_table.h"

#include <memory>

#include "tests/importer/table_contract.h"

namespace kit {
namespace {

struct MemoryTables {
  std::unique_ptr<RowCursor> Make(const TableDef& def) {
    return std::make_unique<MemoryTable>(def);
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, TableContract, MemoryTables);

TEST(MemoryTable, ShowsItsRowsAsTheyStandAndRefusesAStoreWhenTold) {
  MemoryTable t(MardoTable("Parts"));
  t.Append();
  t.SetField("IdNo", std::int64_t{1});
  t.Append();
  t.SetField("IdNo", std::int64_t{2});
  // The first row is stored, the second is still new.
  EXPECT_EQ(t.ColumnValues("IdNo"), (std::vector<FieldValue>{std::int64_t{1}, std::int64_t{2}}));
  EXPECT_EQ(t.Value(0, "Key"), FieldValue(std::int64_t{1}));
  EXPECT_TRUE(IsNull(t.Value(1, "Key")));

  t.FailNextStore();
  EXPECT_THROW(t.Post(), TableError);
  EXPECT_EQ(t.rows().size(), 2u);  // the refused row stays new
  t.Post();
  t.First();
  t.Edit();
  t.SetField("IdNo", std::int64_t{7});
  EXPECT_EQ(t.Value(0, "IdNo"), FieldValue(std::int64_t{7}));  // an edit shows before it is stored
  t.Cancel();
  EXPECT_EQ(t.ColumnValues("IdNo"), (std::vector<FieldValue>{std::int64_t{1}, std::int64_t{2}}));
}

}  // namespace
}  // namespace kit
