// travin started where its window has no display: one line on standard error
// that says how to get one and exit code 1, not Qt's lines and an abort; and
// a display that is there is found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "display_check.h"
#include "test_support.h"
#include "xvfb_display.h"

namespace kit {
namespace {

using prep::testing::ProcessResult;
using prep::testing::RunProgram;
using testing::XvfbDisplay;

// An X display number that no server on this machine listens on.
std::string DisplayNoOneServes() {
  int number = 4242;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  return ":" + std::to_string(number);
}

struct NoDisplayCase {
  const char* name;
  enum class Display { kUnset, kEmpty, kNoServer } display;
};

class TravinWithoutADisplay : public ::testing::TestWithParam<NoDisplayCase> {
 protected:
  void SetUp() override {
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("DISPLAY");
    if (GetParam().display == NoDisplayCase::Display::kEmpty) ::setenv("DISPLAY", "", 1);
    if (GetParam().display == NoDisplayCase::Display::kNoServer) {
      display_ = DisplayNoOneServes();
      ::setenv("DISPLAY", display_.c_str(), 1);
    }
  }
  void TearDown() override {
    ::unsetenv("DISPLAY");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }

  std::string display_;
};

TEST_P(TravinWithoutADisplay, SaysSoInOneLineAndEndsWithExitCode1) {
  const ProcessResult run = RunProgram(TRAVIN_PATH, {}, "");
  // A run that Qt aborts ends with 128 + SIGABRT.
  EXPECT_EQ(run.exit_code, 1) << run.err;
  const std::string why = display_.empty()
                              ? "neither DISPLAY nor WAYLAND_DISPLAY is set"
                              : "the display " + display_ + " (DISPLAY) cannot be reached";
  EXPECT_EQ(run.err, "travin: its window needs a display, and " + why +
                         ": run travin in a desktop session or over ssh -X\n");
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Each, TravinWithoutADisplay,
                         ::testing::Values(NoDisplayCase{"Unset", NoDisplayCase::Display::kUnset},
                                           NoDisplayCase{"Empty", NoDisplayCase::Display::kEmpty},
                                           NoDisplayCase{"NoServer",
                                                         NoDisplayCase::Display::kNoServer}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayCheck, FindsADisplayThatTakesConnections) {
  const XvfbDisplay xvfb;
  if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb could not be started (Debian: xvfb)";
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("QT_QPA_PLATFORM");
  ::setenv("DISPLAY", xvfb.display().c_str(), 1);
  const std::optional<std::string> missing = MissingDisplay();
  EXPECT_FALSE(missing) << *missing;
  ::unsetenv("DISPLAY");
}

}  // namespace
}  // namespace kit
