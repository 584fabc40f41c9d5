// The mouse driver (interrupt 33h): reset, pointer shown or hidden, position
// and buttons, press and release counts, ranges, the pointer shapes, motion
// counters and the speed ratio. The pointer itself is the front end's: the
// driver keeps only whether it is shown.
#include <algorithm>
#include <string>

#include "machine.h"
#include "mouse_driver.h"
#include "services.h"
#include "text_screen.h"

namespace pc {

namespace {

constexpr std::uint16_t kPresent = 0xFFFF;
constexpr std::uint16_t kButtonCount = 3;

// The vertical extent of the screen of the current BIOS mode.
int ScreenBottom(Machine& m) {
  // Byte 49h of the BIOS data area holds the current video mode. Text modes take the default: 25
  // rows of 8 units make 0..199.
  switch (m.ReadByte(kBiosDataSeg, 0x49)) {
    case 0x0F:
    case 0x10:
      return 349;
    case 0x11:
    case 0x12:
      return 479;
    default:
      return 199;
  }
}

void KeepInRange(MouseDriver& d) {
  d.x = std::clamp(d.x, d.xMin, d.xMax);
  d.y = std::clamp(d.y, d.yMin, d.yMax);
}

// Starts from a fresh driver and copies back only what must outlast the reset, so ranges, shapes,
// motion and press counts return to their defaults. With yMax 199 the pointer starts at y 100.
void Reset(Machine& m, MouseDriver& d) {
  MouseDriver fresh;
  fresh.installed = d.installed;
  fresh.yMax = ScreenBottom(m);
  fresh.x = (fresh.xMax + 1) / 2;
  fresh.y = (fresh.yMax + 1) / 2;
  fresh.buttons = d.buttons;  // what the hand holds survives a reset
  fresh.placements = d.placements;
  fresh.buttonReads = d.buttonReads;
  d = fresh;
}

// Functions 5 and 6: the state of one button's presses or releases.
void Transitions(MouseDriver& d, std::array<MouseDriver::Transitions, 3>& list, Regs& r) {
  ++d.buttonReads;
  // Button numbers above 2 are taken as 2, which keeps the index inside the three entries.
  std::uint16_t button = std::min<std::uint16_t>(r.bx, 2);
  MouseDriver::Transitions& t = list[button];
  r.ax = d.buttons;
  r.bx = t.count;
  r.cx = std::uint16_t(t.x);
  r.dx = std::uint16_t(t.y);
  // Reading clears the count but not the position, so a second call gives 0 presses at the same
  // place.
  t.count = 0;
}

void SetRange(int& low, int& high, std::uint16_t a, std::uint16_t b) {
  // The ends are signed and may come in either order: 600 and 40 give 40..600. KeepInRange needs
  // low <= high, since std::clamp is undefined otherwise.
  low = std::min<int>(std::int16_t(a), std::int16_t(b));
  high = std::max<int>(std::int16_t(a), std::int16_t(b));
}

}  // namespace

void FeedMousePosition(Machine& m, int x, int y) {
  MouseDriver& d = m.mouse();
  if (!d.installed) return;
  int oldX = d.x, oldY = d.y;
  d.x = x;
  d.y = y;
  KeepInRange(d);
  // Motion is measured after clamping, so pushing against an edge adds nothing. The ratio is per 8
  // units: 3 units at ratio 16 add 6.
  d.motionX += (d.x - oldX) * d.mickeysX / 8;
  d.motionY += (d.y - oldY) * d.mickeysY / 8;
}

void FeedMouseOverPixel(Machine& m, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  if (!m.video().ShowsGraphics()) {
    // Text positions snap to the cell's corner. At 80 columns on a 720-pixel picture, x 100 is
    // column 11, which is reported as 88.
    FeedMousePosition(m, x * TextScreen::kColumns / width * 8, y * TextScreen::kRows / height * 8);
    return;
  }
  // Narrow graphics pictures are stretched to 640 units across: x 100 of 320 becomes 200.
  FeedMousePosition(m, width < 640 ? x * 640 / width : x, y);
}

void PixelOfMousePoint(Machine& m, int x, int y, int width, int height, int& px, int& py) {
  if (!m.video().ShowsGraphics()) {
    // The way back aims at the middle of the cell: 88 on the same 720 pixels gives 99 + 4 = 103.
    px = x / 8 * width / TextScreen::kColumns + width / (2 * TextScreen::kColumns);
    py = y / 8 * height / TextScreen::kRows + height / (2 * TextScreen::kRows);
  } else {
    px = width < 640 ? x * width / 640 : x;
    py = y;
  }
  // The inner max keeps the clamp's bounds in order when the picture has no size.
  px = std::clamp(px, 0, std::max(width - 1, 0));
  py = std::clamp(py, 0, std::max(height - 1, 0));
}

void FeedMouseButtons(Machine& m, std::uint16_t buttons) {
  MouseDriver& d = m.mouse();
  if (!d.installed) return;
  buttons &= kMouseLeft | kMouseRight | kMouseMiddle;
  for (int b = 0; b < 3; ++b) {
    std::uint16_t bit = std::uint16_t(1 << b);
    bool was = d.buttons & bit, now = buttons & bit;
    // Only changes count. Going from 1 to 2 records a release of button 0 and a press of button 1,
    // both at the current position, so a new position has to be fed before the buttons.
    if (was == now) continue;
    MouseDriver::Transitions& t = now ? d.presses[std::size_t(b)] : d.releases[std::size_t(b)];
    ++t.count;
    t.x = d.x;
    t.y = d.y;
  }
  d.buttons = buttons;
}

void MouseService(Machine& m, Regs& r) {
  MouseDriver& d = m.mouse();
  if (!d.installed) {
    // No driver: the reset says so, every other call leaves the registers.
    if (r.ax == 0x0000) r.ax = r.bx = 0;
    return;
  }
  switch (r.ax) {
    case 0x00:
      Reset(m, d);
      r.ax = kPresent;
      r.bx = kButtonCount;
      break;
    case 0x01:
      // The counter never rises above 0, so each hide needs its own show: after two hides, one
      // show gives -1.
      d.shown = std::min(d.shown + 1, 0);
      break;
    case 0x02:
      --d.shown;
      break;
    case 0x03:
      ++d.buttonReads;
      r.bx = d.buttons;
      r.cx = std::uint16_t(d.x);
      r.dx = std::uint16_t(d.y);
      break;
    case 0x04:
      d.x = std::int16_t(r.cx);
      d.y = std::int16_t(r.dx);
      KeepInRange(d);
      ++d.placements;
      break;
    case 0x05:
      Transitions(d, d.presses, r);
      break;
    case 0x06:
      Transitions(d, d.releases, r);
      break;
    case 0x07:
      SetRange(d.xMin, d.xMax, r.cx, r.dx);
      KeepInRange(d);
      break;
    case 0x08:
      SetRange(d.yMin, d.yMax, r.cx, r.dx);
      KeepInRange(d);
      break;
    case 0x09:
      d.hotSpotX = r.bx;
      d.hotSpotY = r.cx;
      break;
    case 0x0A:
      d.textPointerType = r.bx;
      d.textScreenMask = r.cx;
      d.textCursorMask = r.dx;
      break;
    case 0x0B:
      r.cx = std::uint16_t(d.motionX);
      r.dx = std::uint16_t(d.motionY);
      // The counters report movement since the last call, hence the clearing.
      d.motionX = d.motionY = 0;
      break;
    case 0x0F:
      // A ratio of 0 would stop the motion counters altogether, so 1 takes its place.
      d.mickeysX = r.cx ? r.cx : 1;
      d.mickeysY = r.dx ? r.dx : 1;
      break;
    default:
      m.Unemulated("mouse driver function " + std::to_string(r.ax));
      break;
  }
}

}  // namespace pc
