// travin.exe's --help, --version and usage errors: on the console of the
// program that started it, after what that console shows (cmd's prompt), or
// in a message box titled "travin" when there is none. TRAVIN_EXE names the
// program (a Linux path, which Wine reaches through Z:). With pipes they go
// to the pipes byte for byte as a console program's do: the differential of
// every program's command line (tests/windows) shows that.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "command_line/command_line.h"
#include "importer/app/travin_usage.h"
#include "tests/win32/console_keyboard.h"
#include "tests/win32/driver.h"
#include "transfer/file_names.h"

namespace kit::win32 {
namespace {

using namespace driver;

std::filesystem::path TravinExe() { return FileSystemPath(std::string("Z:") + TRAVIN_EXE); }

// An answer of travin's: its arguments, its text (UTF-8) and its exit code.
struct Answer {
  const char* name;
  const wchar_t* arguments;
  std::string text;
  DWORD exit_code;
};

void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.name; }

const Answer kAnswers[] = {
    {"Help", L"--help", kTravinUsage, 0},
    {"Version", L"--version", command_line::VersionText("travin"), 0},
    {"UsageError", L"--kies-map",
     "travin: unknown option --kies-map\nTry 'travin --help' for more information.\n", 1},
};

// The text as a console or a message box shows it: without its last line
// break.
std::wstring Shown(const std::string& text) {
  return WideFromUtf8Shown(text.substr(0, text.find_last_not_of('\n') + 1));
}

class TravinAnswerTest : public ::testing::TestWithParam<Answer> {
 protected:
  ~TravinAnswerTest() override { FreeConsole(); }
};

TEST_P(TravinAnswerTest, GoesToTheConsoleItWasStartedFromAfterItsPrompt) {
  const Answer& answer = GetParam();
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  // Wider than the help's lines, which a console of 80 columns would wrap.
  ASSERT_TRUE(SetConsoleScreenBufferSize(GetStdHandle(STD_OUTPUT_HANDLE), {120, 300}));
  // cmd's prompt, shown again before a program with a window has answered.
  const std::wstring prompt = L"C:\\winkel>";
  DWORD written = 0;
  WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), prompt.data(), static_cast<DWORD>(prompt.size()),
                &written, nullptr);
  DWORD exit_code = answer.exit_code + 1;
  {
    const Program travin(TravinExe(), std::filesystem::temp_directory_path(), answer.arguments);
    ASSERT_TRUE(travin.WaitForExit(exit_code));
  }
  EXPECT_EQ(exit_code, answer.exit_code);
  EXPECT_EQ(ConsoleScreen(), prompt + L"\n" + Shown(answer.text));
}

TEST_P(TravinAnswerTest, ShowsInAMessageBoxWithoutAConsole) {
  const Answer& answer = GetParam();
  FreeConsole();
  const Program travin(TravinExe(), std::filesystem::temp_directory_path(), answer.arguments);
  const HWND box = travin.WaitForBox(L"travin");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxText(box), Shown(answer.text));
  EXPECT_TRUE(AnswerBox(box, IDOK));
  DWORD exit_code = answer.exit_code + 1;
  ASSERT_TRUE(travin.WaitForExit(exit_code));
  EXPECT_EQ(exit_code, answer.exit_code);
}

INSTANTIATE_TEST_SUITE_P(Answers, TravinAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kit::win32
