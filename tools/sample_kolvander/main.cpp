// kolvander-sample FOLDER CUSTOMERS [SEED]: writes a sample Kolvander folder
// (Klan.dta, Arti.dta, Afre99.dta, Rond.dta) for trying plinda and travin.
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "sample_writer.h"

namespace {

constexpr char kHelp[] =
    "Usage: kolvander-sample FOLDER CUSTOMERS [SEED]\n"
    "\n"
    "Writes a sample Kolvander folder for trying plinda and travin: Klan.dta,\n"
    "Arti.dta, Afre99.dta and Rond.dta with CUSTOMERS customers (0 to 1000000) and\n"
    "their subscriptions, articles, settlements and rounds, drawn from SEED (a whole\n"
    "number, default 1). The same seed writes the same files.\n"
    "\n"
    "Options:\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "Exit status:\n"
    "  0  the folder was written\n"
    "  1  a file could not be written, or an unknown option\n"
    "  2  wrong arguments\n";

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  namespace cl = kit::command_line;
  const std::vector<std::string> args = cl::Utf8Arguments(argc, argv);
  const cl::Scan scan = cl::ScanArguments(args);
  if (const std::optional<int> exit_code =
          cl::AnswerWithoutRunning(scan, "kolvander-sample", kHelp))
    return *exit_code;
  constexpr std::int64_t kMaxCustomers = 1000000;
  std::int64_t customers = 0;
  std::uint64_t seed = 1;
  if ((args.size() != 2 && args.size() != 3) || !ParseNumber(args[1], customers) || customers < 0 ||
      customers > kMaxCustomers || (args.size() == 3 && !ParseNumber(args[2], seed))) {
    std::fprintf(stderr,
                 "usage: kolvander-sample FOLDER CUSTOMERS [SEED]\n"
                 "  writes Klan.dta, Arti.dta, Afre99.dta and Rond.dta into FOLDER;\n"
                 "  CUSTOMERS 0 to %lld, SEED a whole number (default 1)\n",
                 static_cast<long long>(kMaxCustomers));
    return 2;
  }
  try {
    const kit::sample::SampleCounts counts =
        kit::sample::WriteSampleFolder(args[0], customers, seed);
    std::printf("%s: %lld customers, %lld articles, %lld settlements, %lld rounds\n",
                args[0].c_str(), static_cast<long long>(counts.customers),
                static_cast<long long>(counts.articles), static_cast<long long>(counts.settlements),
                static_cast<long long>(counts.rounds));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kolvander-sample: %s\n", e.what());
    return 1;
  }
  return 0;
}
