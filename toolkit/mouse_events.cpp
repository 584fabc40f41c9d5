// Mouse events of the window system.
#include "mouse_events.h"

#include "kernel.h"
#include "mouse.h"
#include "toolkit_state.h"

namespace toolkit {

namespace {

// The press and release bits of the buttons that changed from `before` to `now`.
std::uint16_t ButtonEvents(std::uint16_t before, std::uint16_t now) {
  std::uint16_t events = 0;
  constexpr std::uint16_t kButton[3] = {kMouseLeftButton, kMouseRightButton, kMouseMiddleButton};
  constexpr std::uint16_t kPressed[3] = {kLeftPressed, kRightPressed, kMiddlePressed};
  constexpr std::uint16_t kReleased[3] = {kLeftReleased, kRightReleased, kMiddleReleased};
  for (int b = 0; b < 3; ++b) {
    // Example: before = 1 and now = 2 give kLeftReleased | kRightPressed, 06h. A button held in
    // both readings gives no event.
    bool was = before & kButton[b], is = now & kButton[b];
    if (!was && is) events |= kPressed[b];
    if (was && !is) events |= kReleased[b];
  }
  return events;
}

}  // namespace

std::uint16_t PollMouseEvent(std::uint16_t mask, MouseEvent& event) {
  if (mask == 0) return 0;
  std::uint16_t buttons = 0, x = 0, y = 0;
  // Without a driver the reference in event stays as it was.
  if (MouseGetState(buttons, x, y) == 0) return 0;
  std::uint16_t events = ButtonEvents(event.buttons, buttons);
  if (x != event.x || y != event.y) events |= kMouseMoved;
  std::uint16_t result = 0;
  if ((mask & kPollMoves) && (events & kMouseMoved)) result |= 1;
  if ((mask & kPollPresses) && (events & (kLeftPressed | kRightPressed | kMiddlePressed))) result |= 2;
  if ((mask & kPollReleases) && (events & (kLeftReleased | kRightReleased | kMiddleReleased))) result |= 4;
  // The reference moves on even for changes the mask did not ask for: they show in event.events,
  // but a later poll does not report them again.
  event = MouseEvent{buttons, events, x, y};
  return result;
}

void MouseEventStart(MouseEvent& event) {
  std::uint16_t buttons = 0, x = 0, y = 0;
  // Without a driver the zeros above become the reference.
  MouseGetState(buttons, x, y);
  event = MouseEvent{buttons, 0, x, y};
}

void MouseToItem(int item, const MouseRect* rects) {
  // The array's length is not known here, so the caller must keep item below it.
  if (rects == nullptr || item < 0) return;
  MouseSetPosition(rects[item].left, rects[item].top);
}

void MouseSetRemembered(std::uint16_t x, std::uint16_t y) { MouseSetPosition(x, y); }

void FitMouseRange() {
  VideoInfo info;
  GetVideoInfo(info);
  if (info.textModeFlag) {
    MouseHalveXOff();
    MouseSetXRange(0, 639);
    MouseSetYRange(0, 199);
    return;
  }
  // Halve-X must be settled before the range is set, because MouseSetXRange converts its limits by
  // it: a right edge of 320 becomes 319 and reaches the driver as 638.
  if (info.driverFamily == 0 && info.width == 320)
    MouseHalveXOn();
  else
    MouseHalveXOff();
  std::uint16_t clip[4];
  GetClipWindow(clip);
  // The clip window's right and bottom edges are exclusive, the driver's limits inclusive.
  MouseSetXRange(clip[0], std::uint16_t(clip[2] - 1));
  MouseSetYRange(clip[1], std::uint16_t(clip[3] - 1));
}

int HitTestRects(std::uint16_t x, std::uint16_t y, int count, const MouseRect* rects) {
  if (rects == nullptr) return -1;
  for (int i = 0; i < count; ++i) {
    const MouseRect& r = rects[i];
    if (r.right < r.left || r.bottom < r.top) continue;
    // The edges count as inside, so left == right is still one column wide. Where rectangles
    // overlap, the lower index wins.
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return i;
  }
  return -1;
}

}  // namespace toolkit
