// Any bytes as each of the five transfer files, through its import and check
// into in-memory tables: every outcome is rows, report lines or an error
// message, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "importer/core/operation.h"
#include "tests/importer/fake_host.h"

namespace {

// A scratch folder of this process, removed when the run ends.
struct ScratchFolder {
  ScratchFolder()
      : path(std::filesystem::temp_directory_path() / ("kit_fuzz_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

const std::filesystem::path& Folder() {
  static const ScratchFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the file; the rest is its content.
  const kit::RecordKindInfo& kind = kit::kRecordKinds[data[0] % kit::kRecordKinds.size()];
  {
    std::ofstream out(Folder() / kit::testing::TransferName(kind),
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  kit::testing::FakeHost host;
  host.folder = Folder().string() + "/";
  kit::testing::RunOperation(host, kind.import);
  // A second run appends to the tables that the first one filled.
  kit::testing::RunOperation(host, kind.import);
  return 0;
}
