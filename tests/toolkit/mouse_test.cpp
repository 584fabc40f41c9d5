// The mouse layer over the stand-in's driver, read back through the driver's
// own state.
#include <gtest/gtest.h>

#include "machine_fixture.h"
#include "pc/mouse_driver.h"
#include "toolkit/kernel.h"
#include "toolkit/mouse.h"
#include "toolkit/mouse_events.h"

namespace toolkit {
namespace {

class Mouse_ : public MachineTest {
 protected:
  void Reset() {
    std::uint16_t buttons = 0;
    // A failed assertion leaves this helper but not the test that called it, so the test's later
    // checks still run.
    ASSERT_EQ(MouseReset(buttons), 0xFFFF);
    EXPECT_EQ(buttons, 3);
  }
};

TEST_F(Mouse_, WithoutADriverEveryCallIsZeroAndTouchesNothing) {
  pc::Settings settings;
  settings.strict = true;
  settings.mouse = false;
  M().PowerOn(settings);
  // Nonzero markers show that a call without a driver leaves its output arguments alone.
  std::uint16_t buttons = 7, x = 8, y = 9;
  EXPECT_EQ(MouseReset(buttons), 0);
  EXPECT_EQ(MouseGetState(buttons, x, y), 0);
  EXPECT_EQ(buttons, 7);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 9);
  EXPECT_EQ(MouseShow(), 0);
  EXPECT_EQ(MouseSetPosition(1, 1), 0);
  MouseEvent event{};
  EXPECT_EQ(PollMouseEvent(7, event), 0);
}

TEST_F(Mouse_, ResetFindsTheDriverAndForgetClearsThePresentFlag) {
  Reset();
  std::uint16_t buttons = 0, x = 0, y = 0;
  EXPECT_EQ(MouseGetState(buttons, x, y), 0xFFFF);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(M().mouse().hotSpotX, 0);  // the default graphics pointer was installed
  // Forgetting changes the toolkit's own flag: the driver is still there, yet the next call
  // returns 0.
  MouseForget();
  EXPECT_EQ(MouseGetState(buttons, x, y), 0);
}

TEST_F(Mouse_, TheNarrowCgaModesHalveTheDriversX) {
  ASSERT_EQ(SetVideoMode(4), 0);
  Reset();
  // The range has to be fitted again after each mode change. In mode 4 the driver's x runs to 638
  // and is halved: 638 / 2 = 319. Setting 100 stores 200, while y is not scaled.
  FitMouseRange();
  EXPECT_EQ(TheToolkit().mouse.halveX, 0xFFFF);
  EXPECT_EQ(M().mouse().xMin, 0);
  EXPECT_EQ(M().mouse().xMax, 638);
  pc::FeedMousePosition(M(), 639, 0);
  std::uint16_t buttons = 0, x = 0, y = 0;
  MouseGetState(buttons, x, y);
  EXPECT_EQ(x, 319);
  MouseSetPosition(100, 50);
  EXPECT_EQ(M().mouse().x, 200);
  EXPECT_EQ(M().mouse().y, 50);
  ASSERT_EQ(SetVideoMode(3), 0);
  FitMouseRange();
  EXPECT_EQ(TheToolkit().mouse.halveX, 0);
  EXPECT_EQ(M().mouse().xMax, 639);
  EXPECT_EQ(M().mouse().yMax, 199);
}

TEST_F(Mouse_, PollingSeesMovesPressesAndReleasesAgainstTheReference) {
  Reset();
  MouseEvent event{};
  // The event is both the reference and the result: each poll compares the driver with it and then
  // updates it.
  MouseEventStart(event);
  EXPECT_EQ(PollMouseEvent(7, event), 0);
  pc::FeedMousePosition(M(), 40, 16);
  // The unrequested move returns 0 but still updates the reference, so the next poll reports the
  // press alone.
  EXPECT_EQ(PollMouseEvent(kPollPresses, event), 0);  // a move, not asked for
  EXPECT_EQ(event.x, 40);
  pc::FeedMouseButtons(M(), pc::kMouseRight);
  EXPECT_EQ(PollMouseEvent(7, event), 2);
  EXPECT_EQ(event.events, kRightPressed);
  EXPECT_EQ(event.buttons, kMouseRightButton);
  pc::FeedMouseButtons(M(), 0);
  pc::FeedMousePosition(M(), 48, 16);
  EXPECT_EQ(PollMouseEvent(7, event), 1 | 4);
  EXPECT_EQ(event.events, kRightReleased | kMouseMoved);
  EXPECT_EQ(PollMouseEvent(0, event), 0);
}

TEST(HitTest, InclusiveEdgesAndEmptyRectanglesNeverHit) {
  const MouseRect rects[] = {
      {0xFFFF, 0, 0xFFFF, 0},  // a disabled item: empty
      {8, 23, 0, 7},
      {8, 23, 8, 15},
  };
  EXPECT_EQ(HitTestRects(0, 0, 3, rects), -1);
  EXPECT_EQ(HitTestRects(8, 0, 3, rects), 1);
  EXPECT_EQ(HitTestRects(23, 7, 3, rects), 1);
  EXPECT_EQ(HitTestRects(23, 8, 3, rects), 2);
  EXPECT_EQ(HitTestRects(24, 8, 3, rects), -1);
  // With a count of 2, the third rectangle, which holds this point, is not examined.
  EXPECT_EQ(HitTestRects(8, 8, 2, rects), -1);
  EXPECT_EQ(HitTestRects(8, 8, 3, nullptr), -1);
}

}  // namespace
}  // namespace toolkit
