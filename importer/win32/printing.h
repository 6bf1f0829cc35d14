// Printing lines of text on the printer the user picks.
//
// The lines are spread over pages as every window of the kit spreads them
// (print_pages.h), at the line height of the printer's font. A line wider
// than the page is cut off at its edge.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "controls.h"

namespace kit::win32 {

// The device context of a printer, deleted when it goes.
class PrinterDc {
 public:
  explicit PrinterDc(HDC dc) : dc_(dc) {}
  ~PrinterDc();
  PrinterDc(PrinterDc&& other) noexcept : dc_(other.dc_) { other.dc_ = nullptr; }
  PrinterDc& operator=(PrinterDc&&) = delete;
  PrinterDc(const PrinterDc&) = delete;
  PrinterDc& operator=(const PrinterDc&) = delete;

  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// The system's print dialog with its default options; the printer picked, or
// nothing when the user cancels (or no printer is installed).
std::optional<PrinterDc> ChoosePrinter(HWND owner);

// Prints the lines as one job of that document title (as the print queue
// shows it), in the font given at the printer's resolution. An empty text is
// one blank page. False when the printer fails or the job is cancelled.
bool PrintLines(HDC printer, std::wstring_view title, std::span<const std::wstring> lines,
                FontDescription font);

}  // namespace kit::win32
