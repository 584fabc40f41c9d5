// The window front end under an X server of its own (xvfb-run): the probe's
// window shows the renderer's picture, scaled and stretched to 4:3, takes
// keys with the shift state, and closing it ends the program as Ctrl-C does;
// the demo course's plotter shows in it as in a headless run's picture.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "pc/machine.h"
#include "png_reader.h"
#include "tests/support/headless.h"
#include "pc/renderer.h"
#include "probe_picture.h"
#include "toolkit/toolkit_state.h"

namespace {

namespace fs = std::filesystem;

// Looks every 25 ms (each look at the window is a screenshot, which the X
// server must not be kept busy with); the limit only matters when a test fails
// (a loaded machine, a sanitizer build).
bool WaitUntil(const std::function<bool()>& done, int ms = 60000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return true;
}

Window FindWindow(Display* d, Window w, const std::string& name) {
  char* title = nullptr;
  if (XFetchName(d, w, &title) && title) {
    bool match = std::string(title).find(name) != std::string::npos;
    XFree(title);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindWindow(d, children[i], name);
  if (children) XFree(children);
  return found;
}

class WindowFrontend : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    if (!display_) GTEST_SKIP() << "no X display (run under xvfb-run)";
    // A window that goes away while the tree is searched (the previous
    // test's) gives BadWindow, which by default ends this process: the calls
    // on it fail instead and the search goes on.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    dir_ = fs::temp_directory_path() / ("window_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (display_) {
      // The server drops a killed client's window a moment after the client
      // has gone: the next case must not find this one by its name.
      WaitUntil(
          [&] {
            return !FindWindow(display_, DefaultRootWindow(display_), "verant") &&
                   !FindWindow(display_, DefaultRootWindow(display_), "graphics_probe");
          },
          5000);
      XCloseDisplay(display_);
    }
    fs::remove_all(dir_);
  }

  void Start(const char* mode, bool withDisplay = true) {
    pid_ = fork();
    if (pid_ == 0) {
      setenv("PC_FRONTEND", "window", 1);
      if (!withDisplay) unsetenv("DISPLAY"), unsetenv("WAYLAND_DISPLAY");
      std::string err = (dir_ / "stderr").string();
      if (!freopen(err.c_str(), "w", stderr)) _exit(90);
      execl(GRAPHICS_PROBE, "graphics_probe", mode, static_cast<char*>(nullptr));
      _exit(91);
    }
  }

  std::string Stderr() {
    std::ifstream in(dir_ / "stderr");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // verant in a copy of the demo course, in the window.
  void StartVerant(const fs::path& folder) {
    pid_ = fork();
    if (pid_ == 0) {
      setenv("PC_FRONTEND", "window", 1);
      std::string err = (dir_ / "stderr").string();
      if (!freopen(err.c_str(), "w", stderr) || chdir(folder.c_str()) != 0) _exit(90);
      execl(VERANT, "verant", static_cast<char*>(nullptr));
      _exit(91);
    }
  }

  // The demo course's files copied into `folder`, made for them.
  static fs::path DemoCourseIn(const fs::path& folder) {
    fs::create_directories(folder);
    for (const char* file : {"DEMO.VRX", "VERANT.SYS"}) fs::copy_file(fs::path(DEMO_COURSE) / file, folder / file);
    return folder;
  }

  Window WaitForWindow(const char* title = "graphics_probe") {
    Window w = 0;
    WaitUntil([&] {
      w = FindWindow(display_, DefaultRootWindow(display_), title);
      XWindowAttributes a{};
      return w && XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
    });
    return w;
  }

  // Where a picture `width` wide stands in a window: the width times a
  // whole factor, the height three quarters of that, centred.
  struct Placement {
    int scale, shownHeight, left, top;
  };
  static Placement PlaceIn(const XWindowAttributes& a, int width) {
    int scale = 1;
    while (width * (scale + 1) <= a.width && width * (scale + 1) * 3 / 4 <= a.height) ++scale;
    int shownWidth = width * scale, shownHeight = shownWidth * 3 / 4;
    return {scale, shownHeight, (a.width - shownWidth) / 2, (a.height - shownHeight) / 2};
  }

  // The pointer to the middle of pixel (x, y) of a width x height picture
  // shown in the window.
  void PointAt(Window w, int width, int height, int x, int y) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    const Placement place = PlaceIn(a, width);
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), place.left + x * place.scale + place.scale / 2,
                          place.top + (2 * y + 1) * place.shownHeight / (2 * height), &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, 0);
    XFlush(display_);
  }
  // The text cell of a width x height picture under the pointer.
  std::pair<int, int> CellOfPointer(Window w, int width, int height) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    const Placement place = PlaceIn(a, width);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(display_, w, &root, &child, &rootX, &rootY, &x, &y, &mask);
    int px = (x - place.left) / place.scale, py = (y - place.top) * height / place.shownHeight;
    return {px * 80 / width, py * 25 / height};
  }
  // A click quicker than any hand's.
  void Click(unsigned button) {
    XTestFakeButtonEvent(display_, button, True, 0);
    XTestFakeButtonEvent(display_, button, False, 0);
    XFlush(display_);
  }

  // The start-up file's line that waits for a key, then the registration
  // frame on its blue background. A key typed before the window takes keys
  // is lost, so the window is given the focus and Enter typed until the
  // frame shows (one more Enter in its empty section field does nothing).
  ::testing::AssertionResult ReachRegistration(Window w) {
    for (int attempt = 0; attempt < 60; ++attempt) {
      XSetInputFocus(display_, w, RevertToParent, CurrentTime);
      XSync(display_, False);
      TypeLine("");
      if (WaitUntil([&] { return WindowPixel(w, 2, 2) == pc::Rgb{0, 0, 170}; }, 200))
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no registration frame: " << Stderr();
  }

  // Whether the window shows the picture: each pixel at the middle of its
  // place, the picture's width times a whole factor and its height
  // stretched to three quarters of that.
  ::testing::AssertionResult Shows(Window w, const pc::Picture& p) {
    return Shows(w, p.width, p.height, p.height, [&](int x, int y) { return p.At(x, y); });
  }
  // The same for the first `rows` rows of a picture read from a PNG file.
  ::testing::AssertionResult Shows(Window w, const probe::RgbImage& p, int rows) {
    return Shows(w, p.width, p.height, rows, [&](int x, int y) { return p.At(x, y); });
  }
  ::testing::AssertionResult Shows(Window w, int width, int height, int rows,
                                   const std::function<pc::Rgb(int, int)>& at) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    const Placement place = PlaceIn(a, width);
    const int scale = place.scale, shownHeight = place.shownHeight, left = place.left, top = place.top;
    XImage* image = XGetImage(display_, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) return ::testing::AssertionFailure() << "no screenshot";
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (int y = 0; y < rows && result; ++y)
      for (int x = 0; x < width; ++x) {
        int sx = left + x * scale + scale / 2, sy = top + (2 * y + 1) * shownHeight / (2 * height);
        unsigned long v = XGetPixel(image, sx, sy);
        pc::Rgb got{std::uint8_t((v & image->red_mask) >> 16), std::uint8_t((v & image->green_mask) >> 8),
                    std::uint8_t(v & image->blue_mask)};
        if (!(got == at(x, y))) {
          result = ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") of " << width << "x" << height << " in a " << a.width
                   << "x" << a.height << " window";
          break;
        }
      }
    XDestroyImage(image);
    return result;
  }

  pc::Rgb WindowPixel(Window w, int x, int y) {
    XImage* image = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return {};
    unsigned long v = XGetPixel(image, 0, 0);
    pc::Rgb got{std::uint8_t((v & image->red_mask) >> 16), std::uint8_t((v & image->green_mask) >> 8),
                std::uint8_t(v & image->blue_mask)};
    XDestroyImage(image);
    return got;
  }

  void Press(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, 0);
    XFlush(display_);
  }
  void Type(KeySym key) {
    Press(key, true);
    Press(key, false);
  }
  // What the started program waits in (its /proc/PID/syscall line) and
  // how often it has blocked so far.
  std::string WaitsIn() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
    std::string line;
    std::getline(in, line);
    return line;
  }
  std::string Switches() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return line;
    return "";
  }
  // Whether it waits for the window's events: a poll of at most 30 ms, as
  // it waits for a key (x86-64's number of poll).
  bool WaitsForEvents() const {
    std::istringstream call(WaitsIn());
    std::string number, fds, count, timeout;
    call >> number >> fds >> count >> timeout;
    if (number != "7") return false;
    const unsigned long ms = std::strtoul(timeout.c_str(), nullptr, 16);
    return ms >= 1 && ms <= 30;
  }
  // Waits until the program has taken the keys typed: once the X server
  // has handed them on (XSync), it has gone back to waiting for events at
  // least once, and so read them; a frame that empties the keyboard buffer
  // has done so before it waits. A frame that polls for keys without
  // waiting (the registration frame) never waits so; it, and a program
  // whose /proc/PID/syscall cannot be read here, is given `atMostMs`.
  void Taken(int atMostMs) {
    XSync(display_, False);
    static const bool readable = [this] {
      utsname name{};
      return uname(&name) == 0 && std::string(name.machine) == "x86_64" && !WaitsIn().empty();
    }();
    const std::string before = Switches();
    WaitUntil([&] { return readable && Switches() != before && WaitsForEvents(); }, atMostMs);
  }
  // A text typed key by key, Shift held for the characters that need it;
  // the keys wait in the program's keyboard buffer.
  void TypeText(const std::string& text) {
    for (char c : text) {
      const KeySym key = KeySym(std::uint8_t(c));
      const KeyCode code = XKeysymToKeycode(display_, key);
      const bool shift = XkbKeycodeToKeysym(display_, code, 0, 0) != key;
      if (shift) Press(XK_Shift_L, true);
      Type(key);
      if (shift) Press(XK_Shift_L, false);
    }
  }
  // A line typed and Enter, then the program has taken it.
  void TypeLine(const std::string& text) {
    TypeText(text);
    Type(XK_Return);
    Taken(200);
  }

  static pc::Picture Expected(std::uint8_t mode) {
    pc::Settings settings;
    pc::TheMachine().PowerOn(settings);
    toolkit::TheToolkit() = toolkit::ToolkitState{};
    EXPECT_EQ(probe::DrawPicture(mode), 0);
    return pc::RenderScreen(pc::TheMachine());
  }

  Display* display_ = nullptr;
  pid_t pid_ = -1;
  fs::path dir_;
};

TEST_F(WindowFrontend, ShowsThePictureTakesKeysAndEndsWhenClosed) {
  int xtest[4];
  ASSERT_TRUE(XQueryExtension(display_, "XTEST", &xtest[0], &xtest[1], &xtest[2]));
  Start("12");
  Window w = WaitForWindow();
  ASSERT_NE(w, 0u) << Stderr();
  pc::Picture expected = Expected(0x12);
  EXPECT_TRUE(WaitUntil([&] { return bool(Shows(w, expected)); })) << Shows(w, expected);

  XSetInputFocus(display_, w, RevertToParent, CurrentTime);
  XSync(display_, False);
  Type(XK_a);
  EXPECT_TRUE(WaitUntil([&] { return Stderr().find("key 1E61 flags 00") != std::string::npos; })) << Stderr();
  // With the left Shift held, the BIOS shift flags have bit 1.
  Press(XK_Shift_L, true);
  Type(XK_b);
  EXPECT_TRUE(WaitUntil([&] { return Stderr().find("key 3042 flags 02") != std::string::npos; })) << Stderr();
  Press(XK_Shift_L, false);
  Type(XK_F2);
  EXPECT_TRUE(WaitUntil([&] { return Stderr().find("key 3C00") != std::string::npos; })) << Stderr();

  // Closed as a window manager closes it.
  Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False),
       close = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(close);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, w, False, NoEventMask, &e);
  XFlush(display_);
  int status = 0;
  ASSERT_TRUE(WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) << "still running";
  pid_ = -1;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

TEST_F(WindowFrontend, A350LineModeIsStretchedToFourThirds) {
  Start("10");
  Window w = WaitForWindow();
  ASSERT_NE(w, 0u) << Stderr();
  pc::Picture expected = Expected(0x10);
  ASSERT_EQ(expected.height, 350);
  EXPECT_TRUE(WaitUntil([&] { return bool(Shows(w, expected)); })) << Shows(w, expected);
  XWindowAttributes a{};
  XGetWindowAttributes(display_, w, &a);
  EXPECT_EQ(a.width, 640);
  EXPECT_EQ(a.height, 480);
}

TEST_F(WindowFrontend, WithoutADisplayTheRunStopsWithAMessage) {
  Start("12", false);
  int status = 0;
  ASSERT_TRUE(WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) << "still running";
  pid_ = -1;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(Stderr().find("PC_FRONTEND=window"), std::string::npos) << Stderr();
}

// The demo's plotter frame in the window: the curve of the crank-slider's
// piston typed as its frame says, then a zoom into a box and the cross-hair's
// read-out, each shown as the headless run of the same keys shows it (the
// graph and its texts, rows 0 to 239).
TEST_F(WindowFrontend, TheDemosPlotterDrawsZoomsAndReadsCoordinatesAsHeadless) {
  const std::string formula = "0.1*COS(X)+SQRT(0.16-0.01*SIN(X)^2)";
  const std::vector<std::string> lines = {"",      "LINKS", "102",    "PETROV", "TM", "",
                                          formula, "0",     "6.2832", "0.2",    "0.6"};
  // After the drawing: F1, the box's second corner 3 steps of 4 right and
  // down, Enter; then F2, 5 right, 3 down, Enter.
  const std::vector<KeySym> zoom = {XK_F1,    XK_Tab,  XK_F2,   XK_Right, XK_Right,
                                    XK_Right, XK_Down, XK_Down, XK_Down,  XK_Return};
  const std::vector<KeySym> crossHair = {XK_F2,    XK_Right, XK_Right, XK_Right, XK_Right,
                                         XK_Right, XK_Down,  XK_Down,  XK_Down,  XK_Return};
  auto script = [](const std::vector<KeySym>& keys) {
    std::string text;
    for (KeySym k : keys)
      text += k == XK_F1      ? "F1\n"
              : k == XK_F2    ? "F2\n"
              : k == XK_Tab   ? "Tab\n"
              : k == XK_Right ? "Right\n"
              : k == XK_Down  ? "Down\n"
                              : "Enter\n";
    return text + "wait:1\nsnap\n";
  };

  headless::Options o;
  o.workDir = DemoCourseIn(dir_ / "headless").string();
  const fs::path course = DemoCourseIn(dir_ / "course");
  for (const std::string& line : lines) o.keys += (line.empty() ? "" : "text:" + line + "\n") + "Enter\n";
  o.keys += "wait:1\nsnap\n" + script(zoom) + script(crossHair);
  o.env["PC_PICTURES"] = (dir_ / "pictures").string();
  headless::Result r = headless::Run(VERANT, o);
  ASSERT_EQ(r.snaps.size(), 3u) << r.stderrText;
  probe::RgbImage expected[3];
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(probe::ReadPng((dir_ / "pictures" / ("snap-" + std::to_string(k + 1) + ".png")).string(),
                               expected[k]));
    ASSERT_EQ(expected[k].height, 480);
  }

  StartVerant(course);
  Window w = WaitForWindow("verant");
  ASSERT_NE(w, 0u) << Stderr();
  ASSERT_TRUE(ReachRegistration(w));
  for (std::size_t k = 1; k < lines.size(); ++k) TypeLine(lines[k]);
  constexpr int kRows = 240;
  EXPECT_TRUE(WaitUntil([&] { return bool(Shows(w, expected[0], kRows)); }))
      << "the curve: " << Shows(w, expected[0], kRows).message();
  for (int step = 1; step <= 2; ++step) {
    for (KeySym k : step == 1 ? zoom : crossHair) {
      Type(k);
      Taken(30);
    }
    EXPECT_TRUE(WaitUntil([&] { return bool(Shows(w, expected[step], kRows)); }))
        << (step == 1 ? "the zoom: " : "the cross-hair: ") << Shows(w, expected[step], kRows).message();
  }
}

// The mouse in the window on the registration frame's list of sections:
// the pointer over a row makes that section current and F4 takes it; the
// list opened again puts the pointer on its current row; a quick click of
// the right button leaves the list as Esc does. Each step shows as the
// headless run shows it with the pointer at the same cell.
TEST_F(WindowFrontend, TheMousePicksASectionFromTheListAsHeadless) {
  headless::Options o;
  o.workDir = DemoCourseIn(dir_ / "headless").string();
  const fs::path course = DemoCourseIn(dir_ / "course");
  // The list's rows begin at row 4, column 3: TEST is the third, WORK the fourth.
  o.keys =
      "Enter\nF2\nwait:1\nsnap\nmouse:40,48\nwait:1\nsnap\nF4\nwait:1\nsnap\n"
      "F2\nwait:1\nmouse:40,56\nwait:1\nsnap\nclick:right\nwait:1\nsnap\n";
  o.env["PC_PICTURES"] = (dir_ / "pictures").string();
  headless::Result r = headless::Run(VERANT, o);
  ASSERT_EQ(r.snaps.size(), 5u) << r.stderrText;
  EXPECT_TRUE(r.snaps[2].Contains("Раздел курса: TEST")) << r.snaps[2].Text();
  EXPECT_TRUE(r.snaps[3].Contains("РАЗДЕЛЫ КУРСА")) << r.snaps[3].Text();
  EXPECT_TRUE(r.snaps[4].Contains("Раздел курса: TEST")) << r.snaps[4].Text();
  probe::RgbImage expected[5];
  for (int k = 0; k < 5; ++k)
    ASSERT_TRUE(probe::ReadPng((dir_ / "pictures" / ("snap-" + std::to_string(k + 1) + ".png")).string(),
                               expected[k]));
  ASSERT_NE(expected[0].rgb, expected[1].rgb) << "the pointer over TEST changes the list";
  const int width = expected[0].width, height = expected[0].height;
  Window w = 0;
  auto showsStep = [&](int k) { return WaitUntil([&] { return bool(Shows(w, expected[k], height)); }); };
  // The pointer over a cell until the window shows step `k` (the program
  // may put the pointer elsewhere as the list opens).
  auto pointUntil = [&](int column, int row, int k) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      PointAt(w, width, height, column * width / 80 + 4, row * height / 25 + height / 50);
      if (WaitUntil([&] { return bool(Shows(w, expected[k], height)); }, 3000)) return true;
    }
    return false;
  };

  StartVerant(course);
  w = WaitForWindow("verant");
  ASSERT_NE(w, 0u) << Stderr();
  ASSERT_TRUE(ReachRegistration(w));
  Type(XK_F2);
  ASSERT_TRUE(showsStep(0)) << "the list: " << Shows(w, expected[0], height).message();
  ASSERT_TRUE(pointUntil(5, 6, 1)) << "TEST under the pointer: " << Shows(w, expected[1], height).message();
  Type(XK_F4);
  ASSERT_TRUE(showsStep(2)) << "TEST taken: " << Shows(w, expected[2], height).message();
  Type(XK_F2);
  EXPECT_TRUE(WaitUntil([&] { return CellOfPointer(w, width, height).second == 4; }))
      << "the pointer on row " << CellOfPointer(w, width, height).second;
  ASSERT_TRUE(pointUntil(5, 7, 3)) << "WORK under the pointer: " << Shows(w, expected[3], height).message();
  Click(3);
  EXPECT_TRUE(showsStep(4)) << "the list left: " << Shows(w, expected[4], height).message();
}

// A choice frame's answers by the mouse: the frame puts the pointer at the
// point it measures moves from (row 10, column 10), and the window's pointer
// goes there; a move of the hand down or up steps the marked answer that
// way (the three answers stand at rows 6 to 8, the last followed by the
// first) and the pointer goes back to that point.
TEST_F(WindowFrontend, TheMouseStepsTheAnswersOfAChoiceFrame) {
  const fs::path course = DemoCourseIn(dir_ / "course");
  StartVerant(course);
  Window w = WaitForWindow("verant");
  ASSERT_NE(w, 0u) << Stderr();
  ASSERT_TRUE(ReachRegistration(w));
  constexpr int kWidth = 640, kHeight = 400;  // the text screen's picture
  PointAt(w, kWidth, kHeight, 300, 300);  // over the window before the frame comes
  for (const char* line : {"WORK", "", "PETROV", "TM"}) TypeLine(line);
  auto atReference = [&] { return CellOfPointer(w, kWidth, kHeight) == std::pair<int, int>{10, 10}; };
  // The answer row marked in another colour than the frame's background, -1 when none is.
  auto marked = [&] {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    const Placement place = PlaceIn(a, kWidth);
    auto at = [&](int row) {
      return WindowPixel(w, place.left + (5 * 8 + 2) * place.scale,
                         place.top + (row * 16 + 2) * place.shownHeight / kHeight);
    };
    const pc::Rgb background = at(5);
    int found = -1;
    for (int row = 6; row <= 8; ++row)
      if (!(at(row) == background)) found = found == -1 ? row : -2;
    return found;
  };
  // The answers' order is shuffled: the first marked is whichever the
  // frame put first, and the window shows it only at its next drawing.
  ASSERT_TRUE(WaitUntil([&] { return atReference() && marked() >= 6; }))
      << "the pointer at " << CellOfPointer(w, kWidth, kHeight).first << ", "
      << CellOfPointer(w, kWidth, kHeight).second << ", the marked row " << marked();
  int row = marked();
  for (int dy : {14, 14, 14, -14}) {
    XTestFakeRelativeMotionEvent(display_, 0, dy, 0);
    XFlush(display_);
    const int want = dy > 0 ? (row - 6 + 1) % 3 + 6 : (row - 6 + 2) % 3 + 6;
    EXPECT_TRUE(WaitUntil([&] { return marked() == want && atReference(); }))
        << "moved by " << dy << " from row " << row << ": row " << marked() << ", the pointer at "
        << CellOfPointer(w, kWidth, kHeight).first << ", " << CellOfPointer(w, kWidth, kHeight).second;
    row = marked();
  }
}

}  // namespace
