#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "prep/terminal_io.h"
#include "transfer/file_names.h"

namespace kit::prep::terminal_io {

namespace {

std::atomic<bool> g_break_pressed{false};
// Set with the flag: wakes a Pause at once.
HANDLE g_break_event = nullptr;
// The thread that reads standard input. The console runs the break-key
// handler on a thread of its own, which cuts that thread's read short.
HANDLE g_reading_thread = nullptr;

COORD g_mark{0, 0};
// The first half of a surrogate pair that ended a console read: it goes
// before the next read's units, which hold its second half.
wchar_t g_held_high_surrogate = 0;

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

// Hands text to write (WriteFile or WriteConsoleW) until all of it is
// taken; stops quietly when the stream takes no more.
template <typename Char, typename Write>
void WriteWhole(std::basic_string_view<Char> text, Write write) {
  while (!text.empty()) {
    DWORD written = 0;
    if (!write(text.data(), static_cast<DWORD>(text.size()), &written) || written == 0) return;
    text.remove_prefix(written);
  }
}

// Reads what is typed at the console as UTF-16 and gives it as UTF-8, so
// that a folder name of any letters reaches the file functions (which take
// UTF-8) whatever the console's code page. A UTF-16 unit takes at most 3
// bytes of UTF-8 (a surrogate pair, two units, 4): size / 3 units fit. A
// line that begins with Ctrl+Z ends the input, as ReadFile has it. Returns
// as ReadFile: false with the system's error, or true with got set.
bool ReadConsoleText(HANDLE input, char* bytes, std::size_t size, DWORD& got) {
  constexpr std::size_t kMaxUnits = 1024;
  wchar_t units[kMaxUnits];
  const std::size_t held = g_held_high_surrogate != 0 ? 1 : 0;
  units[0] = g_held_high_surrogate;
  const std::size_t room = std::min(kMaxUnits, size / 3) - held;
  DWORD read = 0;
  got = 0;
  if (!::ReadConsoleW(input, units + held, static_cast<DWORD>(room), &read, nullptr)) return false;
  if (read == 0) return true;
  std::size_t count = held + read;
  g_held_high_surrogate = IS_HIGH_SURROGATE(units[count - 1]) ? units[--count] : 0;
  if (units[0] == 0x1A) return true;
  const std::string text = Utf8FromWideShown(std::wstring_view(units, count));
  std::copy(text.begin(), text.end(), bytes);
  got = static_cast<DWORD>(text.size());
  return true;
}

}  // namespace

void Open() {
  g_break_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
                    &g_reading_thread, 0, FALSE, DUPLICATE_SAME_ACCESS);
  ::SetConsoleCtrlHandler(OnBreakKey, TRUE);
}

void Close() {
  g_held_high_surrogate = 0;
  ::SetConsoleCtrlHandler(OnBreakKey, FALSE);
  if (g_reading_thread != nullptr) ::CloseHandle(g_reading_thread);
  if (g_break_event != nullptr) ::CloseHandle(g_break_event);
  g_reading_thread = g_break_event = nullptr;
}

bool OutputIsTerminal() { return IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE)); }

// cmd, a script that runs in a console, or a program that shares its
// console with plinda keeps it after plinda ends; only a console plinda has
// alone goes with it.
bool ConsoleClosesWithProgram() {
  if (!IsConsole(::GetStdHandle(STD_INPUT_HANDLE)) || !OutputIsTerminal()) return false;
  DWORD processes[2];
  return ::GetConsoleProcessList(processes, 2) == 1;
}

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
  // The console shows UTF-16 whatever its code page: the run's UTF-8 is
  // written as such (a byte that is not UTF-8 shows as U+FFFD). A pipe or a
  // file gets the bytes as they are.
  if (IsConsole(handle)) {
    const std::wstring wide = WideFromUtf8Shown(text);
    WriteWhole(std::wstring_view(wide), [handle](const wchar_t* units, DWORD size, DWORD* taken) {
      return ::WriteConsoleW(handle, units, size, taken, nullptr);
    });
  } else {
    WriteWhole(std::string_view(text), [handle](const char* bytes, DWORD size, DWORD* taken) {
      return ::WriteFile(handle, bytes, size, taken, nullptr);
    });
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
  const bool console = IsConsole(input);
  const bool read = console
                        ? ReadConsoleText(input, bytes, size, got)
                        : ::ReadFile(input, bytes, static_cast<DWORD>(size), &got, nullptr) != 0;
  if (!read && ::GetLastError() == ERROR_OPERATION_ABORTED) return kInterrupted;
  if (read && got > 0) return static_cast<long>(got);
  // Ctrl+C ends a console read with nothing read, and the handler may not
  // have run yet: a short wait tells the break key from the end of input.
  if (console && g_break_event != nullptr) ::WaitForSingleObject(g_break_event, 200);
  return g_break_pressed ? kInterrupted : 0;
}

}  // namespace kit::prep::terminal_io
