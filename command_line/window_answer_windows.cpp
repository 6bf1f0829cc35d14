#include <windows.h>

#include <string>

#include "command_line/window_answer.h"
#include "transfer/file_names.h"

namespace kit::command_line {

namespace {

// A file, a pipe or a device such as NUL, not a console nor nothing.
bool IsRedirected(HANDLE stream) {
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return false;
  const DWORD type = ::GetFileType(stream);
  DWORD mode = 0;
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE ||
         (type == FILE_TYPE_CHAR && ::GetConsoleMode(stream, &mode) == 0);
}

// The console of the program that started this one, while this lasts.
class ParentConsole {
 public:
  ParentConsole() : joined_(::AttachConsole(ATTACH_PARENT_PROCESS) != 0) {
    // Access is denied to a program on a console already, as Wine starts
    // one from cmd: it is on cmd's.
    if (!joined_ && ::GetLastError() != ERROR_ACCESS_DENIED) return;
    screen_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // After cmd's prompt, which it has shown again already.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(screen_, &info) && info.dwCursorPosition.X != 0) Write("\n");
  }
  ~ParentConsole() {
    if (screen_ != INVALID_HANDLE_VALUE) ::CloseHandle(screen_);
    if (joined_) ::FreeConsole();
  }
  ParentConsole(const ParentConsole&) = delete;
  ParentConsole& operator=(const ParentConsole&) = delete;

  bool attached() const { return screen_ != INVALID_HANDLE_VALUE; }
  void Write(std::string_view text) const {
    std::string lines;
    for (const char c : text) {
      if (c == '\n') lines += '\r';
      lines += c;
    }
    std::wstring wide = WideFromUtf8Shown(lines);
    std::wstring_view rest = wide;
    DWORD written = 0;
    while (
        !rest.empty() &&
        ::WriteConsoleW(screen_, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) &&
        written > 0)
      rest.remove_prefix(written);
  }

 private:
  bool joined_;
  HANDLE screen_ = INVALID_HANDLE_VALUE;
};

}  // namespace

std::optional<int> AnswerWithoutRunningInWindow(const Scan& scan, std::string_view program,
                                                std::string_view help) {
  std::optional<ParentConsole> console;
  std::string boxed;
  const std::optional<int> exit_code =
      AnswerWithoutRunning(scan, program, help, [&](Stream stream, std::string_view text) {
        if (IsRedirected(
                ::GetStdHandle(stream == Stream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE))) {
          WriteToStandardStream(stream, text);
          return;
        }
        if (!console) console.emplace();
        if (console->attached()) {
          console->Write(text);
        } else {
          boxed += text;
        }
      });
  if (!boxed.empty()) {
    // A box ends its text itself.
    boxed.erase(boxed.find_last_not_of('\n') + 1);
    const UINT icon = exit_code == 0 ? MB_ICONINFORMATION : MB_ICONWARNING;
    ::MessageBoxW(nullptr, WideFromUtf8Shown(boxed).c_str(), WideFromUtf8Shown(program).c_str(),
                  MB_OK | icon);
  }
  return exit_code;
}

}  // namespace kit::command_line
