#include "command_line/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "command_line/generated/kit_version.h"

namespace kit::command_line {

namespace {

bool IsOption(const std::string& arg) {
  return arg.size() >= 2 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]));
}

}  // namespace

Scan ScanArguments(const std::vector<std::string>& args,
                   const std::vector<std::string_view>& accepted) {
  Scan scan;
  bool options_ended = false;
  for (const std::string& arg : args) {
    if (options_ended || !IsOption(arg)) {
      scan.operands.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (IsHelpOption(arg)) {
      scan.help = true;
      return scan;
    } else if (arg == "--version") {
      scan.version = true;
      return scan;
    } else if (std::find(accepted.begin(), accepted.end(), arg) != accepted.end()) {
      scan.flags.push_back(arg);
    } else {
      scan.error = "unknown option " + arg;
      return scan;
    }
  }
  return scan;
}

bool IsHelpOption(std::string_view arg) { return arg == "--help" || arg == "-h"; }

std::string VersionText(std::string_view program) {
  return std::string(program) + " (" + kKitName + ") " + kKitVersion + "\n" + kKitCopyright + "\n" +
         kKitLicence + "\n";
}

void PrintError(std::string_view program, std::string_view error) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
               static_cast<int>(error.size()), error.data());
}

void PrintUsageError(std::string_view program, std::string_view error) {
  PrintError(program, error);
  const std::string name(program);
  std::fprintf(stderr, "Try '%s --help' for more information.\n", name.c_str());
}

std::optional<int> AnswerWithoutRunning(const Scan& scan, std::string_view program,
                                        std::string_view help) {
  if (scan.help || scan.version) {
    const std::string text = scan.help ? std::string(help) : VersionText(program);
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  if (!scan.error.empty()) {
    PrintUsageError(program, scan.error);
    return kExitUsage;
  }
  return std::nullopt;
}

}  // namespace kit::command_line
