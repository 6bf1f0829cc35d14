// travin started where its window has no display: one line on standard error
// that says how to get one and exit code 1, not Qt's lines and an abort; a
// display that is there is found; and on one, the window shows its icon.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "importer/gui/display_check.h"
#include "tests/gui/xvfb_display.h"
#include "tests/prep/test_support.h"

namespace kit {
namespace {

using prep::testing::ChildProcess;
using prep::testing::ProcessResult;
using prep::testing::RunProgram;
using prep::testing::ScratchFolder;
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

// One property of an X window as 32-bit values; empty when it is not set.
std::vector<std::uint32_t> WindowProperty(xcb_connection_t* x, xcb_window_t window,
                                          const char* name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, std::strlen(name), name), nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return {};
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(
          x, xcb_get_property(x, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 24),
          nullptr),
      &std::free);
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The sizes in a _NET_WM_ICON: each image is its width, its height and then
// width × height pixels.
std::set<std::uint32_t> IconSizes(const std::vector<std::uint32_t>& icon) {
  std::set<std::uint32_t> sizes;
  for (std::size_t at = 0; at + 2 <= icon.size();) {
    const std::uint32_t width = icon[at], height = icon[at + 1];
    EXPECT_EQ(width, height);
    sizes.insert(width);
    at += 2 + std::size_t{width} * height;
  }
  return sizes;
}

// The sizes of the icon on the top-level window titled `title`, waited for
// up to ten seconds; empty when no such window shows one.
std::set<std::uint32_t> IconSizesOfWindow(const std::string& display, const std::string& title) {
  xcb_connection_t* x = xcb_connect(display.c_str(), nullptr);
  std::set<std::uint32_t> sizes;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  for (int attempt = 0; attempt < 100 && sizes.empty(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr), &std::free);
    if (!tree) break;
    const xcb_window_t* windows = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> name(
          xcb_get_property_reply(x,
                                 xcb_get_property(x, 0, windows[i], XCB_ATOM_WM_NAME,
                                                  XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                 nullptr),
          &std::free);
      if (!name || std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                               xcb_get_property_value_length(name.get())) != title)
        continue;
      sizes = IconSizes(WindowProperty(x, windows[i], "_NET_WM_ICON"));
    }
  }
  xcb_disconnect(x);
  return sizes;
}

TEST(TravinOnADisplay, ItsWindowShowsTheIconInEverySizeOfTheIconTheme) {
  const XvfbDisplay xvfb;
  if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb could not be started (Debian: xvfb)";
  const ScratchFolder mardo("travin-icon");
  const ProcessResult created = RunProgram(CREATE_DB_PATH, {mardo.path().string()}, "");
  ASSERT_EQ(created.exit_code, 0) << created.err;
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("QT_QPA_PLATFORM");
  ::setenv("DISPLAY", xvfb.display().c_str(), 1);
  // travin opens the Mardo.db of the folder it is started in.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(mardo.path());
  ChildProcess travin(TRAVIN_PATH, {});
  std::filesystem::current_path(previous);
  EXPECT_EQ(IconSizesOfWindow(xvfb.display(), "Kolvander/Mardo"),
            (std::set<std::uint32_t>{16, 32, 48, 64, 128, 256}));
  ::unsetenv("DISPLAY");
}

}  // namespace
}  // namespace kit
