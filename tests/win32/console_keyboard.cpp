/*
 * Reads the console's screen buffer as text and puts key events into its input buffer. Each call
 * opens the console by name and closes it again, so redirected standard handles do not matter and
 * no handle is kept between calls.
 */
#include "tests/win32/console_keyboard.h"

#include <windows.h>

#include <vector>

#include "tests/win32/driver.h"
#include "transfer/file_names.h"

namespace kit::win32::driver {

namespace {

// The console's screen or keyboard, whatever this process's standard
// handles are.
HANDLE OpenConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

std::wstring ConsoleScreen() {
  const HANDLE output = OpenConsole(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  std::wstring screen;
  // Without screen information the result stays empty.
  if (GetConsoleScreenBufferInfo(output, &info)) {
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
      DWORD read = 0;
      ReadConsoleOutputCharacterW(output, row.data(), static_cast<DWORD>(row.size()), {0, y},
                                  &read);
      // For a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the row adds
      // just a line break.
      const std::size_t length = row.find_last_not_of(L' ') + 1;
      screen += row.substr(0, length);
      if (length < row.size()) screen += L'\n';
    }
    // Drops the breaks of the blank rows below the text; the same wrap to 0 empties a screen that
    // is blank throughout.
    screen.erase(screen.find_last_not_of(L'\n') + 1);
  }
  CloseHandle(output);
  return screen;
}

bool ConsoleScreenEndsWith(std::wstring_view text) {
  return WaitUntil([&] { return ConsoleScreen().ends_with(text); });
}

void TypeAtConsole(std::string_view text) {
  std::vector<INPUT_RECORD> keys;
  for (const wchar_t c : WideFromUtf8Shown(text) + L"\r") {
    // A press and a release per character: "ab" with its Enter makes six records.
    for (const BOOL down : {TRUE, FALSE}) {
      INPUT_RECORD key{};
      key.EventType = KEY_EVENT;
      key.Event.KeyEvent.bKeyDown = down;
      key.Event.KeyEvent.wRepeatCount = 1;
      // Enter gets its key code; other characters travel in UnicodeChar alone.
      key.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
      key.Event.KeyEvent.uChar.UnicodeChar = c;
      keys.push_back(key);
    }
  }
  const HANDLE input = OpenConsole(L"CONIN$");
  DWORD written = 0;
  WriteConsoleInputW(input, keys.data(), static_cast<DWORD>(keys.size()), &written);
  CloseHandle(input);
}

}  // namespace kit::win32::driver
