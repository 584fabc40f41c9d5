// Finds and loads the window module.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "../bios_data.h"
#include "../keys.h"
#include "../machine.h"
#include "../mouse_driver.h"
#include "cp866.h"
#include "window.h"

namespace pc {

namespace {

// The window front end keeps a reference to this table, not a copy, so it has to be static. The
// lambdas capture nothing and so turn into plain function pointers; they are matched to the fields
// of WindowHost by position, and the order here must follow the order there.
const WindowHost& Host() {
  static const WindowHost host{
      [](Machine& m) { return RenderScreen(m); },
      [](Machine& m) { return m.KeyWaiting(); },
      [](Machine& m, std::uint16_t keyWord) { return m.PushKey(keyWord); },
      [](Machine& m, std::uint8_t flags) { m.WriteByte(kBiosDataSeg, bda::kShiftFlags, flags); },
      [](std::string_view name) { return KeyWordOfName(name); },
      [](std::uint8_t ch) { return KeyWordOfChar(ch); },
      [](std::string_view utf8) { return cp866::FromUtf8(utf8); },
      [](Machine& m, int x, int y, int width, int height) { FeedMouseOverPixel(m, x, y, width, height); },
      [](Machine& m, std::uint16_t buttons) { FeedMouseButtons(m, buttons); },
      [](Machine& m, std::uint32_t& placements, int& x, int& y) {
        // The values are filled in even without a driver; the result tells whether they count.
        placements = m.mouse().placements, x = m.mouse().x, y = m.mouse().y;
        return m.mouse().installed;
      },
      [](Machine& m) { return m.mouse().buttonReads; },
      [](Machine& m, int x, int y, int width, int height, int& px, int& py) {
        PixelOfMousePoint(m, x, y, width, height, px, py);
      },
      [](Machine& m, std::uint64_t& timeReads, std::uint64_t& otherCalls) {
        timeReads = m.timeOfDayReads(), otherCalls = m.otherServiceCalls();
      },
  };
  return host;
}

std::string ProgramFolder() {
  std::error_code ec;
  // The link names the running executable whatever the current folder is. On failure the result is
  // empty, which the caller has to test for.
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

}  // namespace

std::unique_ptr<Frontend> OpenWindowFrontendFrom(const std::vector<std::string>& modules,
                                                 const std::string& title, std::string& error) {
  for (const std::string& path : modules) {
    std::error_code ec;
    // The error code keeps a failed look at the path from throwing; such a path is passed over
    // like a missing one. The first file that exists decides: if it does not load, the later ones
    // are not tried.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) continue;
    // Kept loaded to the end: the front end's code is in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Set only when dlopen failed; a module that loads but lacks the entry is reported without a
    // reason.
    const char* why = module ? nullptr : dlerror();
    auto open = module ? reinterpret_cast<OpenWindowModuleFn>(dlsym(module, kWindowModuleEntry)) : nullptr;
    if (!open) {
      error = "PC_FRONTEND=window is not available: " + path + " cannot be loaded" +
              (why ? std::string(": ") + why : std::string());
      return nullptr;
    }
    // The module hands over a bare pointer that is owned from here on; a null one becomes an empty
    // result, with the error text the module wrote.
    return std::unique_ptr<Frontend>(open(Host(), title, error));
  }
  error = std::string("PC_FRONTEND=window is not available: ") + kWindowModuleFile +
          " is not next to the program";
  return nullptr;
}

std::unique_ptr<Frontend> OpenWindowFrontend(const std::string& title, std::string& error) {
#ifdef PC_WINDOW_MODULE
  std::string own = ProgramFolder();
  // An unknown folder is passed as an empty path, which the search skips, rather than as a file in
  // the root folder.
  return OpenWindowFrontendFrom(
      {own.empty() ? std::string() : own + "/" + kWindowModuleFile, PC_WINDOW_MODULE}, title, error);
#else
  (void)title;
  error = "PC_FRONTEND=window is not available: this build has no SDL2";
  return nullptr;
#endif
}

}  // namespace pc
