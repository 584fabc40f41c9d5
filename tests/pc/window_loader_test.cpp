// Loading the window front end's module: a module that is missing or is not
// one refuses the window with a message; the first module that exists is the
// one used.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frontends/window.h"

namespace fs = std::filesystem;

namespace {

class WindowModule : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("window_loader_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "pc_window.so") << "not a module\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WindowModule, RefusedWhenMissingOrNotAModule) {
  struct Case {
    std::vector<std::string> modules;
    std::string says;
  };
  const Case cases[] = {
      {{}, "pc_window.so is not next to the program"},
      {{(dir_ / "missing.so").string(), ""}, "pc_window.so is not next to the program"},
      {{(dir_ / "missing.so").string(), (dir_ / "pc_window.so").string()}, "cannot be loaded"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(pc::OpenWindowFrontendFrom(c.modules, "test", error), nullptr);
    EXPECT_NE(error.find("PC_FRONTEND=window is not available: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

#ifdef PC_WINDOW_MODULE_FILE
TEST_F(WindowModule, TheFirstThatExistsIsOpened) {
  // No display: the module is loaded and says it has nowhere to show a window.
  const char* display = std::getenv("DISPLAY");
  std::string saved = display ? display : "";
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string savedWayland = wayland ? wayland : "";
  unsetenv("DISPLAY"), unsetenv("WAYLAND_DISPLAY");
  std::string error;
  auto window =
      pc::OpenWindowFrontendFrom({(dir_ / "missing.so").string(), PC_WINDOW_MODULE_FILE}, "test", error);
  if (display) setenv("DISPLAY", saved.c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
  EXPECT_EQ(window, nullptr);
  EXPECT_NE(error.find("PC_FRONTEND=window: no"), std::string::npos) << error;
}
#endif

}  // namespace
