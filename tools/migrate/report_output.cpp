/*
 * Hands the report to descriptor 1 and turns failures into messages, relying on a flag that
 * GuardStandardOutput sets at the start and StandardOutputProblem reads later.
 */
#include "tools/migrate/report_output.h"

#include <cstdio>
#include <cstring>

#include "tools/migrate/platform_io.h"
#include "tools/migrate/result_file.h"

namespace kit::migrate {

namespace {

bool g_standard_output_was_closed = false;

}  // namespace

void GuardStandardOutput() { g_standard_output_was_closed = platform::GuardStandardStreams(); }

std::string StandardOutputProblem() {
  return g_standard_output_was_closed
             ? "the report cannot go to standard output: it is closed (start the command "
               "without >&-, or give --report FILE)"
             : "";
}

std::string DeliverToStandardOutput(std::string_view text) {
  // Text still buffered in stdout goes out first, since WriteWhole bypasses that buffer and would
  // overtake it.
  std::fflush(stdout);
  int error = WriteWhole(1, text);
  if (error == 0) error = platform::SyncIfAFile(1);
  if (error == 0) return "";
  return std::string("the report could not be written to standard output: ") + std::strerror(error);
}

}  // namespace kit::migrate
