// The mouse layer.
#include "mouse.h"

#include "bios.h"
#include "toolkit_state.h"

namespace toolkit {

namespace {

// Wraps the mouse driver's interrupt 33h and keeps in the toolkit's MouseState whether a driver
// answered and whether x coordinates are halved. MouseReset comes first: it asks the driver
// unguarded and sets the present flag that the other public driver calls test before they raise
// the interrupt. Requests go out through MouseCall, or through registers filled by hand where ES
// is needed too, and results come back by reference. With halve-X on, x positions and x limits are
// doubled for the driver and halved when read, while y passes unchanged.
constexpr std::uint16_t kCalled = 0xFFFF;

// The default graphics pointer: screen mask, then cursor mask.
constexpr std::uint16_t kDefaultPointer[32] = {
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x1800, 0x7F00, 0x9800, 0x9800, 0x7C00, 0x1800,
    0x1800, 0x1800, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
};

// The driver reads the pointer masks from the program's memory: they are
// kept in the toolkit's data area just above the program prefix.
constexpr pc::FarPtr kPointerData{pc::kPspSeg + 0x10, 0x0000};

MouseState& Mouse() { return TheToolkit().mouse; }

bool Present() { return Mouse().present != 0; }
bool HalveX() { return Mouse().halveX != 0; }

// ES is not set here, so calls that hand over a far pointer fill their own registers instead.
pc::Regs MouseCall(std::uint16_t function, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  pc::Regs r;
  r.ax = function;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  CallInterrupt(0x33, r);
  return r;
}

// With halve-X on, x = 319 goes out as 638.
std::uint16_t ToDriverX(std::uint16_t x) { return HalveX() ? std::uint16_t(x * 2) : x; }
// The division rounds down, so driver columns 638 and 639 both give 319.
std::uint16_t FromDriverX(std::uint16_t x) { return HalveX() ? std::uint16_t(x / 2) : x; }

void InstallDefaultPointer() {
  std::uint8_t bytes[2 * 32];  // the masks' words, low byte first, stored at once
  for (int i = 0; i < 32; ++i) {
    bytes[2 * i] = std::uint8_t(kDefaultPointer[i]);
    bytes[2 * i + 1] = std::uint8_t(kDefaultPointer[i] >> 8);
  }
  // The masks must be in place before function 9 below gives the driver their address in ES:DX.
  Hardware().WriteBytes(kPointerData.seg, kPointerData.off, bytes, sizeof bytes);
  pc::Regs r;
  r.ax = 9;
  r.bx = 0;
  r.cx = 0;
  r.es = kPointerData.seg;
  r.dx = kPointerData.off;
  CallInterrupt(0x33, r);
}

std::uint16_t Transitions(std::uint16_t function, std::uint16_t button, std::uint16_t& status,
                          std::uint16_t& count, std::uint16_t& x, std::uint16_t& y) {
  // Without a driver the four results keep the caller's values.
  if (!Present()) return 0;
  pc::Regs r = MouseCall(function, button);
  status = r.ax;
  count = r.bx;
  x = FromDriverX(r.cx);
  y = r.dx;
  return kCalled;
}

}  // namespace

std::uint16_t MouseReset(std::uint16_t& buttons) {
  MouseState& mouse = Mouse();
  pc::Regs r = MouseCall(0);
  // Only FFFFh in AX counts as an answer; with another value the guarded calls stay switched off.
  mouse.present = r.ax == 0xFFFF ? 0xFFFF : 0;
  // A reset drops halve-X, so it has to be switched on again afterwards in the 320-pixel modes, as
  // FitMouseRange does.
  mouse.halveX = 0;
  if (mouse.present) {
    mouse.buttons = r.bx;
    buttons = r.bx;
    InstallDefaultPointer();
  }
  return mouse.present;
}

std::uint16_t MouseShow() {
  if (!Present()) return 0;
  MouseCall(1);
  return kCalled;
}

std::uint16_t MouseHide() {
  if (!Present()) return 0;
  MouseCall(2);
  return kCalled;
}

std::uint16_t MouseGetState(std::uint16_t& buttons, std::uint16_t& x, std::uint16_t& y) {
  if (!Present()) return 0;
  pc::Regs r = MouseCall(3);
  buttons = r.bx;
  x = FromDriverX(r.cx);
  y = r.dx;
  return kCalled;
}

std::uint16_t MouseSetPosition(std::uint16_t x, std::uint16_t y) {
  if (!Present()) return 0;
  MouseCall(4, 0, ToDriverX(x), y);
  return kCalled;
}

std::uint16_t MouseGetPress(std::uint16_t button, std::uint16_t& status, std::uint16_t& count,
                            std::uint16_t& x, std::uint16_t& y) {
  return Transitions(5, button, status, count, x, y);
}

std::uint16_t MouseGetRelease(std::uint16_t button, std::uint16_t& status, std::uint16_t& count,
                              std::uint16_t& x, std::uint16_t& y) {
  return Transitions(6, button, status, count, x, y);
}

std::uint16_t MouseSetXRange(std::uint16_t minimum, std::uint16_t maximum) {
  if (!Present()) return 0;
  MouseCall(7, 0, ToDriverX(minimum), ToDriverX(maximum));
  return kCalled;
}

std::uint16_t MouseSetYRange(std::uint16_t minimum, std::uint16_t maximum) {
  if (!Present()) return 0;
  MouseCall(8, 0, minimum, maximum);
  return kCalled;
}

std::uint16_t MouseSetGraphicsPointer(std::uint16_t hotSpotX, std::uint16_t hotSpotY,
                                      std::uint16_t maskOffset) {
  if (!Present()) return 0;
  pc::Regs r;
  r.ax = 9;
  r.bx = hotSpotX;
  r.cx = hotSpotY;
  // maskOffset counts within the segment that also holds the default pointer, so the caller's
  // masks must already lie there.
  r.es = kPointerData.seg;
  r.dx = maskOffset;
  CallInterrupt(0x33, r);
  return kCalled;
}

std::uint16_t MouseSetTextPointer(std::uint16_t type, std::uint16_t screenMask, std::uint16_t cursorMask) {
  if (!Present()) return 0;
  MouseCall(10, type, screenMask, cursorMask);
  return kCalled;
}

std::uint16_t MouseGetMotion(std::uint16_t& horizontal, std::uint16_t& vertical) {
  if (!Present()) return 0;
  pc::Regs r = MouseCall(11);
  // Motion counts are passed on as the driver gives them; halve-X does not touch them.
  horizontal = r.cx;
  vertical = r.dx;
  return kCalled;
}

std::uint16_t MouseSetRatio(std::uint16_t horizontal, std::uint16_t vertical) {
  if (!Present()) return 0;
  MouseCall(15, 0, horizontal, vertical);
  return kCalled;
}

void MouseHalveXOn() { Mouse().halveX = 0xFFFF; }
void MouseHalveXOff() { Mouse().halveX = 0; }
// Later guarded calls return 0 until MouseReset finds the driver again; the driver itself is not
// told.
void MouseForget() { Mouse().present = 0; }

}  // namespace toolkit
