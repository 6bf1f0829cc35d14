/*
 * Sets up a test printer in two independent steps. InstallFilePrinter writes a PPD to the temp
 * folder, registers a driver with it, adds a printer on kPort if none of that name opens, and
 * makes it the default. SendPrintJobsTo maps the same port to a file in the registry. The steps
 * share only kPort, so either may come first, and both printers' jobs go to one file. Failures
 * come back as false, and what was done before them stays.
 */
#include "tests/win32/file_printer.h"

#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace kit::win32 {
namespace {

constexpr wchar_t kPort[] = L"KITFILE:";
constexpr wchar_t kSpoolerPorts[] = L"Software\\Wine\\Printing\\Spooler";

// A PPD's text with each paper's imageable area made the whole paper: its
// "*ImageableArea Key/...: "l b r t"" lines say "0 0 width height" of the
// "*PaperDimension Key/...: "width height"" line.
std::string WithoutMargins(std::string ppd) {
  constexpr std::string_view kArea = "\n*ImageableArea ", kDimension = "\n*PaperDimension ";
  // The replacement lies after `at`, so searching on from at + 1 stays right although the text
  // changes length, and does not find the same line again.
  for (std::size_t at = ppd.find(kArea); at != std::string::npos; at = ppd.find(kArea, at + 1)) {
    const std::size_t key_begin = at + kArea.size();
    const std::string key = ppd.substr(key_begin, ppd.find('/', key_begin) - key_begin);
    // The slash ends the key, so that the key A4 does not match a line for A4Small.
    const std::size_t dimension = ppd.find(std::string(kDimension) + key + "/");
    // A paper without a dimension line keeps its margins.
    if (dimension == std::string::npos) continue;
    const std::size_t size_begin = ppd.find('"', dimension) + 1;
    const std::string size = ppd.substr(size_begin, ppd.find('"', size_begin) - size_begin);
    const std::size_t area_begin = ppd.find('"', at) + 1;
    // With the dimension "595 842", an area of "18 36 577 806" becomes "0 0 595 842".
    ppd.replace(area_begin, ppd.find('"', area_begin) - area_begin, "0 0 " + size);
  }
  return ppd;
}

// Writes Wine's generic PPD to a file, or that PPD WithoutMargins; the path,
// or empty.
std::wstring WriteGenericPpd(bool without_margins) {
  const HMODULE winspool = LoadLibraryExW(L"winspool.drv", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (winspool == nullptr) return {};
  std::wstring path;
  const HRSRC resource = FindResourceW(winspool, MAKEINTRESOURCEW(1), L"PPDFILE");
  const HGLOBAL loaded = resource != nullptr ? LoadResource(winspool, resource) : nullptr;
  if (loaded != nullptr) {
    // These bytes belong to the loaded module, so they are copied into a string before
    // FreeLibrary.
    const auto* text = static_cast<const char*>(LockResource(loaded));
    // The resource may end in padding NULs.
    std::string ppd(text, strnlen(text, SizeofResource(winspool, resource)));
    if (without_margins) ppd = WithoutMargins(std::move(ppd));
    const auto size = static_cast<DWORD>(ppd.size());
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Each printer's driver keeps a copy of its own, by this name.
    path = std::wstring(temp) +
           (without_margins ? L"kit-file-printer-without-margins.ppd" : L"kit-file-printer.ppd");
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    const bool whole = file != INVALID_HANDLE_VALUE &&
                       WriteFile(file, ppd.data(), size, &written, nullptr) && written == size;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // A short write counts as a failure too: the empty path tells the caller that there is no
    // usable PPD.
    if (!whole) path.clear();
  }
  FreeLibrary(winspool);
  return path;
}

// Takes the name by value because OpenPrinterW wants a writable string. Any failure to open counts
// as not installed.
bool IsInstalled(std::wstring name) {
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return false;
  ClosePrinter(printer);
  return true;
}

}  // namespace

bool InstallFilePrinter(std::wstring_view printer_name) {
  std::wstring name(printer_name);
  // The driver is added each time: it puts the PPD in place again.
  std::wstring ppd = WriteGenericPpd(printer_name == kMarginFreePrinterName);
  if (ppd.empty()) return false;
  wchar_t driver_file[] = L"wineps.drv", raw[] = L"RAW", print_processor[] = L"winprint",
          port[std::size(kPort)], empty[] = L"";
  std::wcscpy(port, kPort);
  DRIVER_INFO_3W driver{};
  driver.cVersion = 3;
  // The driver bears the printer's name, so the two printers have separate drivers, each with its
  // own PPD.
  driver.pName = name.data();
  driver.pDriverPath = driver_file;
  driver.pConfigFile = driver_file;
  driver.pDataFile = ppd.data();  // copied into the spooler's driver folder
  driver.pDefaultDataType = raw;
  const bool driver_added = AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                                                APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY);
  // Deleted before the result is looked at, so that a refused driver leaves no temporary file
  // either.
  DeleteFileW(ppd.c_str());
  if (!driver_added) return false;
  if (!IsInstalled(name)) {
    PRINTER_INFO_2W info{};
    info.pPrinterName = name.data();
    info.pDriverName = name.data();
    info.pPortName = port;
    info.pPrintProcessor = print_processor;
    info.pDatatype = raw;
    info.pParameters = info.pShareName = info.pSepFile = info.pComment = info.pLocation = empty;
    const HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (printer == nullptr) return false;
    ClosePrinter(printer);
  }
  return SetDefaultPrinterW(name.c_str()) != FALSE;
}

bool SendPrintJobsTo(const std::filesystem::path& linux_file) {
  HKEY ports = nullptr;
  // Opens the key if it exists and creates it otherwise, so a fresh prefix needs no preparation.
  if (RegCreateKeyW(HKEY_CURRENT_USER, kSpoolerPorts, &ports) != ERROR_SUCCESS) return false;
  const std::wstring file = linux_file.wstring();
  // The size is in bytes and includes the closing null: "/tmp/a.ps", 9 characters of 2 bytes,
  // gives 20.
  const bool set =
      RegSetValueExW(ports, kPort, 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                     static_cast<DWORD>((file.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(ports);
  return set;
}

}  // namespace kit::win32
