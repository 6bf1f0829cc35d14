/*
 * Makes and removes the scratch folders of the tests, and reads, writes, joins and compares whole
 * files as bytes. A ScratchFolder picks a parent that other users can pass through, builds a name
 * from tag, process ID and counter, and deletes the folder when destroyed. Failed reads and writes
 * throw, so a test does not go on with missing data.
 */
#include "tests/prep/scratch_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kit::prep::testing {

namespace fs = std::filesystem;

namespace {

// Tells apart the folders of one process, as the process ID does for test programs that run at the
// same time.
std::atomic<int> g_folder_counter{0};

#ifdef _WIN32
// Windows gives each folder its own access list: the temporary folder does.
const fs::path& FolderEveryUserCanReach() {
  static const fs::path folder = fs::temp_directory_path();
  return folder;
}
#else
// Whether every user may pass through folder and each folder above it.
bool EveryUserCanEnter(const fs::path& folder) {
  // Climbs until a folder is its own parent, which is the root. One closed folder on the way is
  // enough to fail: /home/a with mode 700 shuts off /home/a/tmp even if that has mode 777.
  for (fs::path at = fs::absolute(folder);; at = at.parent_path()) {
    struct stat info {};
    if (::stat(at.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
    if (at == at.parent_path()) return true;
  }
}

// TMPDIR may name a folder of the test's own user only.
const fs::path& FolderEveryUserCanReach() {
  static const fs::path folder = [] {
    const fs::path temporary = fs::temp_directory_path();
    return EveryUserCanEnter(temporary) ? temporary : fs::path("/tmp");
  }();
  return folder;
}
#endif

}  // namespace

ScratchFolder::ScratchFolder(const std::string& tag, fs::perms perms) {
  path_ = FolderEveryUserCanReach() / ("plinda_" + tag + "_" + std::to_string(::getpid()) + "_" +
                                       std::to_string(g_folder_counter++));
  // Process IDs are used again, so a run that was killed may have left a folder of this name.
  fs::remove_all(path_);
  fs::create_directories(path_);
  // Set after creation because the umask would take bits away from a new folder.
  fs::permissions(path_, perms);
}

ScratchFolder::~ScratchFolder() {
  // With an error code remove_all does not throw on a failed removal; an exception leaving a
  // destructor would end the test program.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

ByteVector ReadWholeFile(const std::string& path) {
  std::ifstream in(FileSystemPath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const ByteVector& bytes) {
  std::ofstream out(FileSystemPath(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

ByteVector Concatenate(const std::vector<ByteVector>& records, const ByteVector& tail) {
  ByteVector all;
  for (const ByteVector& r : records) all.insert(all.end(), r.begin(), r.end());
  all.insert(all.end(), tail.begin(), tail.end());
  return all;
}

std::string FirstDifference(const ByteVector& actual, const ByteVector& expected,
                            std::size_t record_size) {
  const std::size_t common = std::min(actual.size(), expected.size());
  std::size_t at = 0;
  while (at < common && actual[at] == expected[at]) ++at;
  if (at == common && actual.size() == expected.size()) return "";
  std::string where = "lengths " + std::to_string(actual.size()) + " and " +
                      std::to_string(expected.size()) + " (expected)";
  // When one file is the start of the other, just the lengths are reported. With records of 100
  // bytes, a difference at byte 250 is record 2, offset 50.
  if (at < common)
    where += "; first difference in record " + std::to_string(at / record_size) + " at offset " +
             std::to_string(at % record_size) + ": " + std::to_string(actual[at]) + " instead of " +
             std::to_string(expected[at]);
  return where;
}

}  // namespace kit::prep::testing
