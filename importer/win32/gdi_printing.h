// Printing lines of text on the printer the user picks.
//
// The lines are wrapped and spread over pages as every window of the kit
// prints them (print_pages.h): measured in the font's own widths, in the
// frame that the rule gives the printer's paper.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importer/print/print_pages.h"
#include "importer/win32/controls.h"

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

// The printer's page as print_pages.h measures it, from its device caps: the
// paper, its resolution and the area it prints on.
PrinterPage PrinterPageOf(HDC printer);

// The printed lines of a text (UTF-8) on the printer in that font, wrapped
// to the width of a frame (PrintedLines), measured as print_pages.h
// measures them. The pieces are views of text.
std::vector<std::string_view> PrintedLinesOn(HDC printer, std::string_view text,
                                             FontDescription font, int frame_width);

// Prints a text area's text (UTF-8, lines ended by "\n") as one job of that
// document title (as the print queue shows it), in the font given at the
// printer's resolution. An empty text is one blank page. False when the
// printer fails or the job is cancelled.
bool PrintText(HDC printer, std::wstring_view title, std::string_view text, FontDescription font);

}  // namespace kit::win32
