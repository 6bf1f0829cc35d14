// The report on standard output, mardo-migrate's default: it counts as
// delivered only when every write succeeded, since the report is the only
// record of what the checks repaired. (A report file goes through
// result_file.h.)
#pragma once

#include <string>
#include <string_view>

namespace kit::migrate {

// Notes, before anything else opens a file, whether standard output is open,
// and puts /dev/null where it is closed, so that no file opened later takes
// its place and receives the report. Call first in main.
void GuardStandardOutput();

// Why the report cannot go to standard output at all (it was closed when
// the command started). Empty when it can.
[[nodiscard]] std::string StandardOutputProblem();

// Writes text to standard output. Empty, or the reason not all of it was
// taken (a closed pipe, a full disk ...).
[[nodiscard]] std::string DeliverToStandardOutput(std::string_view text);

}  // namespace kit::migrate
