// kolvander-sample FOLDER CUSTOMERS [SEED]: writes a sample Kolvander folder
// (Klan.dta, Arti.dta, Afre99.dta, Rond.dta) for trying plinda and travin.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_line.h"
#include "tools/sample_kolvander/sample_writer.h"

namespace {

// The customer limit and the default seed stand here as plain text: change them together with
// kMaxCustomers and the start value of seed in main.
constexpr char kHelp[] =
    "Usage: kolvander-sample FOLDER CUSTOMERS [SEED]\n"
    "\n"
    "Writes a sample Kolvander folder for trying plinda and travin: Klan.dta,\n"
    "Arti.dta, Afre99.dta and Rond.dta with CUSTOMERS customers (0 to 1000000) and\n"
    "their subscriptions, articles, settlements and rounds, drawn from SEED (a whole\n"
    "number, default 1). The same seed writes the same files.\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n"
    "\n"
    "Exit status:\n"
    "  0  the folder was written\n"
    "  1  a file could not be written, or a wrong command line\n"
    "\n"
    "Files:\n"
    "  FOLDER/Klan.dta, FOLDER/Arti.dta, FOLDER/Afre99.dta, FOLDER/Rond.dta\n"
    "          the sample's record files; FOLDER is created if missing\n"
    "\n"
    "Examples:\n"
    "  kolvander-sample kolvander 300     a shop of 300 customers in the folder\n"
    "                                     kolvander, from seed 1\n"
    "  kolvander-sample kolvander 2000 7  one of 2000 customers, from seed 7\n";

// Inclusive: 1000000 customers are accepted, 1000001 are refused.
constexpr std::int64_t kMaxCustomers = 1000000;

// Takes the text only when the number fills it to its end: "300" passes, while "300x", " 300",
// "+300" and an empty text fail. A number too large for T fails too, and so does a minus sign when
// T is unsigned, as it is for the seed.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// What is wrong with the operands FOLDER CUSTOMERS [SEED], or nothing when
// they are fine and customers and seed hold their values.
std::string OperandError(const std::vector<std::string>& operands, std::int64_t& customers,
                         std::uint64_t& seed) {
  // The counts are tested first, because the lines below read operands[1] and operands[2] by
  // index.
  if (operands.size() < 2) return "the FOLDER and the number of CUSTOMERS are needed";
  // operands[3] is the first one too many, so the message names that one.
  if (operands.size() > 3) return "too many arguments: " + operands[3];
  if (!ParseNumber(operands[1], customers) || customers < 0 || customers > kMaxCustomers)
    return "CUSTOMERS must be a whole number from 0 to " + std::to_string(kMaxCustomers) + ": " +
           operands[1];
  // Without a third operand seed is left alone, so the caller must have set its default before the
  // call.
  if (operands.size() == 3 && !ParseNumber(operands[2], seed))
    return "SEED must be a whole number: " + operands[2];
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  namespace cl = kit::command_line;
  const cl::Scan scan = cl::ScanArguments(cl::Utf8Arguments(argc, argv));
  // An exit code here means that the command line is already answered, as for --help, and no
  // folder is to be written.
  if (const std::optional<int> exit_code =
          cl::AnswerWithoutRunning(scan, "kolvander-sample", kHelp))
    return *exit_code;
  const std::vector<std::string>& args = scan.operands;
  std::int64_t customers = 0;
  std::uint64_t seed = 1;
  // customers and seed may be used only after an empty error; a refused operand can leave either
  // at its start value.
  if (const std::string error = OperandError(args, customers, seed); !error.empty()) {
    cl::PrintUsageError("kolvander-sample", error);
    return cl::kExitUsage;
  }
  // An exception from the writing becomes a message on stderr and exit code 1, as the help
  // promises, instead of ending the program through std::terminate.
  try {
    const kit::sample::SampleCounts counts =
        kit::sample::WriteSampleFolder(args[0], customers, seed);
    // The casts make the arguments match %lld on platforms where a 64-bit count is a long and not
    // a long long.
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
