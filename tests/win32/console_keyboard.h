// The console this process is on, as a user at it sees and types: its
// screen's text, and keys typed at its keyboard. A test attaches to another
// program's console (AttachConsole) or makes one (AllocConsole) first.
#pragma once

#include <string>
#include <string_view>

namespace kit::win32::driver {

// What the console shows: its rows, without the blanks at their ends, a row
// that is full going on in the next; no line break after the last.
std::wstring ConsoleScreen();

// Whether the screen ends with text, within patience (WaitUntil).
bool ConsoleScreenEndsWith(std::wstring_view text);

// Types text (UTF-8) and Enter at the console's keyboard.
void TypeAtConsole(std::string_view text);

}  // namespace kit::win32::driver
