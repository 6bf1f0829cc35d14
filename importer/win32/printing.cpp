#include "printing.h"

#include <commdlg.h>

#include <algorithm>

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
  if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
  if (!confirmed || dialog.hDC == nullptr) return std::nullopt;
  return PrinterDc(dialog.hDC);
}

int LinesPerPage(int page_height, int line_height) {
  return line_height > 0 ? std::max(1, page_height / line_height) : 1;
}

bool PrintLines(HDC printer, std::wstring_view title, std::span<const std::wstring> lines,
                FontDescription font) {
  Fonts fonts(static_cast<UINT>(GetDeviceCaps(printer, LOGPIXELSY)));
  const HGDIOBJ old_font = SelectObject(printer, fonts.Get(font));
  TEXTMETRICW metrics{};
  GetTextMetricsW(printer, &metrics);
  const int line_height = metrics.tmHeight + metrics.tmExternalLeading;
  const auto per_page =
      static_cast<std::size_t>(LinesPerPage(GetDeviceCaps(printer, VERTRES), line_height));

  const std::wstring document_name(title);
  DOCINFOW document{};
  document.cbSize = sizeof document;
  document.lpszDocName = document_name.c_str();
  bool printed = StartDocW(printer, &document) > 0;
  std::size_t next = 0;
  // The origin of a printer's device context is the top left of its
  // printable area.
  do {
    printed = printed && StartPage(printer) > 0;
    // Some drivers reset the device context at each page.
    SelectObject(printer, fonts.Get(font));
    const std::size_t end = std::min(lines.size(), next + per_page);
    for (int y = 0; printed && next < end; ++next, y += line_height) {
      const std::wstring& line = lines[next];
      TextOutW(printer, 0, y, line.c_str(), static_cast<int>(line.size()));
    }
    printed = printed && EndPage(printer) > 0;
  } while (printed && next < lines.size());
  if (printed) {
    printed = EndDoc(printer) > 0;
  } else {
    AbortDoc(printer);
  }
  SelectObject(printer, old_font);
  return printed;
}

}  // namespace kit::win32
