// Mouse events of the window system: the pointer's state compared with a
// reference, the range fitted to the mode, and rectangles hit by the pointer.
#pragma once

#include <cstdint>

namespace toolkit {

struct MouseEvent {
  std::uint16_t buttons;  // 01h left, 02h right, 04h middle
  std::uint16_t events;   // kMouse... event bits below
  std::uint16_t x, y;     // mouse coordinates
};

// Event bits.
constexpr std::uint16_t kLeftPressed = 0x01, kLeftReleased = 0x02;
constexpr std::uint16_t kRightPressed = 0x04, kRightReleased = 0x08;
constexpr std::uint16_t kMiddlePressed = 0x10, kMiddleReleased = 0x20;
constexpr std::uint16_t kMouseMoved = 0x200;

// PollMouseEvent mask and result bits.
constexpr std::uint16_t kPollMoves = 1, kPollPresses = 2, kPollReleases = 4;

// A rectangle in mouse coordinates: left, right, top, bottom, inclusive.
struct MouseRect {
  std::uint16_t left, right, top, bottom;
};

// Looks at the mouse against the reference in `event` (which then holds the
// present state): bits 1 moved, 2 pressed, 4 released, as far as `mask`
// asks; 0 without a driver or with mask 0.
std::uint16_t PollMouseEvent(std::uint16_t mask, MouseEvent& event);
// Takes the present state as the reference.
void MouseEventStart(MouseEvent& event);
// Puts the pointer on the rectangle of an item (its left top corner).
void MouseToItem(int item, const MouseRect* rects);
void MouseSetRemembered(std::uint16_t x, std::uint16_t y);
// Text modes 0..639 by 0..199; graphics modes the kernel's clip window,
// with halve-X in the 320-pixel CGA modes.
void FitMouseRange();
// The first rectangle that holds the point, -1 when none. A rectangle whose
// right lies left of its left (or bottom above its top) holds nothing.
int HitTestRects(std::uint16_t x, std::uint16_t y, int count, const MouseRect* rects);

}  // namespace toolkit
