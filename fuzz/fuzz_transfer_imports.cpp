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

#include "fake_host.h"
#include "imports.h"
#include "operation.h"
#include "win_abon.h"
#include "win_afrek.h"
#include "win_artik.h"
#include "win_klant.h"
#include "win_ronde.h"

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
  struct Target {
    const char* file_name;
    void (*import)(kit::ImportHost&);
  } const targets[] = {
      {kit::winklant::kFileName, kit::ImportCustomers},
      {kit::winartik::kFileName, kit::ImportArticles},
      {kit::winabon::kFileName, kit::ImportSubscriptions},
      {kit::winafrek::kFileName, kit::ImportSettlements},
      {kit::winronde::kFileName, kit::ImportRounds},
  };
  const Target& target = targets[data[0] % 5];
  {
    std::ofstream out(Folder() / (target.file_name + 1), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  kit::testing::FakeHost host;
  host.folder = Folder().string() + "/";
  kit::RunOperation(host, target.import);
  // A second run appends to the tables that the first one filled.
  kit::RunOperation(host, target.import);
  return 0;
}
