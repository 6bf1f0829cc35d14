// plinda_floor: the least a run of plinda can cost the machine. It reads what
// plinda reads (Klan.dta twice, then Arti.dta, Afre99.dta and Rond.dta, in
// chunks of the size plinda reads) and makes one write(2) per record of each
// transfer file plinda wrote, into FOLDER/floor/, without converting a byte.
//
//   plinda_floor FOLDER     (FOLDER holds the legacy files and plinda's output)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "transfer/win_abon.h"
#include "transfer/win_afrek.h"
#include "transfer/win_artik.h"
#include "transfer/win_klant.h"
#include "transfer/win_ronde.h"

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

[[noreturn]] void Fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

void ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) Fail(path);
  std::vector<char> buffer(kReadChunk);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) Fail(path);
    if (n == 0) break;
  }
  ::close(fd);
}

// As many records of record_size as plinda wrote to from, each by one write.
void WriteRecords(const std::string& from, const std::string& to, std::size_t record_size) {
  struct stat info {};
  if (::stat(from.c_str(), &info) != 0) Fail(from);
  const long long records = info.st_size / static_cast<long long>(record_size);
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Fail(to);
  const std::vector<char> record(record_size, '\0');
  for (long long i = 0; i < records; ++i)
    if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) Fail(to);
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plinda_floor FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string out = folder + "floor/";
  ::mkdir(out.c_str(), 0755);
  struct Pass {
    const char* legacy;
    const char* transfer;
    std::size_t record_size;
  };
  // plinda's passes, in its order, with the record sizes of the transfer files.
  const Pass passes[] = {{"Klan.dta", "WinKlant.dta", kit::winklant::kRecordSize},
                         {"Klan.dta", "WinAbon.dta", kit::winabon::kRecordSize},
                         {"Arti.dta", "WinArtik.dta", kit::winartik::kRecordSize},
                         {"Afre99.dta", "WinAfrek.dta", kit::winafrek::kRecordSize},
                         {"Rond.dta", "WinRonde.dta", kit::winronde::kRecordSize}};
  for (const Pass& pass : passes) {
    ReadWhole(folder + pass.legacy);
    WriteRecords(folder + pass.transfer, out + pass.transfer, pass.record_size);
  }
  return 0;
}
