#include "printing.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "file_names.h"
#include "print_pages.h"

namespace kit::win32 {

PrinterDc::~PrinterDc() {
  if (dc_ != nullptr) DeleteDC(dc_);
}

std::optional<PrinterDc> ChoosePrinter(HWND owner) {
  PRINTDLGW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
  const bool confirmed = PrintDlgW(&dialog) != FALSE;
  // The dialog allocates both blocks and leaves them to its caller, so they are freed before the
  // result is looked at.
  if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
  if (!confirmed || dialog.hDC == nullptr) return std::nullopt;
  return PrinterDc(dialog.hDC);
}

bool PrintText(HDC printer, std::wstring_view title, std::string_view text, FontDescription font) {
  Fonts fonts(static_cast<UINT>(GetDeviceCaps(printer, LOGPIXELSY)));
  const HGDIOBJ old_font = SelectObject(printer, fonts.Get(font));
  TEXTMETRICW metrics{};
  GetTextMetricsW(printer, &metrics);
  const int line_height =
      std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
  auto width = [&](std::string_view piece) {
    const std::wstring wide = WideFromUtf8Shown(piece);
    SIZE size{};
    GetTextExtentPoint32W(printer, wide.c_str(), static_cast<int>(wide.size()), &size);
    return static_cast<int>(size.cx);
  };
  std::vector<std::wstring> lines;
  for (std::string_view line : PrintedLines(text, width, GetDeviceCaps(printer, HORZRES)))
    lines.push_back(WideFromUtf8Shown(line));
  const std::vector<PrintedPage> pages =
      LayOutPages(lines.size(), line_height, GetDeviceCaps(printer, VERTRES));

  const std::wstring document_name(title);
  DOCINFOW document{};
  document.cbSize = sizeof document;
  document.lpszDocName = document_name.c_str();
  bool printed = StartDocW(printer, &document) > 0;
  // The origin of a printer's device context is the top left of its
  // printable area.
  for (const PrintedPage& page : pages) {
    printed = printed && StartPage(printer) > 0;
    // Some drivers reset the device context at each page.
    SelectObject(printer, fonts.Get(font));
    for (std::size_t i = 0; printed && i < page.count; ++i) {
      const std::wstring& line = lines[page.first + i];
      TextOutW(printer, 0, static_cast<int>(i) * line_height, line.c_str(),
               static_cast<int>(line.size()));
    }
    printed = printed && EndPage(printer) > 0;
  }
  if (printed) {
    printed = EndDoc(printer) > 0;
  } else {
    AbortDoc(printer);
  }
  SelectObject(printer, old_font);
  return printed;
}

}  // namespace kit::win32
