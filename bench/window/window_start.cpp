// window_start: how long a program takes from its start until its window
// shows what a click on it asks for, watched from the X server, the same way
// whatever toolkit or emulator draws the window.
//
//   window_start --title TITLE --client WxH --click X,Y --region X,Y,W,H
//                [--settle MS] [--patience S] [--shot FILE.ppm] -- PROGRAM [ARGS...]
//
// On the display of DISPLAY: starts PROGRAM, waits for its top-level window
// named TITLE, clicks at (X,Y) of its client area (XTest, as a mouse would)
// and watches the region of the client area until it has not changed for
// --settle milliseconds (default 1500). Coordinates are of the client area
// of WxH pixels: a window drawn with its own frame (Wine's, with no window
// manager) is larger by the frame, which is taken to be as wide on the left,
// the right and the bottom, and the rest on top. Then PROGRAM is ended
// (SIGTERM) and one line is printed:
//   window S  shown S  cpu S  peak MIB
// window: seconds from the start until the window was mapped; shown: until
// the region last changed after the click; cpu: the program's user and
// system time (/proc) at that last change; peak: the most memory the
// program held at any moment (its peak resident set, ru_maxrss), in MiB.
// --shot writes the region as it was then. Exit code 1, with the reason on
// standard error, when the window or a change after the click did not come
// within --patience seconds (default 60).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Options {
  std::string title;
  int client_width = 0, client_height = 0;
  int click_x = 0, click_y = 0;
  Rect region;
  int settle_ms = 1500;
  int patience_s = 60;
  std::string shot;
  std::vector<char*> program;  // null-terminated, for execvp
};

std::vector<int> Numbers(const std::string& text, char separator, std::size_t count) {
  std::vector<int> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find(separator, start);
    const std::string part = text.substr(start, end == std::string::npos ? end : end - start);
    char* rest = nullptr;
    const long value = std::strtol(part.c_str(), &rest, 10);
    if (part.empty() || *rest != '\0') break;
    numbers.push_back(static_cast<int>(value));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (numbers.size() != count)
    throw std::invalid_argument("not " + std::to_string(count) + " numbers: " + text);
  return numbers;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
    const std::string value = argv[++i];
    if (option == "--title") {
      options.title = value;
    } else if (option == "--client") {
      const std::vector<int> n = Numbers(value, 'x', 2);
      options.client_width = n[0];
      options.client_height = n[1];
    } else if (option == "--click") {
      const std::vector<int> n = Numbers(value, ',', 2);
      options.click_x = n[0];
      options.click_y = n[1];
    } else if (option == "--region") {
      const std::vector<int> n = Numbers(value, ',', 4);
      options.region = {n[0], n[1], n[2], n[3]};
    } else if (option == "--settle") {
      options.settle_ms = Numbers(value, ',', 1)[0];
    } else if (option == "--patience") {
      options.patience_s = Numbers(value, ',', 1)[0];
    } else if (option == "--shot") {
      options.shot = value;
    } else {
      throw std::invalid_argument("unknown option " + option);
    }
  }
  for (++i; i < argc; ++i) options.program.push_back(argv[i]);
  if (options.title.empty() || options.client_width <= 0 || options.region.width <= 0 ||
      options.program.empty())
    throw std::invalid_argument("--title, --client, --click, --region and a program are needed");
  options.program.push_back(nullptr);
  return options;
}

double Seconds(Clock::duration span) { return std::chrono::duration<double>(span).count(); }

// User and system time of the process so far, in seconds; 0 once it is gone.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // The fields after the command's name, which is in parentheses and may
  // hold spaces: state is the 3rd field, utime the 14th, stime the 15th.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::size_t start = close + 2;
  while (start < line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  if (fields.size() < 13) return 0;
  const double ticks =
      std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A viewable top-level window of that name, if there is one now.
std::optional<Window> FindWindow(Display* display, const std::string& title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      if (title == name && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable)
        found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The offset of the client area inside the window: a frame the window draws
// itself, as wide left, right and below, the rest of it on top.
void ClientOffset(Display* display, Window window, const Options& options, int& left, int& top) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  left = std::max(0, (attributes.width - options.client_width) / 2);
  top = std::max(0, attributes.height - options.client_height - left);
}

// The pixels of the region, as the X server has them now.
std::vector<unsigned long> Pixels(Display* display, Window window, const Rect& area) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, window, area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) pixels.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return pixels;
}

void WriteShot(const std::string& file, const std::vector<unsigned long>& pixels,
               const Rect& area) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << area.width << ' ' << area.height << "\n255\n";
  for (unsigned long pixel : pixels) {
    const char rgb[3] = {static_cast<char>((pixel >> 16) & 0xff),
                         static_cast<char>((pixel >> 8) & 0xff), static_cast<char>(pixel & 0xff)};
    out.write(rgb, 3);
  }
}

pid_t Start(const Options& options) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start the program");
  if (pid == 0) {
    execvp(options.program[0], options.program.data());
    std::perror(options.program[0]);
    _exit(127);
  }
  return pid;
}

bool Ended(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

int Measure(Display* display, const Options& options) {
  constexpr auto kLook = std::chrono::milliseconds(10);
  const auto patience = std::chrono::seconds(options.patience_s);
  const Clock::time_point start = Clock::now();
  const pid_t pid = Start(options);
  const auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "window_start: %s\n", why.c_str());
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return 1;
  };

  std::optional<Window> window;
  while (!(window = FindWindow(display, options.title))) {
    if (Ended(pid)) return fail("the program ended before its window showed");
    if (Clock::now() - start > patience) return fail("no window \"" + options.title + "\"");
    std::this_thread::sleep_for(kLook);
  }
  const Clock::time_point mapped = Clock::now();

  int left = 0, top = 0;
  ClientOffset(display, *window, options, left, top);
  const Rect area{options.region.x + left, options.region.y + top, options.region.width,
                  options.region.height};
  std::vector<unsigned long> last = Pixels(display, *window, area);
  int root_x = 0, root_y = 0;
  Window child = 0;
  XTranslateCoordinates(display, *window, DefaultRootWindow(display), options.click_x + left,
                        options.click_y + top, &root_x, &root_y, &child);
  XTestFakeMotionEvent(display, -1, root_x, root_y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);

  std::optional<Clock::time_point> changed;
  double cpu = 0;
  for (;;) {
    std::this_thread::sleep_for(kLook);
    const Clock::time_point now = Clock::now();
    std::vector<unsigned long> pixels = Pixels(display, *window, area);
    if (pixels != last) {
      changed = now;
      cpu = CpuSeconds(pid);
      last = std::move(pixels);
    }
    if (changed && now - *changed > std::chrono::milliseconds(options.settle_ms)) break;
    if (Ended(pid)) return fail("the program ended while its window was watched");
    if (now - start > patience) return fail("nothing changed after the click");
  }
  if (!options.shot.empty()) WriteShot(options.shot, last, area);
  kill(pid, SIGTERM);
  rusage usage{};
  wait4(pid, nullptr, 0, &usage);
  std::printf("window %.3f  shown %.3f  cpu %.3f  peak %.1f\n", Seconds(mapped - start),
              Seconds(*changed - start), cpu, static_cast<double>(usage.ru_maxrss) / 1024);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ParseOptions(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) throw std::runtime_error("no X display (DISPLAY)");
    const int status = Measure(display, options);
    XCloseDisplay(display);
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window_start: %s\n", e.what());
    return 2;
  }
}
