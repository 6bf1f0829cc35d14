// The fixture of the record-file tests that touch the disk: each test gets a
// fresh folder of its own in the system's temporary folder, removed again
// after it (ctest runs each test in a process of its own, several at a
// time).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace kit {

class FolderOfItsOwnTest : public ::testing::Test {
 protected:
  explicit FolderOfItsOwnTest(const char* tag) : tag_(tag) {}
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           (tag_ + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;

 private:
  std::string tag_;
};

}  // namespace kit
