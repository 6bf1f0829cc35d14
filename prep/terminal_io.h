// The parts of TerminalConsole that differ between POSIX
// (terminal_io_posix.cpp) and Windows (terminal_io_windows.cpp): the break
// key, waiting and reading without missing it, and the bytes to the screen.
// Everything else about the console is shared (terminal_console.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit::prep::terminal_io {

// Takes over the break key and readies the console; Close gives both back
// as they were.
void Open();
void Close();

// Whether standard output is a console or terminal (and not a file or pipe).
bool OutputIsTerminal();

// Whether the console closes when the program ends: on Windows, a console
// whose only process is this one (as a double-click on the program opens
// it), with standard input and output on it. Never on POSIX, where the
// terminal belongs to whoever started the program.
bool ConsoleClosesWithProgram();

// The screen operations, on a terminal or console only. `pending` is the
// output not yet written: an operation takes effect after it, by escape
// sequences appended to it or, on the Windows console, by writing it first.
void ClearScreen(std::string& pending);
// Remembers where the cursor is; ReturnToMark puts it back there.
void MarkCursor(std::string& pending);
void ReturnToMark(std::string& pending);

// True once for each hit of the break key since the last call.
bool TakeBreak();
// Whether the terminal has already shown "^C" for the last break key hit.
bool TerminalEchoedBreak();

enum class Stream { kOutput, kError };
// Writes all bytes, "\n" as this system's line end; stops quietly when the
// stream takes no more.
void WriteAll(Stream stream, std::string_view bytes);

// Waits the milliseconds, or less when the break key is hit.
void WaitOrBreak(int milliseconds);

// What ReadInput gives back when the break key cut the wait short.
inline constexpr long kInterrupted = -1;
// Waits until standard input has bytes and reads up to size of them: their
// number, 0 at the end of input (or input that cannot be read), or
// kInterrupted. A file or pipe gives its bytes as they are; a Windows
// console gives the text typed as UTF-8 (REQUIRES size >= 6 there).
long ReadInput(char* bytes, std::size_t size);

}  // namespace kit::prep::terminal_io
