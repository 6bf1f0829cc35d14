// plinda.exe on a console of its own, as a double-click opens one: after its
// last text it waits for Enter, so that the window does not close unread.
// Started on a console it shares (as from cmd), or with pipes, it ends as it
// always did. PLINDA_EXE names the program (a Linux path, which Wine reaches
// through Z:).
//
// A console of its own is made by CREATE_NEW_CONSOLE, as Windows' shell
// starts a console program; Wine shows a console as a window, hence the
// private X display of these tests. This process works a console as a user
// at the keyboard does: it attaches to it to read its screen and type, and
// lets go of plinda's while plinda runs, as plinda looks at who else is on
// its console when its run ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "prep/legacy_afre.h"
#include "prep/legacy_arti.h"
#include "prep/legacy_klan.h"
#include "prep/legacy_rond.h"
#include "prep/plinda_texts.h"
#include "tests/prep/scratch_files.h"
#include "tests/win32/console_keyboard.h"
#include "tests/win32/driver.h"
#include "transfer/file_names.h"

namespace kit::prep::testing {
namespace {

using win32::driver::ConsoleScreen;
using win32::driver::ConsoleScreenEndsWith;
using win32::driver::TypeAtConsole;
using win32::driver::WaitUntil;

const std::wstring kFolderPrompt = L"(bijv. C:\\ZARP\\)";

// How a run ends: normally, or with run-time error 100 on a Klan.dta cut in
// its second record.
struct End {
  const char* name;
  bool partial_klan;
  DWORD exit_code;
};

void PrintTo(const End& end, std::ostream* out) { *out << end.name; }

const End kEnds[] = {{"Normal", false, 0}, {"RunTimeError", true, 100}};

// A Kolvander folder of one record in each file (record 0, which the passes
// that skip it skip), Klan.dta cut short for a run-time error.
class KolvanderFolder {
 public:
  explicit KolvanderFolder(const End& end) {
    const std::size_t klan = end.partial_klan ? 2 * klan::kRecordSize - 10 : klan::kRecordSize;
    WriteWholeFile(folder_.File("Klan.dta"), ByteVector(klan, 0));
    WriteWholeFile(folder_.File("Arti.dta"), ByteVector(arti::kRecordSize, 0));
    WriteWholeFile(folder_.File("Afre99.dta"), ByteVector(afre::kRecordSize, 0));
    WriteWholeFile(folder_.File("Rond.dta"), ByteVector(rond::kRecordSize, 0));
    last_text_ = end.partial_klan ? "Runtime error 100: short read in " + Typed() +
                                        "\\Klan.dta: the file ends in a partial record"
                                  : texts::kEnd;
  }
  // As typed at plinda's prompt (UTF-8).
  std::string Typed() const { return folder_.PathText() + "\\"; }
  // The run's last text: "Einde.  Sluit het venster", or the run-time
  // error's report (UTF-8).
  const std::string& LastText() const { return last_text_; }

 private:
  ScratchFolder folder_{"own console"};
  std::string last_text_;
};

// Where plinda.exe's standard input and output are.
enum class Start {
  kOwnConsole,     // a console of its own, as a double-click opens
  kSharedConsole,  // this process's console, as cmd shares its own
  kPipes,          // pipes, on a console of its own that nothing is shown on
};

// plinda.exe started so, ended if it still runs when this goes.
class Plinda {
 public:
  explicit Plinda(Start start) {
    std::wstring command_line =
        L"\"" + FileSystemPath(std::string("Z:") + PLINDA_EXE).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (start == Start::kSharedConsole) {
      FreeConsole();
      AllocConsole();
    }
    HANDLE child_input = nullptr, child_output = nullptr, child_errors = nullptr;
    if (start == Start::kPipes) {
      SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
      CreatePipe(&child_input, &input_, &inherited, 0);
      CreatePipe(&output_, &child_output, &inherited, 0);
      CreatePipe(&errors_, &child_errors, &inherited, 0);
      SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
      SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
      SetHandleInformation(errors_, HANDLE_FLAG_INHERIT, 0);
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = child_input;
      startup.hStdOutput = child_output;
      startup.hStdError = child_errors;
    }
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr,
                        start == Start::kPipes ? TRUE : FALSE,
                        start == Start::kSharedConsole ? 0 : CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &process_))
      ADD_FAILURE() << "plinda.exe did not start: " << GetLastError();
    for (const HANDLE child_end : {child_input, child_output, child_errors})
      if (child_end != nullptr) CloseHandle(child_end);
    CloseHandle(process_.hThread);
  }
  ~Plinda() {
    if (Alive()) TerminateProcess(process_.hProcess, 1);
    for (const HANDLE handle : {process_.hProcess, input_, output_, errors_})
      if (handle != nullptr) CloseHandle(handle);
    FreeConsole();
  }
  Plinda(const Plinda&) = delete;
  Plinda& operator=(const Plinda&) = delete;

  bool Alive() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
  // Whether it has ended within the milliseconds; its exit code then.
  bool Ended(DWORD& exit_code, DWORD milliseconds = 10000) const {
    return WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_OBJECT_0 &&
           GetExitCodeProcess(process_.hProcess, &exit_code) != 0;
  }
  // This process joins plinda's console, once Windows has made it.
  bool Attach() const {
    FreeConsole();
    return WaitUntil([&] { return AttachConsole(process_.dwProcessId) != 0; });
  }
  static void Detach() { FreeConsole(); }

  // Through the pipes: the bytes to its standard input, which then ends;
  // what it wrote to its standard output and error until it ended them.
  void Give(const std::string& bytes) {
    DWORD written = 0;
    WriteFile(input_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(input_);
    input_ = nullptr;
  }
  std::string Output() const { return ReadToEnd(output_); }
  std::string Errors() const { return ReadToEnd(errors_); }

 private:
  static std::string ReadToEnd(HANDLE pipe) {
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(pipe, chunk, sizeof chunk, &read, nullptr) && read > 0)
      bytes.append(chunk, read);
    return bytes;
  }

  PROCESS_INFORMATION process_{};
  HANDLE input_ = nullptr, output_ = nullptr, errors_ = nullptr;
};

class ConsoleTest : public ::testing::TestWithParam<End> {};

TEST_P(ConsoleTest, OnAConsoleOfItsOwnItWaitsForEnterAfterTheLastText) {
  const End& end = GetParam();
  const KolvanderFolder kolvander(end);
  Plinda plinda(Start::kOwnConsole);
  ASSERT_TRUE(plinda.Attach());
  ASSERT_TRUE(ConsoleScreenEndsWith(kFolderPrompt)) << ConsoleScreen();
  TypeAtConsole(kolvander.Typed());
  // Off its console at once: plinda takes at least its first pass's pause
  // before its run can end, and then finds itself alone there.
  Plinda::Detach();
  // Waiting, it still runs long after a run of its size has ended.
  DWORD exit_code = 0;
  ASSERT_FALSE(plinda.Ended(exit_code, 3000)) << "it ended without waiting: " << exit_code;
  ASSERT_TRUE(plinda.Attach());
  EXPECT_TRUE(ConsoleScreen().ends_with(
      WideFromUtf8Shown(kolvander.LastText() + "\n" + texts::kPressEnterToClose)))
      << ConsoleScreen();
  ASSERT_TRUE(plinda.Alive());
  TypeAtConsole("");
  ASSERT_TRUE(plinda.Ended(exit_code));
  EXPECT_EQ(exit_code, end.exit_code);
}

TEST_P(ConsoleTest, OnAConsoleItSharesItEndsAfterTheLastText) {
  const End& end = GetParam();
  const KolvanderFolder kolvander(end);
  Plinda plinda(Start::kSharedConsole);
  ASSERT_TRUE(ConsoleScreenEndsWith(kFolderPrompt)) << ConsoleScreen();
  TypeAtConsole(kolvander.Typed());
  DWORD exit_code = 0;
  ASSERT_TRUE(plinda.Ended(exit_code));
  EXPECT_EQ(exit_code, end.exit_code);
  EXPECT_TRUE(ConsoleScreen().ends_with(WideFromUtf8Shown(kolvander.LastText())))
      << ConsoleScreen();
}

TEST_P(ConsoleTest, WithPipesItEndsAfterTheLastTextAsItAlwaysDid) {
  const End& end = GetParam();
  const KolvanderFolder kolvander(end);
  Plinda plinda(Start::kPipes);
  plinda.Give(kolvander.Typed() + "\r\n");
  const std::string output = plinda.Output();
  const std::string errors = plinda.Errors();
  DWORD exit_code = 0;
  ASSERT_TRUE(plinda.Ended(exit_code));
  EXPECT_EQ(exit_code, end.exit_code);
  EXPECT_EQ(output.find(texts::kPressEnterToClose), std::string::npos) << output;
  if (end.partial_klan) {
    EXPECT_EQ(errors, kolvander.LastText() + "\r\n");
  } else {
    EXPECT_TRUE(output.ends_with(kolvander.LastText())) << output;
    EXPECT_EQ(errors, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, ConsoleTest, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<End>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kit::prep::testing
