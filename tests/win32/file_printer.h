// A printer under Wine whose jobs land in a Linux file, for tests that print
// through the system's print dialog.
//
// It is a printer of Wine's PostScript driver (wineps.drv, with the generic
// PPD that Wine's winspool.drv carries as its resource PPDFILE 1), on a port
// of its own; a second printer like it prints on the whole sheet (its PPD's
// imageable area is the paper). Wine's spooler copies each finished job to
// the Linux file that
// HKCU\Software\Wine\Printing\Spooler maps that port to. Jobs are spooled
// RAW through the spooler's own print processor (winprint): the PostScript
// driver's print processor takes only EMF jobs.
#pragma once

#include <filesystem>
#include <string_view>

namespace kit::win32 {

inline constexpr std::wstring_view kFilePrinterName = L"Kit File Printer";
inline constexpr std::wstring_view kMarginFreePrinterName = L"Kit File Printer Without Margins";

// Installs the printer of that name (one of the two above) in this Wine
// prefix when it lacks it and makes it the default printer, the one the
// print dialog offers. False when Wine refuses.
bool InstallFilePrinter(std::wstring_view name = kFilePrinterName);

// Sends the printer's jobs from now on to that Linux file (each job replaces
// it); its folder must exist.
bool SendPrintJobsTo(const std::filesystem::path& linux_file);

}  // namespace kit::win32
