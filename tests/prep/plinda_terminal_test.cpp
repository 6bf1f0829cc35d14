// plinda on a terminal (a pseudo-terminal here): clear screen and the
// counter drawn in place by ANSI escapes, and Ctrl+C typed on the keyboard.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "tests/prep/legacy_bytes.h"

namespace kit::prep::testing {
namespace {

const std::string kPlinda = PLINDA_PATH;

class TerminalRun {
 public:
  TerminalRun() {
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      ::execl(kPlinda.c_str(), kPlinda.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~TerminalRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  bool started() const { return pid_ > 0; }

  void Type(const std::string& keys) {
    [[maybe_unused]] ssize_t n = ::write(master_, keys.data(), keys.size());
  }
  // Reads until the output holds text, or until it ends or 10 s pass.
  bool WaitFor(const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until || !ReadSome(100)) return false;
    }
    return true;
  }
  int Wait() {
    while (ReadSome(1000)) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // Reads what comes for timeout_ms; true when the program has not ended
  // by then.
  bool StillRunningAfter(int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < until) {
      if (!ReadSome(50)) return false;
    }
    return ::waitpid(pid_, nullptr, WNOHANG) == 0;
  }
  const std::string& output() const { return output_; }

 private:
  bool ReadSome(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) < 0) return false;
    if (fd.revents == 0) return true;
    char bytes[4096];
    const ssize_t n = ::read(master_, bytes, sizeof bytes);
    if (n <= 0) return false;  // the child closed the terminal
    output_.append(bytes, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};

// The end of the folder prompt's line: plinda reads the folder only after
// it, so typing before it would put the echo on the prompt's line.
constexpr const char* kPromptLineEnd = "(bijv. C:\\ZARP\\) \r\n";

TEST(PlindaOnATerminal, ClearsTheScreenAndDrawsTheCounterInPlace) {
  ScratchFolder folder("tty");
  WriteWholeFile(folder.File("Klan.dta"), ByteVector(3 * klan::kRecordSize, 0));
  WriteWholeFile(folder.File("Arti.dta"), ByteVector(arti::kRecordSize, 0));
  WriteWholeFile(folder.File("Afre99.dta"), ByteVector(afre::kRecordSize, 0));
  WriteWholeFile(folder.File("Rond.dta"), ByteVector(rond::kRecordSize, 0));
  TerminalRun run;
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.WaitFor(kPromptLineEnd));
  run.Type(folder.path().string() + "\r");
  EXPECT_EQ(run.Wait(), 0) << run.output();
  const std::string& out = run.output();
  EXPECT_EQ(out.rfind("\x1b[H\x1b[2JEnkel voor gebuik", 0), 0u);
  // The position is saved behind the progress text and restored for each value;
  // the last value is always drawn.
  EXPECT_NE(out.find("Klanten worden aangepast:\x1b"
                     "7"),
            std::string::npos);
  EXPECT_NE(out.find("\x1b"
                     "8     2/2\r\n\r\nAbonnement"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Artikels worden aangepast:\x1b"
                     "7\x1b"
                     "8     0/0\r\n"),
            std::string::npos);
  // The last text ends its line on a terminal (the terminal sends LF as CR LF).
  EXPECT_EQ(out.substr(out.size() - 27), "Einde.  Sluit het venster\r\n");
}

// The "not found" end on a terminal, byte for byte: the message line,
// "Druk op Enter", and a wait for Enter; then exit code 2.
TEST(PlindaOnATerminal, TheNotFoundEndWaitsForEnterAndExitsWith2) {
  ScratchFolder folder("tty_notfound");
  const std::string typed = folder.path().string();
  TerminalRun run;
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.WaitFor(kPromptLineEnd));
  run.Type(typed + "\r");
  const std::string until_enter =
      "\x1b[H\x1b[2J"
      "Enkel voor gebuik met Kolvander v2.4x!\r\n"
      "Gegevens uit Kolvander behandelen zodat ze\r\n"
      "kunnen geimporteerd worden in Mardo voor Windows\r\n"
      "\r\n"
      "Druk op CRTL+Break om te onderbreken of\r\n"
      "geef het path op waar Kolvander zich bevindt (bijv. C:\\ZARP\\) \r\n" +
      typed + "\r\n" +  // the terminal's echo
      "\r\n"
      "Klanten omvormen naar WinKlant.pas\r\n"
      "Klan.dta > Winklant.dta\r\n" +
      // The message's own CR LF, its LF sent as CR LF by the terminal.
      typed +
      "/Klan.dta  Niet te vinden\r\r\n"
      "Druk op Enter\r\n";
  ASSERT_TRUE(run.WaitFor(until_enter)) << run.output();
  EXPECT_TRUE(run.StillRunningAfter(300)) << "did not wait for Enter";
  run.Type("\r");
  EXPECT_EQ(run.Wait(), 2) << run.output();
  EXPECT_EQ(run.output(), until_enter + "\r\n");
}

TEST(PlindaOnATerminal, CtrlCTypedAtThePromptShowsCaretCOnceAndExitsWith255) {
  TerminalRun run;
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.WaitFor(kPromptLineEnd));
  run.Type("abc\x03");
  EXPECT_EQ(run.Wait(), 255);
  const std::string& out = run.output();
  const std::size_t caret = out.find("^C");
  ASSERT_NE(caret, std::string::npos) << out;
  EXPECT_EQ(out.find("^C", caret + 1), std::string::npos) << out;
  EXPECT_EQ(out.find("Klanten"), std::string::npos);
}

}  // namespace
}  // namespace kit::prep::testing
