#include "importer/win32/gdi_printing.h"

#include <commdlg.h>

#include <vector>

#include "transfer/file_names.h"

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

PrinterPage PrinterPageOf(HDC printer) {
  return {GetDeviceCaps(printer, LOGPIXELSX),      GetDeviceCaps(printer, LOGPIXELSY),
          GetDeviceCaps(printer, PHYSICALWIDTH),   GetDeviceCaps(printer, PHYSICALHEIGHT),
          GetDeviceCaps(printer, PHYSICALOFFSETX), GetDeviceCaps(printer, PHYSICALOFFSETY),
          GetDeviceCaps(printer, HORZRES),         GetDeviceCaps(printer, VERTRES)};
}

std::vector<std::string_view> PrintedLinesOn(HDC printer, std::string_view text,
                                             FontDescription font, int frame_width) {
  LOGFONTW description{};
  description.lfHeight = -kMeasuringSize;
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  font.family.copy(description.lfFaceName, LF_FACESIZE - 1);
  const HFONT measured = CreateFontIndirectW(&description);
  const HGDIOBJ old_font = SelectObject(printer, measured);
  const int dots_per_inch = GetDeviceCaps(printer, LOGPIXELSX);
  // GDI's extents leave kerning out, as print_pages.h measures.
  std::vector<std::string_view> lines = PrintedLines(
      text,
      [&](std::string_view piece) {
        const std::wstring wide = WideFromUtf8Shown(piece);
        SIZE size{};
        GetTextExtentPoint32W(printer, wide.c_str(), static_cast<int>(wide.size()), &size);
        return WidthInDots(static_cast<int>(size.cx), font.points, dots_per_inch);
      },
      frame_width);
  SelectObject(printer, old_font);
  DeleteObject(measured);
  return lines;
}

bool PrintText(HDC printer, std::wstring_view title, std::string_view text, FontDescription font) {
  const PrinterPage paper = PrinterPageOf(printer);
  const PageFrame frame = PageFrameOf(paper, font.points);
  std::vector<std::wstring> lines;
  for (std::string_view line : PrintedLinesOn(printer, text, font, frame.width))
    lines.push_back(WideFromUtf8Shown(line));
  const std::vector<PrintedPage> pages = LayOutPages(lines.size(), frame.baselines.size());
  Fonts fonts(static_cast<UINT>(GetDeviceCaps(printer, LOGPIXELSY)));
  const HGDIOBJ old_font = SelectObject(printer, fonts.Get(font));

  const std::wstring document_name(title);
  DOCINFOW document{};
  document.cbSize = sizeof document;
  document.lpszDocName = document_name.c_str();
  bool printed = StartDocW(printer, &document) > 0;
  // The origin of a printer's device context is the top left of its
  // printable area; the frame is measured from the paper's.
  const int left = frame.left - paper.printable_left;
  for (const PrintedPage& page : pages) {
    printed = printed && StartPage(printer) > 0;
    // Some drivers reset the device context at each page.
    SelectObject(printer, fonts.Get(font));
    SetTextAlign(printer, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    for (std::size_t i = 0; printed && i < page.count; ++i) {
      const std::wstring& line = lines[page.first + i];
      TextOutW(printer, left, frame.baselines[i] - paper.printable_top, line.c_str(),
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
