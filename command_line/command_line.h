// The command-line conventions every program of the kit keeps: --help (or -h)
// prints the usage on standard output, --version the kit's version with its
// copyright and licence, and a wrong command line is named in one line on
// standard error with a hint to --help, exit status 1.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::command_line {

// What a look at a program's arguments found.
struct [[nodiscard]] Scan {
  bool help = false;                  // --help or -h came first: nothing after it is looked at
  bool version = false;               // --version came first
  std::vector<std::string> flags;     // the accepted flags given, in order
  std::vector<std::string> operands;  // everything that is no option
  std::string error;                  // one line; empty when the arguments are fine
};

// The program's arguments, without its name, as UTF-8. Windows gives argv in
// its ANSI code page, which lacks most of the world's letters: there they
// are read from the wide command line instead. Elsewhere they are argv's
// own bytes.
std::vector<std::string> Utf8Arguments(int argc, char* argv[]);

// REQUIRES args without the program's name. An argument is an option when it
// starts with "-" followed by anything but a digit ("-5" is a number); "-"
// alone and every argument after "--" are operands. Besides --help, -h and
// --version, only the flags in accepted are options.
Scan ScanArguments(const std::vector<std::string>& args,
                   const std::vector<std::string_view>& accepted = {});

// Whether arg asks for the help: "--help" or "-h".
bool IsHelpOption(std::string_view arg);

// "plinda (Kolvander-Mardo kit) 1.0.0", then the copyright line and the
// licence line as packaging/copyright states them, each with a line break.
std::string VersionText(std::string_view program);

// The streams a program answers on, and what writes a text (UTF-8, "\n" for
// a line end) to one of them.
enum class Stream { kOutput, kError };
using StreamWriter = std::function<void(Stream, std::string_view)>;

// Writes text to standard output or standard error: where every program's
// texts below go.
void WriteToStandardStream(Stream stream, std::string_view text);

// Writes "program: error" and a line break to standard error: a program's
// message on the command line.
void PrintError(std::string_view program, std::string_view error);

// Writes "program: error" and "Try 'program --help' for more information."
// to standard error: what a program says of a wrong command line, before it
// ends with kExitUsage.
void PrintUsageError(std::string_view program, std::string_view error);

// The exit status of a wrong command line.
inline constexpr int kExitUsage = 1;

// What a program's main does first: for --help prints help, for --version
// the version, for a wrong option the usage error, and returns the exit
// code; returns nothing when the program is to run.
std::optional<int> AnswerWithoutRunning(const Scan& scan, std::string_view program,
                                        std::string_view help);

// AnswerWithoutRunning, its texts written by write: the same texts, to the
// same streams, for a program whose standard streams lead nowhere
// (window_answer.h).
std::optional<int> AnswerWithoutRunning(const Scan& scan, std::string_view program,
                                        std::string_view help, const StreamWriter& write);

}  // namespace kit::command_line
