// The answer of a Windows program with a window and no console of its own
// (travin.exe) to --help, --version and a wrong command line: the texts and
// exit codes of command_line.h, shown where its user looks.
//
// - A standard stream redirected to a file, a pipe or NUL gets its texts as
//   a console program's would, byte for byte.
// - Otherwise they go to the console of the program that started it (cmd).
//   Windows does not wait for a program with a window, so cmd has shown its
//   prompt again already: the texts come after it, from a line of their
//   own, and the prompt is not shown again until the user presses Enter.
// - Without such a console (a double-click, a shortcut), they show in a
//   message box titled with the program's name.
//
// Windows only.
#pragma once

#include <optional>
#include <string_view>

#include "command_line/command_line.h"

namespace kit::command_line {

// AnswerWithoutRunning (command_line.h), shown so.
std::optional<int> AnswerWithoutRunningInWindow(const Scan& scan, std::string_view program,
                                                std::string_view help);

}  // namespace kit::command_line
