// The window front end under an X server of its own (xvfb-run): the probe's
// window shows the renderer's picture, scaled and stretched to 4:3, takes
// keys with the shift state, and closing it ends the program as Ctrl-C does.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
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

#include "pc/machine.h"
#include "pc/renderer.h"
#include "probe_picture.h"
#include "toolkit/toolkit_state.h"

namespace {

namespace fs = std::filesystem;

bool WaitUntil(const std::function<bool()>& done, int ms = 8000) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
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
    dir_ = fs::temp_directory_path() / ("window_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (display_) XCloseDisplay(display_);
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

  Window WaitForWindow() {
    Window w = 0;
    WaitUntil([&] {
      w = FindWindow(display_, DefaultRootWindow(display_), "graphics_probe");
      XWindowAttributes a{};
      return w && XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
    });
    return w;
  }

  // Whether the window shows the picture: each pixel at the middle of its
  // place, the picture's width times a whole factor and its height
  // stretched to three quarters of that.
  ::testing::AssertionResult Shows(Window w, const pc::Picture& p) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    int scale = 1;
    while (p.width * (scale + 1) <= a.width && p.width * (scale + 1) * 3 / 4 <= a.height) ++scale;
    int shownWidth = p.width * scale, shownHeight = shownWidth * 3 / 4;
    int left = (a.width - shownWidth) / 2, top = (a.height - shownHeight) / 2;
    XImage* image = XGetImage(display_, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) return ::testing::AssertionFailure() << "no screenshot";
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (int y = 0; y < p.height && result; ++y)
      for (int x = 0; x < p.width; ++x) {
        int sx = left + x * scale + scale / 2, sy = top + (2 * y + 1) * shownHeight / (2 * p.height);
        unsigned long v = XGetPixel(image, sx, sy);
        pc::Rgb got{std::uint8_t((v & image->red_mask) >> 16), std::uint8_t((v & image->green_mask) >> 8),
                    std::uint8_t(v & image->blue_mask)};
        if (!(got == p.At(x, y))) {
          result = ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") of " << p.width << "x" << p.height << " in a "
                   << a.width << "x" << a.height << " window";
          break;
        }
      }
    XDestroyImage(image);
    return result;
  }

  void Press(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, 0);
    XFlush(display_);
  }
  void Type(KeySym key) {
    Press(key, true);
    Press(key, false);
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

}  // namespace
