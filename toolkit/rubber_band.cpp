// Rubber-band shape input.
#include "rubber_band.h"

#include <cstdlib>

#include "drawing.h"
#include "kernel.h"
#include "keys.h"
#include "mouse.h"
#include "mouse_events.h"

namespace toolkit {

namespace {

// Lets keys or the mouse move one or both end points of a shape until some other key or a button
// ends the input. RubberBandInput owns the loop: NextEvent waits, the old figure is drawn a second
// time to erase it, the points change, ComputeShapeBox derives the box again and the figure is
// redrawn. The points are the source and the box follows from them, so neither may change between
// a draw and its erasing draw. Mouse buttons are turned into key words, so one path serves both
// devices.
constexpr std::uint16_t kKeySpace = 0x3920, kKeyF10Word = 0x4400, kKeyTabWord = 0x0F09;

// Flags 0x0141 give type 4, a line, and the high byte 1 makes the second point active.
int ShapeType(const RubberBandShape& shape) { return (shape.flags >> 4) & 0x0F; }
bool Together(const RubberBandShape& shape) { return shape.flags & kShapeTogether; }
RubberBandPoint& Active(RubberBandShape& shape, RubberBandPoint& first, RubberBandPoint& second) {
  return (shape.flags >> 8) ? second : first;
}

// A line is drawn from the points themselves, because the box no longer tells which diagonal it
// is; the other shapes use the box, so ComputeShapeBox must have run first. A horizontal run
// between y 40 and y 60 lies at the smaller, 40. An unknown type draws nothing.
void DrawShape(const RubberBandShape& shape, const RubberBandPoint& first, const RubberBandPoint& second) {
  switch (ShapeType(shape)) {
    case kShapeRectangle:
      DrawRectangle(shape.x, shape.y, shape.width, shape.height);
      break;
    case kShapeFilledRectangle:
      FillRectangle(shape.x, shape.y, shape.width, shape.height);
      break;
    case kShapeEllipse:
      DrawEllipse(shape.x, shape.y, shape.width, shape.height);
      break;
    case kShapeFilledEllipse:
      FillEllipse(shape.x, shape.y, shape.width, shape.height);
      break;
    case kShapeLine:
      DrawLine(second.x, second.y, first.x, first.y);
      break;
    case kShapeHRun:
      DrawHLine(shape.x, shape.y, shape.width);
      break;
    case kShapeVRun:
      DrawVLine(shape.x, shape.y, shape.height);
      break;
    default:
      break;
  }
}

// Shape and cursor together, drawn or (drawn again) erased in XOR.
void DrawShapeAndCursor(RubberBandShape& shape, RubberBandPoint& first, RubberBandPoint& second) {
  DrawShape(shape, first, second);
  DrawCursorShape(Active(shape, first, second));
}

// The eight direction keys: the offsets of a move by s, or false.
bool DirectionOf(std::uint16_t key, int s, int& dx, int& dy) {
  switch (key) {
    case 0x4B00:
      dx = -s, dy = 0;
      return true;
    case 0x4D00:
      dx = s, dy = 0;
      return true;
    case 0x4800:
      dx = 0, dy = -s;
      return true;
    case 0x5000:
      dx = 0, dy = s;
      return true;
    case 0x4700:
      dx = -s, dy = -s;
      return true;
    case 0x4900:
      dx = s, dy = -s;
      return true;
    case 0x4F00:
      dx = -s, dy = s;
      return true;
    case 0x5100:
      dx = s, dy = s;
      return true;
    default:
      return false;
  }
}

// The position is passed as int so that a move past zero stays negative: x 2 moved by -8 is tested
// as -6, not as a large unsigned value.
bool Inside(const RubberBandPoint& p, int x, int y) {
  return x >= p.clipLeft && x < p.clipRight && y >= p.clipTop && y < p.clipBottom;
}

void MovePointClipped(RubberBandPoint& p, int x, int y) {
  // Clipping comes before the narrowing to 16 bits; the other way round, -6 would become 65530 and
  // land on the right edge.
  ClipPoint(x, y, p.clipLeft, p.clipTop, p.clipRight, p.clipBottom);
  p.x = std::uint16_t(x);
  p.y = std::uint16_t(y);
}

// Both points by the same offset, or neither when either would leave its window.
void MoveBoth(RubberBandPoint& first, RubberBandPoint& second, int dx, int dy) {
  // Clipping each point by itself would change the distance between them, and so the shape's size.
  if (!Inside(first, first.x + dx, first.y + dy) || !Inside(second, second.x + dx, second.y + dy)) return;
  first.x = std::uint16_t(first.x + dx), first.y = std::uint16_t(first.y + dy);
  second.x = std::uint16_t(second.x + dx), second.y = std::uint16_t(second.y + dy);
}

// Waits for a key or a mouse event: a key word (0 for a move, then dx and dy hold it).
std::uint16_t NextEvent(MouseEvent& mouse, int& dx, int& dy) {
  for (;;) {
    std::uint16_t keyWord = 0;
    // The keyboard is asked first in each round, so a waiting key goes before mouse input.
    if (ReadKeyEvent(0, keyWord, nullptr) != 0) return keyWord;
    // The poll updates the position in mouse, so the old one is kept to get the offset: from 100
    // to 108 gives dx 8.
    const int oldX = mouse.x, oldY = mouse.y;
    std::uint16_t polled = PollMouseEvent(kPollMoves | kPollPresses, mouse);
    // A press goes before a move reported by the same poll, and that poll's offset is then not
    // passed on.
    if (polled & 2) {
      if (mouse.events & kLeftPressed) return kKeySpace;
      if (mouse.events & kMiddlePressed) return kKeyF10Word;
      if (mouse.events & kRightPressed) return kKeyTabWord;
    }
    if (polled & 1) {
      dx = mouse.x - oldX;
      dy = mouse.y - oldY;
      return 0;
    }
  }
}

void PointerToActive(RubberBandShape& shape, RubberBandPoint& first, RubberBandPoint& second,
                     MouseEvent& mouse) {
  const RubberBandPoint& p = Active(shape, first, second);
  // The pointer is put on the active point so that mouse travel after a key move goes on from
  // there.
  MouseSetPosition(p.x, p.y);
  MouseEventStart(mouse);
}

}  // namespace

void ComputeShapeBox(RubberBandShape& shape, const RubberBandPoint& first, const RubberBandPoint& second) {
  shape.x = first.x < second.x ? first.x : second.x;
  shape.y = first.y < second.y ? first.y : second.y;
  // The + 1 counts both end pixels: x 10 and x 14 give width 5, and two equal points give a box of
  // 1 x 1.
  shape.width = std::uint16_t(std::abs(int(second.x) - int(first.x)) + 1);
  shape.height = std::uint16_t(std::abs(int(second.y) - int(first.y)) + 1);
}

int ClipPoint(int& x, int& y, int left, int top, int right, int bottom) {
  // The right and bottom tests come last, so they decide when the range is empty. With right 320,
  // x 330 becomes 319.
  int moved = 0;
  if (x < left) x = left, moved = 1;
  if (x > right - 1) x = right - 1, moved = 1;
  if (y < top) y = top, moved = 1;
  if (y > bottom - 1) y = bottom - 1, moved = 1;
  return moved;
}

int CursorKeyMove(std::uint16_t key, RubberBandPoint& p) {
  int x = p.x, y = p.y, dx = 0, dy = 0;
  const int right = p.clipRight - 1, bottom = p.clipBottom - 1;
  if (DirectionOf(key, p.step, dx, dy)) {
    x += dx, y += dy;
  } else {
    // The Ctrl keys go to the clip window's edges.
    switch (key) {
      case 0x7300:
        x = p.clipLeft;
        break;
      case 0x7400:
        x = right;
        break;
      case 0x8D00:
        y = p.clipTop;
        break;
      case 0x9100:
        y = bottom;
        break;
      case 0x7700:
        x = p.clipLeft, y = p.clipTop;
        break;
      case 0x7500:
        x = p.clipLeft, y = bottom;
        break;
      case 0x8400:
        x = right, y = p.clipTop;
        break;
      case 0x7600:
        x = right, y = bottom;
        break;
      default:
        return 0;
    }
  }
  MovePointClipped(p, x, y);
  // A move key counts as handled even when clipping leaves the point where it was, so pressing it
  // at the edge does not end the input.
  return 1;
}

void DrawCursorShape(const RubberBandPoint& p) {
  const std::uint16_t mode = SetWriteMode(3);
  const std::uint16_t colour = SetForeground(p.cursorColour);
  // The box is centred on the point: x 100 with width 9 gives left 96 and an exclusive right of
  // 105.
  int left = p.x - p.boxWidth / 2, top = p.y - p.boxHeight / 2;
  int right = left + p.boxWidth, bottom = top + p.boxHeight;  // exclusive
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > p.clipRight) right = p.clipRight;
  if (bottom > p.clipBottom) bottom = p.clipBottom;
  int cornerX = left, cornerY = top;
  ClipPoint(cornerX, cornerY, p.clipLeft, p.clipTop, p.clipRight, p.clipBottom);
  // The size is measured from the clipped corner, so a cut box shrinks instead of shifting: x 52,
  // width 9 and clipLeft 50 give left 48, corner 50, right 57 and width 7.
  const int width = right - cornerX, height = bottom - cornerY;
  if (p.style & kCursorPoint) DrawPoint(p.x, p.y);
  if ((p.style & kCursorHairLines) && width > 0 && height > 0) {
    DrawHLine(cornerX, p.y, width);
    DrawVLine(p.x, cornerY, height);
  }
  if (p.style & kCursorOutline) DrawRectangle(cornerX, cornerY, width, height);
  if (p.style & kCursorFilled) FillRectangle(cornerX, cornerY, width, height);
  SetForeground(colour);
  SetWriteMode(mode);
}

std::uint16_t RubberBandInput(RubberBandShape& shape, RubberBandPoint& first, RubberBandPoint& second) {
  MouseEvent mouse{};
  PointerToActive(shape, first, second, mouse);
  if (shape.step == 1)
    MouseSetRatio(32, 64);
  else
    MouseSetRatio(8, 16);

  ComputeShapeBox(shape, first, second);
  const std::uint16_t oldForeground = SetForeground(shape.colour);
  SetBackground(0);
  const std::uint16_t oldMode = SetWriteMode(3);
  SetPenKind(0);
  SetLinePattern(0xFFFF);
  // CursorKeyMove reads the step from the point, not from the shape, so both points need a copy.
  first.step = second.step = shape.step;
  DrawShapeAndCursor(shape, first, second);

  std::uint16_t ending = 0;
  for (;;) {
    int dx = 0, dy = 0;
    const std::uint16_t key = NextEvent(mouse, dx, dy);
    // Points and box are still those of the last draw, so this XOR draw removes the figure. It
    // must stay ahead of every change below.
    DrawShapeAndCursor(shape, first, second);
    RubberBandPoint& active = Active(shape, first, second);
    if (key != 0) {
      // When the points move together only the eight direction keys count as moves; a Ctrl edge
      // key, which CursorKeyMove would accept, ends the input.
      if (!Together(shape)) {
        if (!CursorKeyMove(key, active)) ending = key;
      } else if (DirectionOf(key, shape.step, dx, dy)) {
        MoveBoth(first, second, dx, dy);
      } else {
        ending = key;
      }
      if (ending == 0) PointerToActive(shape, first, second, mouse);
    } else if (!Together(shape)) {
      // A mouse move stays inside the clip window as a key move does.
      MovePointClipped(active, active.x + dx, active.y + dy);
    } else {
      MoveBoth(first, second, dx, dy);
    }
    // The box is computed before the loop is left, so the caller gets one that fits the final
    // points. Leaving here also skips the redraw, so the figure is off the screen on return.
    ComputeShapeBox(shape, first, second);
    if (ending != 0) break;
    DrawShapeAndCursor(shape, first, second);
  }
  SetWriteMode(oldMode);
  SetForeground(oldForeground);
  MouseSetRatio(8, 16);
  return ending;
}

void InputShape(RubberBandShape& shape, RubberBandPoint& first, RubberBandPoint& second, std::uint16_t& key) {
  key = RubberBandInput(shape, first, second);
}

}  // namespace toolkit
