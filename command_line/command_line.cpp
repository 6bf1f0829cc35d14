/*
 * Sorts a program's arguments into flags and operands, stopping early at a request for help or the
 * version or at an unknown option, and turns the result into text and an exit code. ScanArguments
 * fills a Scan and prints nothing; AnswerWithoutRunning reads it and hands its text to a writer,
 * so the caller chooses where it lands. An empty result tells main to go on.
 */
#include "command_line/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "command_line/generated/kit_version.h"

namespace kit::command_line {

namespace {

bool IsOption(const std::string& arg) {
  // The cast matters: a UTF-8 byte above 127 can be a negative char, for which isdigit is
  // undefined.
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
      // IsOption holds for "--" too, so the first one is consumed here and a later one is an
      // operand: "-- -x --" gives "-x" and "--".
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
      // The first deciding argument wins: "--bad --help" is an error, "--help --bad" prints the
      // help.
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

namespace {

std::string ErrorText(std::string_view program, std::string_view error) {
  return std::string(program) + ": " + std::string(error) + "\n";
}

std::string UsageErrorText(std::string_view program, std::string_view error) {
  return ErrorText(program, error) + "Try '" + std::string(program) +
         " --help' for more information.\n";
}

}  // namespace

void WriteToStandardStream(Stream stream, std::string_view text) {
  // Written by its length, as a string_view need not end in a null character.
  std::fwrite(text.data(), 1, text.size(), stream == Stream::kOutput ? stdout : stderr);
}

void PrintError(std::string_view program, std::string_view error) {
  WriteToStandardStream(Stream::kError, ErrorText(program, error));
}

void PrintUsageError(std::string_view program, std::string_view error) {
  WriteToStandardStream(Stream::kError, UsageErrorText(program, error));
}

std::optional<int> AnswerWithoutRunning(const Scan& scan, std::string_view program,
                                        std::string_view help) {
  return AnswerWithoutRunning(scan, program, help, WriteToStandardStream);
}

std::optional<int> AnswerWithoutRunning(const Scan& scan, std::string_view program,
                                        std::string_view help, const StreamWriter& write) {
  if (scan.help || scan.version) {
    write(Stream::kOutput, scan.help ? std::string(help) : VersionText(program));
    return 0;
  }
  if (!scan.error.empty()) {
    write(Stream::kError, UsageErrorText(program, scan.error));
    return kExitUsage;
  }
  return std::nullopt;
}

}  // namespace kit::command_line
