// A database that refuses to store a row in the middle of the automatic
// import: the import stops there with the table's message, and the rows of
// the earlier import stay as they were.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "import_outcome.h"

namespace kit::robustness {
namespace {

using testing::FakeHost;

struct RefusingTable {
  const char* name;
  MemoryTable FakeHost::*table;
};

void PrintTo(const RefusingTable& t, std::ostream* out) { *out << t.name; }

class BusyDatabase : public ::testing::TestWithParam<RefusingTable> {};

TEST_P(BusyDatabase, StopsTheImportAndKeepsTheEarlierRows) {
  std::unique_ptr<FakeHost> host = EarlierImport::NewHost();
  ASSERT_NE(host, nullptr);
  ((*host).*GetParam().table).FailNextStore();
  EXPECT_FALSE(
      ExpectAutomaticImportEndsCleanly(*host, EarlierImport::Folder(), "the table refused the row"));
}

INSTANTIATE_TEST_SUITE_P(EachTable, BusyDatabase,
                         ::testing::Values(RefusingTable{"Customers", &FakeHost::customers},
                                           RefusingTable{"Parts", &FakeHost::parts},
                                           RefusingTable{"Subscriptions", &FakeHost::subscriptions},
                                           RefusingTable{"Bills", &FakeHost::bills},
                                           RefusingTable{"Rounds", &FakeHost::rounds}),
                         [](const ::testing::TestParamInfo<RefusingTable>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace kit::robustness
