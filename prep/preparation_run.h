// The preparation run: the dialogue, the five passes that turn Kolvander's
// files into the transfer files, and how the run ends.
#pragma once

#include "console.h"

namespace kit::prep {

inline constexpr int kExitNormal = 0;     // after the fifth pass, and after "not found"
inline constexpr int kExitBreak = 255;    // the break key, or no folder typed before the input ended
inline constexpr int kPauseMilliseconds = 500;

// Runs start to end on the console and returns the exit code: kExitNormal,
// kExitBreak, or the run-time error number of a failed file operation (whose
// report went to console.ReportRunTimeError). Reads and writes files in the
// folder typed at the prompt.
int RunPreparation(Console& console);

}  // namespace kit::prep
