// mardo-migrate's exit codes, and what each means in a line (the JSON
// summary's "exit_meaning").
#pragma once

#include <array>
#include <string_view>

namespace kit::migrate {

inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitSettings = 2;
inline constexpr int kExitConversion = 3;
inline constexpr int kExitImport = 4;
inline constexpr int kExitDatabase = 5;
inline constexpr int kExitReport = 6;      // the report could not be delivered; the run was undone
inline constexpr int kExitDryRunRoom = 7;  // a dry run had no room for its copies

inline constexpr std::array<std::string_view, 8> kExitMeanings = {
    "everything was converted and imported",
    "wrong command line",
    "a customer setting is missing or unknown; nothing was changed",
    "the conversion stopped",
    "an import did not complete",
    "Mardo.db could not be used or backed up; nothing was imported",
    "the report could not be delivered; the run was undone",
    "the dry run had no room for its copies in the temporary folder; nothing was changed",
};

// The meaning of any other exit code: the run was stopped from outside
// (128 + the signal's number; on Windows STATUS_CONTROL_C_EXIT).
inline constexpr std::string_view kStoppedMeaning =
    "the run was stopped by a signal; nothing of it stays in Mardo.db";

}  // namespace kit::migrate
