// Helpers of the plinda tests on every system: scratch folders and whole
// files as bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "transfer/file_names.h"

namespace kit::prep::testing {

using ByteVector = std::vector<std::uint8_t>;

// A fresh folder, removed again at the end. It lies where every user can
// reach it (the system's temporary folder, or /tmp when that one is closed to
// others) and, unless perms say otherwise, is open to every user, so that a
// test can run a program as "nobody" on it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag,
                         std::filesystem::perms perms = std::filesystem::perms::all);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder's name, and that of a file in it, as the kit holds names.
  std::string PathText() const { return FileNameText(path_); }
  std::string File(const std::string& name) const { return FileNameText(path_ / name); }

 private:
  std::filesystem::path path_;
};

// path as the kit holds names.
ByteVector ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const ByteVector& bytes);
// The records one after another, then `tail` (a partial record, say).
ByteVector Concatenate(const std::vector<ByteVector>& records, const ByteVector& tail = {});

// Empty when equal; otherwise where the first difference lies, as record
// index and offset in the record, with both byte values and both lengths.
std::string FirstDifference(const ByteVector& actual, const ByteVector& expected,
                            std::size_t record_size);

}  // namespace kit::prep::testing
