#include <windows.h>

#include <atomic>

#include "terminal_io.h"

namespace kit::prep::terminal_io {

namespace {

std::atomic<bool> g_break_pressed{false};
// Set with the flag: wakes a Pause at once.
HANDLE g_break_event = nullptr;
// The thread that reads standard input. The console runs the break-key
// handler on a thread of its own, which cuts that thread's read short.
HANDLE g_reading_thread = nullptr;

struct SavedConsole {
  UINT input_code_page = 0;
  UINT output_code_page = 0;
} g_saved;
COORD g_mark{0, 0};

BOOL WINAPI OnBreakKey(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  g_break_pressed = true;
  if (g_break_event != nullptr) ::SetEvent(g_break_event);
  if (g_reading_thread != nullptr) ::CancelSynchronousIo(g_reading_thread);
  return TRUE;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

void Open() {
  g_break_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
                    &g_reading_thread, 0, FALSE, DUPLICATE_SAME_ACCESS);
  ::SetConsoleCtrlHandler(OnBreakKey, TRUE);
  // The names typed go to the file functions, which read them in the ANSI
  // code page; the console would give them in its OEM code page.
  g_saved.input_code_page = ::GetConsoleCP();
  g_saved.output_code_page = ::GetConsoleOutputCP();
  if (g_saved.input_code_page != 0) ::SetConsoleCP(::GetACP());
  if (g_saved.output_code_page != 0) ::SetConsoleOutputCP(::GetACP());
}

void Close() {
  if (g_saved.input_code_page != 0) ::SetConsoleCP(g_saved.input_code_page);
  if (g_saved.output_code_page != 0) ::SetConsoleOutputCP(g_saved.output_code_page);
  g_saved = SavedConsole{};
  ::SetConsoleCtrlHandler(OnBreakKey, FALSE);
  if (g_reading_thread != nullptr) ::CloseHandle(g_reading_thread);
  if (g_break_event != nullptr) ::CloseHandle(g_break_event);
  g_reading_thread = g_break_event = nullptr;
}

bool OutputIsTerminal() { return IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE)); }

// The screen goes through the console's own functions, not escape
// sequences: every Windows console has them, and Wine's console, which
// keeps escape sequences as text, shows the counter in place with them too.
void ClearScreen(std::string& pending) {
  WriteAll(Stream::kOutput, pending);
  pending.clear();
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  if (!::GetConsoleScreenBufferInfo(output, &screen)) return;
  const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
  const COORD top_left{0, 0};
  DWORD done = 0;
  ::FillConsoleOutputCharacterA(output, ' ', cells, top_left, &done);
  ::FillConsoleOutputAttribute(output, screen.wAttributes, cells, top_left, &done);
  ::SetConsoleCursorPosition(output, top_left);
}

void MarkCursor(std::string& pending) {
  WriteAll(Stream::kOutput, pending);
  pending.clear();
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &screen))
    g_mark = screen.dwCursorPosition;
}

void ReturnToMark(std::string& pending) {
  WriteAll(Stream::kOutput, pending);
  pending.clear();
  ::SetConsoleCursorPosition(::GetStdHandle(STD_OUTPUT_HANDLE), g_mark);
}

bool TakeBreak() {
  if (!g_break_pressed.exchange(false)) return false;
  if (g_break_event != nullptr) ::ResetEvent(g_break_event);
  return true;
}

// The Windows console does not echo Ctrl+C.
bool TerminalEchoedBreak() { return false; }

void WriteAll(Stream stream, std::string_view bytes) {
  const HANDLE handle =
      ::GetStdHandle(stream == Stream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  // A line end the run already wrote as "\r\n" stays as it is.
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16);
  char previous = '\0';
  for (const char c : bytes) {
    if (c == '\n' && previous != '\r') text += '\r';
    text += c;
    previous = c;
  }
  std::string_view left = text;
  while (!left.empty()) {
    DWORD written = 0;
    if (!::WriteFile(handle, left.data(), static_cast<DWORD>(left.size()), &written, nullptr) ||
        written == 0)
      return;  // nothing more can be shown
    left.remove_prefix(written);
  }
}

void WaitOrBreak(int milliseconds) {
  if (g_break_event == nullptr) {
    ::Sleep(static_cast<DWORD>(milliseconds));
    return;
  }
  ::WaitForSingleObject(g_break_event, static_cast<DWORD>(milliseconds));
}

long ReadInput(char* bytes, std::size_t size) {
  if (g_break_pressed) return kInterrupted;
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD got = 0;
  const bool read = ::ReadFile(input, bytes, static_cast<DWORD>(size), &got, nullptr) != 0;
  if (!read && ::GetLastError() == ERROR_OPERATION_ABORTED) return kInterrupted;
  if (read && got > 0) return static_cast<long>(got);
  // Ctrl+C ends a console read with nothing read, and the handler may not
  // have run yet: a short wait tells the break key from the end of input.
  if (IsConsole(input) && g_break_event != nullptr) ::WaitForSingleObject(g_break_event, 200);
  return g_break_pressed ? kInterrupted : 0;
}

}  // namespace kit::prep::terminal_io
