// The preparation run: the dialogue, the five passes that turn Kolvander's
// files into the transfer files, and how the run ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "prep/console.h"
#include "prep/run_time_error.h"
#include "transfer/record_file.h"

namespace kit::prep {

inline constexpr int kExitNormal = 0;  // after the fifth pass
// After "not found": the DOS run time's number for a file that is not found.
inline constexpr int kExitNotFound = kErrorFileNotFound;
inline constexpr int kExitBreak = 255;  // the break key, or no folder typed before the input ended
inline constexpr int kPauseMilliseconds = 500;

// Runs start to end on the console and returns the exit code: kExitNormal,
// kExitNotFound, kExitBreak, or the run-time error number of a failed file
// operation (whose report went to console.ReportRunTimeError). Reads and writes files in the
// folder typed at the prompt.
int RunPreparation(Console& console);

// What one pass did: its legacy file and transfer file (names without a
// folder), the records read of the one and written to the other, and its
// seconds.
struct PassFigures {
  std::string legacy_file, transfer_file;
  std::int64_t records_read = 0, records_written = 0;
  double seconds = 0;
};

// How the five passes ended.
struct [[nodiscard]] ConversionEnd {
  enum class Kind {
    kDone,               // all five transfer files written
    kLegacyFileMissing,  // message: the folder and "\Klan.dta  Niet te vinden" (or another file)
    kRunTimeError,       // message: the run-time error report; exit_code its number
  };
  Kind kind;
  int exit_code;  // what plinda ends with
  std::string message;
  std::vector<PassFigures> passes;  // those that ran to their end, in order
};

// The five passes of the run on folder (as typed at the prompt), without the
// dialogue around them: the same progress texts and counters go to console,
// which may drop them; the break key works as in the run (BreakKeyPressed
// is thrown). The dialogue's own texts, the prompt and the ends' messages
// are left to the caller. The transfer files go into transfer_folder (a
// folder text alike), or beside the legacy files when it is empty, and are
// written as writes says (the run itself writes each record on its own).
// The records kept on a failure, and its message, are the same either way.
ConversionEnd ConvertKolvanderFolder(Console& console, const std::string& folder,
                                     const std::string& transfer_folder, RecordWrites writes);

}  // namespace kit::prep
