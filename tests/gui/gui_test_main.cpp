// The tests need a QApplication; only listing the tests (at build time,
// where no display may exist) does without one.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
  std::unique_ptr<QApplication> application;
  if (!::testing::GTEST_FLAG(list_tests) && !listing)
    application = std::make_unique<QApplication>(argc, argv);
  return RUN_ALL_TESTS();
}
