// Rubber-band shape input: a rectangle, an ellipse, a line or a horizontal
// or vertical run between two points, dragged with the cursor keys or the
// mouse on a graphics screen and drawn and erased in XOR, so the picture
// below is never damaged.
#pragma once

#include <cstdint>

namespace toolkit {

// Shape types (flags bits 4 to 7).
constexpr std::uint16_t kShapeRectangle = 0, kShapeFilledRectangle = 1, kShapeEllipse = 2,
                        kShapeFilledEllipse = 3, kShapeLine = 4, kShapeHRun = 5, kShapeVRun = 6;
// Flags bit 0: both points move together; the high byte is the active point.
constexpr std::uint16_t kShapeTogether = 0x0001;

struct RubberBandShape {
  std::uint16_t x, y, width, height;  // the box, computed
  std::uint16_t reserved[2];
  std::uint16_t screenWidth, screenHeight;
  std::uint16_t colour;
  std::uint16_t step;   // pixels per key move; 1 also slows the mouse
  std::uint16_t flags;  // bit 0 together, bits 4-7 type, high byte active point
};

// Cursor style bits.
constexpr std::uint16_t kCursorPoint = 0x01, kCursorHairLines = 0x02, kCursorOutline = 0x04,
                        kCursorFilled = 0x08;

struct RubberBandPoint {
  std::uint16_t x, y;
  std::uint16_t cursorColour, boxWidth, boxHeight;
  std::uint16_t clipLeft, clipTop, clipRight, clipBottom;  // right and bottom exclusive
  std::uint16_t step;
  std::uint16_t style;
};

// Runs the input and returns the BIOS key word that ended it; the points
// keep their final positions and the shape its box.
std::uint16_t RubberBandInput(RubberBandShape& shape, RubberBandPoint& first, RubberBandPoint& second);
void InputShape(RubberBandShape& shape, RubberBandPoint& first, RubberBandPoint& second, std::uint16_t& key);

// The box of the two points: smaller x and y, width |x2 - x1| + 1, height |y2 - y1| + 1.
void ComputeShapeBox(RubberBandShape& shape, const RubberBandPoint& first, const RubberBandPoint& second);
// 1 when the point had to be moved into [left, right - 1] x [top, bottom - 1].
int ClipPoint(int& x, int& y, int left, int top, int right, int bottom);
// Moves the point for a cursor key: 1 moved, 0 not a move key.
int CursorKeyMove(std::uint16_t key, RubberBandPoint& point);
void DrawCursorShape(const RubberBandPoint& point);

}  // namespace toolkit
