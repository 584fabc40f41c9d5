// The mouse driver of the stand-in PC: its state, the interrupt 33h
// services the programs call, and the feed through which a front end
// reports where the pointer is and which buttons are held.
//
// Coordinates are the driver's: in text modes a cell is 8 x 8 (the 80 x 25
// screen is 0..639 by 0..199); in graphics modes they are pixels, with the
// 320-pixel modes counted 0..639 as the driver does.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

class Machine;
struct Regs;

// Button bits, as the driver reports them.
constexpr std::uint16_t kMouseLeft = 1;
constexpr std::uint16_t kMouseRight = 2;
constexpr std::uint16_t kMouseMiddle = 4;

struct MouseDriver {
  bool installed = true;  // false with PC_MOUSE=0: the reset finds no driver
  int x = 320, y = 100;
  std::uint16_t buttons = 0;
  int shown = -1;  // the pointer is drawn while this is 0
  int xMin = 0, xMax = 639, yMin = 0, yMax = 199;
  struct Transitions {
    std::uint16_t count = 0;
    int x = 0, y = 0;
  };
  std::array<Transitions, 3> presses{}, releases{};  // left, right, middle
  int motionX = 0, motionY = 0;                      // mickeys since the last reading
  std::uint32_t placements = 0;  // times the program put the pointer somewhere (function 4)
  std::uint32_t buttonReads = 0;  // times the program read the buttons (functions 3, 5, 6)
  std::uint16_t mickeysX = 8, mickeysY = 16;         // per 8 pixels
  std::uint16_t hotSpotX = 0, hotSpotY = 0;
  std::uint16_t textPointerType = 0, textScreenMask = 0xFFFF, textCursorMask = 0x7700;
};

// The feed: the pointer moved to (x, y) (kept inside the driver's range),
// and the buttons now held. Every front end calls these; without a driver
// they do nothing.
void FeedMousePosition(Machine& m, int x, int y);
void FeedMouseButtons(Machine& m, std::uint16_t buttons);
// The pointer over pixel (x, y) of the rendered screen, a picture of
// width x height: in text modes the cell under it (8 x 8 units each), in
// graphics modes the pixel (doubled across in the 320-pixel modes).
void FeedMouseOverPixel(Machine& m, int x, int y, int width, int height);
// The other way: the pixel at the middle of the driver's point (x, y), where
// a front end puts its own pointer when the program has moved the driver's.
void PixelOfMousePoint(Machine& m, int x, int y, int width, int height, int& px, int& py);

}  // namespace pc
