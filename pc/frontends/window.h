// The window front end (PC_FRONTEND=window): the rendered screen in an SDL2
// window, keys and the mouse from the window's events. It lives in a module of its own
// (pc_window.so), loaded only when a window is asked for, so that no other
// run brings in SDL2 and what it needs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../frontend.h"
#include "../renderer.h"

namespace pc {

// What the module needs of the program that loads it.
struct WindowHost {
  Picture (*render_screen)(Machine& m);
  bool (*key_waiting)(Machine& m);
  bool (*push_key)(Machine& m, std::uint16_t keyWord);
  void (*set_shift_flags)(Machine& m, std::uint8_t flags);
  std::optional<std::uint16_t> (*key_word_of_name)(std::string_view name);
  std::uint16_t (*key_word_of_char)(std::uint8_t ch);
  std::string (*from_utf8)(std::string_view utf8);
  // The pointer over pixel (x, y) of the shown picture of width x height.
  void (*move_mouse)(Machine& m, int x, int y, int width, int height);
  void (*set_mouse_buttons)(Machine& m, std::uint16_t buttons);
  // How often the program has put the driver's pointer somewhere, and
  // where it is; false without a driver.
  bool (*mouse_placed)(Machine& m, std::uint32_t& placements, int& x, int& y);
  // How often the program has read the buttons.
  std::uint32_t (*mouse_button_reads)(Machine& m);
  // The pixel of the picture at the middle of the driver's point (x, y).
  void (*pixel_of_mouse_point)(Machine& m, int x, int y, int width, int height, int& px, int& py);
  // How often the program has read the time of day, and made any other
  // service call: a poll between which only the time was read is idle.
  void (*service_counts)(Machine& m, std::uint64_t& timeReads, std::uint64_t& otherCalls);
};

// The module's one entry: the front end, opened; null with `error` set when
// no window can be shown.
using OpenWindowModuleFn = Frontend* (*)(const WindowHost& host, const std::string& title,
                                         std::string& error);
constexpr const char* kWindowModuleFile = "pc_window.so";
constexpr const char* kWindowModuleEntry = "pc_OpenWindowFrontend";

// The window front end from the first of `modules` that exists; null with
// `error` set when none does, it cannot be loaded or no window can be shown.
std::unique_ptr<Frontend> OpenWindowFrontendFrom(const std::vector<std::string>& modules,
                                                 const std::string& title, std::string& error);

// The same from the module in the program's own folder, or else where the
// build put it.
std::unique_ptr<Frontend> OpenWindowFrontend(const std::string& title, std::string& error);

}  // namespace pc
