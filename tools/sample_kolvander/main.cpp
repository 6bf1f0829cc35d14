// kolvander-sample FOLDER CUSTOMERS [SEED]: writes a sample Kolvander folder
// (Klan.dta, Arti.dta, Afre99.dta, Rond.dta) for trying plinda and travin.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

#include "sample_writer.h"

namespace {

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::int64_t kMaxCustomers = 1000000;
  std::int64_t customers = 0;
  std::uint64_t seed = 1;
  if ((argc != 3 && argc != 4) || !ParseNumber(argv[2], customers) || customers < 0 ||
      customers > kMaxCustomers || (argc == 4 && !ParseNumber(argv[3], seed))) {
    std::fprintf(stderr,
                 "usage: kolvander-sample FOLDER CUSTOMERS [SEED]\n"
                 "  writes Klan.dta, Arti.dta, Afre99.dta and Rond.dta into FOLDER;\n"
                 "  CUSTOMERS 0 to %lld, SEED a whole number (default 1)\n",
                 static_cast<long long>(kMaxCustomers));
    return 2;
  }
  try {
    const kit::sample::SampleCounts counts = kit::sample::WriteSampleFolder(argv[1], customers, seed);
    std::printf("%s: %lld customers, %lld articles, %lld settlements, %lld rounds\n", argv[1],
                static_cast<long long>(counts.customers), static_cast<long long>(counts.articles),
                static_cast<long long>(counts.settlements), static_cast<long long>(counts.rounds));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kolvander-sample: %s\n", e.what());
    return 1;
  }
  return 0;
}
