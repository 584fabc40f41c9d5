// The mouse layer: a guard around the mouse driver, so the program runs
// unchanged without one.
#pragma once

#include <cstdint>

namespace toolkit {

struct MouseState {
  std::uint16_t present = 0;  // FFFFh when the driver answered the reset
  std::uint16_t halveX = 0;   // FFFFh in the 320-pixel CGA modes
  std::uint16_t buttons = 0;
};

// Resets the driver and installs the default graphics pointer; FFFFh with
// a driver (buttons then holds its button count), 0 without.
std::uint16_t MouseReset(std::uint16_t& buttons);

}  // namespace toolkit
