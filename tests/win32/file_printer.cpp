#include "tests/win32/file_printer.h"

#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <string>

namespace kit::win32 {
namespace {

constexpr wchar_t kPort[] = L"KITFILE:";
constexpr wchar_t kSpoolerPorts[] = L"Software\\Wine\\Printing\\Spooler";

// Writes Wine's generic PPD to a file; the path, or empty.
std::wstring WriteGenericPpd() {
  const HMODULE winspool = LoadLibraryExW(L"winspool.drv", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (winspool == nullptr) return {};
  std::wstring path;
  const HRSRC resource = FindResourceW(winspool, MAKEINTRESOURCEW(1), L"PPDFILE");
  const HGLOBAL loaded = resource != nullptr ? LoadResource(winspool, resource) : nullptr;
  if (loaded != nullptr) {
    const auto* text = static_cast<const char*>(LockResource(loaded));
    // The resource may end in padding NULs.
    const auto size = static_cast<DWORD>(strnlen(text, SizeofResource(winspool, resource)));
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path = std::wstring(temp) + L"kit-file-printer.ppd";
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    const bool whole = file != INVALID_HANDLE_VALUE &&
                       WriteFile(file, text, size, &written, nullptr) && written == size;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!whole) path.clear();
  }
  FreeLibrary(winspool);
  return path;
}

bool IsInstalled() {
  HANDLE printer = nullptr;
  std::wstring name(kFilePrinterName);
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return false;
  ClosePrinter(printer);
  return true;
}

}  // namespace

bool InstallFilePrinter() {
  std::wstring name(kFilePrinterName);
  // The driver is added each time: it puts the PPD in place again.
  std::wstring ppd = WriteGenericPpd();
  if (ppd.empty()) return false;
  wchar_t driver_file[] = L"wineps.drv", raw[] = L"RAW", print_processor[] = L"winprint",
          port[std::size(kPort)], empty[] = L"";
  std::wcscpy(port, kPort);
  DRIVER_INFO_3W driver{};
  driver.cVersion = 3;
  driver.pName = name.data();
  driver.pDriverPath = driver_file;
  driver.pConfigFile = driver_file;
  driver.pDataFile = ppd.data();  // copied into the spooler's driver folder
  driver.pDefaultDataType = raw;
  const bool driver_added = AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                                                APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY);
  DeleteFileW(ppd.c_str());
  if (!driver_added) return false;
  if (!IsInstalled()) {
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
  if (RegCreateKeyW(HKEY_CURRENT_USER, kSpoolerPorts, &ports) != ERROR_SUCCESS) return false;
  const std::wstring file = linux_file.wstring();
  const bool set =
      RegSetValueExW(ports, kPort, 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                     static_cast<DWORD>((file.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(ports);
  return set;
}

}  // namespace kit::win32
