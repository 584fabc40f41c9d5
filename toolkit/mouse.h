// The mouse layer: a guard around the mouse driver, so the program runs
// unchanged without one. Every operation but the reset, the halve-X
// switches and MouseForget returns 0 and does nothing without a driver,
// and FFFFh after calling it. In the 320-pixel CGA modes (halve-X) the
// driver's x coordinates are halved on the way in and doubled on the way out.
#pragma once

#include <cstdint>

namespace toolkit {

struct MouseState {
  std::uint16_t present = 0;  // FFFFh when the driver answered the reset
  std::uint16_t halveX = 0;   // FFFFh in the 320-pixel CGA modes
  std::uint16_t buttons = 0;
};

// Button bits.
constexpr std::uint16_t kMouseLeftButton = 1;
constexpr std::uint16_t kMouseRightButton = 2;
constexpr std::uint16_t kMouseMiddleButton = 4;

// Resets the driver and installs the default graphics pointer; FFFFh with
// a driver (buttons then holds its button count), 0 without.
std::uint16_t MouseReset(std::uint16_t& buttons);
std::uint16_t MouseShow();
std::uint16_t MouseHide();
std::uint16_t MouseGetState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y);
std::uint16_t MouseSetPosition(std::uint16_t x, std::uint16_t y);
// Button 0 left, 1 right, 2 middle: the buttons now, the presses (or
// releases) since the last call and where the last one happened.
std::uint16_t MouseGetPress(std::uint16_t button, std::uint16_t& status, std::uint16_t& count,
                            std::uint16_t& x, std::uint16_t& y);
std::uint16_t MouseGetRelease(std::uint16_t button, std::uint16_t& status, std::uint16_t& count,
                              std::uint16_t& x, std::uint16_t& y);
std::uint16_t MouseSetXRange(std::uint16_t minimum, std::uint16_t maximum);
std::uint16_t MouseSetYRange(std::uint16_t minimum, std::uint16_t maximum);
std::uint16_t MouseSetGraphicsPointer(std::uint16_t hotSpotX, std::uint16_t hotSpotY,
                                      std::uint16_t maskOffset);
std::uint16_t MouseSetTextPointer(std::uint16_t type, std::uint16_t screenMask, std::uint16_t cursorMask);
std::uint16_t MouseGetMotion(std::uint16_t& horizontal, std::uint16_t& vertical);
std::uint16_t MouseSetRatio(std::uint16_t horizontal, std::uint16_t vertical);
void MouseHalveXOn();
void MouseHalveXOff();
void MouseForget();

}  // namespace toolkit
