/*
 * Runs Xvfb as a child process and learns its display number through a pipe, so none has to be
 * chosen beforehand. The constructor leaves pid_ above zero when there is a child to end, and
 * display_ filled once that child takes connections. WaitForAWindow opens an X connection of its
 * own and looks at the root window's children every 100 ms.
 */
#include "tests/gui/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

extern char** environ;

namespace kit::testing {
namespace {

// Whether a child of the root window is mapped and viewable.
bool AnyWindowShown(xcb_connection_t* connection, xcb_window_t root) {
  const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
  if (!tree) return false;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr),
        &std::free);
    // A window may be gone between the tree query and this one; its reply is then null and it is
    // passed over.
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) return true;
  }
  return false;
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
  int ready[2];
  if (::pipe(ready) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The pipe has no close-on-exec flag, so the child inherits the write end under this same
  // number. The string must outlive the spawn, as argv points into it.
  const std::string fd = std::to_string(ready[1]);
  char* argv[] = {const_cast<char*>("Xvfb"),     const_cast<char*>("-displayfd"),
                  const_cast<char*>(fd.c_str()), const_cast<char*>("-nolisten"),
                  const_cast<char*>("tcp"),      nullptr};
  if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(ready[1]);
  // Xvfb writes its display number once it takes connections.
  pollfd wait_for_it{ready[0], POLLIN, 0};
  // If Xvfb ends without writing, its end of the pipe closes and the read gives 0 bytes, so
  // display_ stays empty without the full ten seconds' wait. The last byte stays zero to end the
  // text for atoi.
  char number[16] = {};
  if (pid_ > 0 && ::poll(&wait_for_it, 1, 10000) == 1 &&
      ::read(ready[0], number, sizeof number - 1) > 0)
    display_ = ":" + std::to_string(std::atoi(number));
  ::close(ready[0]);
}

XvfbDisplay::~XvfbDisplay() {
  // With pid -1, kill would signal every process this one may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

bool XvfbDisplay::WaitForAWindow(int timeout_ms) const {
  xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
  bool shown = false;
  if (!xcb_connection_has_error(connection)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Only the sleeps are counted, so the real wait can be longer; a timeout of 0 still looks
    // once.
    for (int waited = 0; !shown && waited <= timeout_ms; waited += 100) {
      shown = AnyWindowShown(connection, root);
      if (!shown) ::usleep(100 * 1000);
    }
  }
  xcb_disconnect(connection);
  return shown;
}

}  // namespace kit::testing
