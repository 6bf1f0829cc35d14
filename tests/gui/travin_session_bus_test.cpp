// travin on an X display where there is no session bus: Qt's accessibility
// bridge asks for one, and libdbus would start dbus-launch and a dbus-daemon
// that outlive travin. None is left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/gui/xvfb_display.h"
#include "tests/prep/test_support.h"

namespace kit {
namespace {

using prep::testing::ChildProcess;
using prep::testing::RunProgram;
using prep::testing::ScratchFolder;
using testing::XvfbDisplay;

// The live processes whose parent is this one, by pid, with their names.
std::set<std::string> LiveChildren() {
  std::set<std::string> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    // pid (name) state ppid ...; the name may hold spaces.
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    const std::string name = line.substr(line.find('(') + 1, line.rfind(')') - line.find('(') - 1);
    char state = 0;
    pid_t parent = 0;
    std::istringstream(line.substr(line.rfind(')') + 1)) >> state >> parent;
    if (parent == ::getpid() && state != 'Z')
      children.insert(entry.path().filename().string() + " " + name);
  }
  return children;
}

TEST(TravinWithoutASessionBus, LeavesNoDBusProcessesBehind) {
  if (!std::filesystem::exists("/usr/bin/dbus-launch"))
    GTEST_SKIP() << "without dbus-launch (Debian: dbus-x11) libdbus starts no session bus";
  const XvfbDisplay xvfb;
  if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb could not be started (Debian: xvfb)";
  // What travin leaves running is orphaned and would go to init; as a
  // subreaper this process gets it instead, and sees it.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const std::set<std::string> before = LiveChildren();

  const ScratchFolder mardo("session_bus");
  ASSERT_EQ(RunProgram(CREATE_DB_PATH, {mardo.PathText()}, "").exit_code, 0);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(mardo.path());
  ::unsetenv("QT_QPA_PLATFORM");
  ::unsetenv("WAYLAND_DISPLAY");
  // No bus in the environment, nor one that libdbus finds by itself.
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("DISPLAY", xvfb.display().c_str(), 1);
  {
    ChildProcess travin(TRAVIN_PATH, {});
    // Qt asks for the bus while the window is built, before it is shown.
    EXPECT_TRUE(xvfb.WaitForAWindow(20000)) << "travin showed no window";
    travin.Signal(SIGTERM);
    travin.Finish();
  }
  std::filesystem::current_path(previous);
  ::unsetenv("DISPLAY");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  std::set<std::string> left = LiveChildren();
  for (const std::string& child : before) left.erase(child);
  std::string names;
  for (const std::string& child : left) {
    names += " " + child;
    ::kill(std::stoi(child), SIGKILL);
    ::waitpid(std::stoi(child), nullptr, 0);
  }
  EXPECT_TRUE(left.empty()) << "left running (pid name):" << names;
}

}  // namespace
}  // namespace kit
