// Rubber-band shape input on the 640 x 480 screen, driven by a front end
// that hands out one scripted key or mouse event per look at the keyboard.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "machine_fixture.h"
#include "pc/frontend.h"
#include "pc/mouse_driver.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/mouse.h"
#include "toolkit/rubber_band.h"

namespace toolkit {
namespace {

// Feeds scripted keys and mouse events to the rubber-band input and checks the ending key, the two
// points, the shape's box and the pixels left on the screen. A scripted test builds a shape and
// two points with the fixture's helpers, installs its events through Script before the input call,
// and reads the results from the same objects afterwards. The front end releases the events in
// order. The fixture sets the graphics mode and resets the mouse before each test.
struct Event {
  enum Kind { Key, MoveTo, Buttons } kind;
  int a = 0, b = 0;
};
// The word has the BIOS scan code in its high byte and the character in its low byte: 0x1C0D is
// Enter, and 0x4D00, with no character, is the right arrow.
Event K(int word) { return {Event::Key, word, 0}; }
Event Mv(int x, int y) { return {Event::MoveTo, x, y}; }
Event Btn(int buttons) { return {Event::Buttons, buttons, 0}; }

class ScriptFrontend : public pc::Frontend {
 public:
  explicit ScriptFrontend(std::deque<Event> events) : events_(std::move(events)) {}
  void Poll(pc::Machine& m) override {
    // A waiting key holds back the rest of the script, so a mouse event takes effect only after
    // the key before it has been read.
    if (m.KeyWaiting() || events_.empty()) return;
    Event e = events_.front();
    events_.pop_front();
    if (e.kind == Event::Key) m.PushKey(std::uint16_t(e.a));
    if (e.kind == Event::MoveTo) pc::FeedMousePosition(m, e.a, e.b);
    if (e.kind == Event::Buttons) pc::FeedMouseButtons(m, std::uint16_t(e.a));
  }
  // A mouse event need not leave a key behind, so this goes on through the script until one is
  // waiting.
  void WaitKey(pc::Machine& m) override {
    while (!m.KeyWaiting() && !events_.empty()) Poll(m);
    // The assertion returns from this function only; the caller carries on with the failure
    // recorded.
    ASSERT_TRUE(m.KeyWaiting()) << "the script ran out";
  }
  void Sleep(pc::Machine&, std::uint32_t) override {}
  void Close(pc::Machine&, int) override {}

 private:
  std::deque<Event> events_;
};

class RubberBand_ : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    ASSERT_EQ(SetVideoMode(0x12), 0);
    std::uint16_t buttons = 0;
    MouseReset(buttons);
  }
  void Script(std::deque<Event> events) {
    M().SetFrontend(std::make_unique<ScriptFrontend>(std::move(events)));
  }
  // The clip window defaults to the whole screen; its right and bottom are exclusive, so a right
  // of 115 lets x reach 114.
  static RubberBandPoint Point(int x, int y, int left = 0, int top = 0, int right = 640, int bottom = 480) {
    return RubberBandPoint{std::uint16_t(x),
                           std::uint16_t(y),
                           15,
                           19,
                           19,
                           std::uint16_t(left),
                           std::uint16_t(top),
                           std::uint16_t(right),
                           std::uint16_t(bottom),
                           1,
                           kCursorHairLines};
  }
  // The last word packs the active point into the high byte, the type from bit 4 up and the
  // together flag below. The box starts as zeros, so a nonzero box read after the input was
  // computed by it.
  static RubberBandShape Shape(int type, int step, bool together = false, int active = 0) {
    return RubberBandShape{0,
                           0,
                           0,
                           0,
                           {0, 0},
                           640,
                           480,
                           15,
                           std::uint16_t(step),
                           std::uint16_t((active << 8) | (type << 4) | (together ? kShapeTogether : 0))};
  }
  static std::vector<std::uint16_t> Pixels(int x0, int y0, int width, int height) {
    std::vector<std::uint16_t> pixels;
    for (int y = y0; y < y0 + height; ++y)
      for (int x = x0; x < x0 + width; ++x) pixels.push_back(GetPoint(x, y));
    return pixels;
  }
};

// Each axis is taken by itself: x comes from the second point and y from the first. Both ends
// count, so 5 to 10 is 6 wide and 10 to 20 is 11 high.
TEST_F(RubberBand_, TheBoxOfTwoPointsIsTheirSmallerCornerAndInclusiveSize) {
  RubberBandShape shape = Shape(kShapeRectangle, 1);
  ComputeShapeBox(shape, Point(10, 10), Point(5, 20));
  EXPECT_EQ(shape.x, 5);
  EXPECT_EQ(shape.y, 10);
  EXPECT_EQ(shape.width, 6);
  EXPECT_EQ(shape.height, 11);
}

struct Case {
  const char* name;
  int step;
  bool together;
  RubberBandPoint first, second;
  std::deque<Event> events;
  std::uint16_t key;
  int x1, y1, x2, y2;
};

TEST_F(RubberBand_, KeysAndTheMouseMoveThePointsInsideTheirWindowsUntilAnEndingKey) {
  auto P = [](int x, int y, int l = 0, int t = 0, int r = 640, int b = 480) {
    return Point(x, y, l, t, r, b);
  };
  // Step 8 goes from 100 to 108, then 116 is cut to 114. The diagonals run through 98,98, 100,100
  // and 102,102 to 100,104. Together, the third 0x5100 would take the second point from 56 to 64,
  // past its window's 60, so both stay, and the up key then lifts both by 8. The mouse at 15,12
  // shifts both points by 5,2; at 35,12 it would put the second at 65, so that move is dropped.
  const std::vector<Case> cases = {
      {"Enter ends", 1, false, P(10, 10), P(30, 30), {K(0x4D00), K(0x1C0D)}, 0x1C0D, 11, 10, 30, 30},
      {"the right button is Tab",
       1,
       false,
       P(10, 10),
       P(30, 30),
       {Btn(pc::kMouseRight)},
       0x0F09,
       10,
       10,
       30,
       30},
      {"the left button is Space",
       1,
       false,
       P(10, 10),
       P(30, 30),
       {Btn(pc::kMouseLeft)},
       0x3920,
       10,
       10,
       30,
       30},
      {"the middle button is F10",
       1,
       false,
       P(10, 10),
       P(30, 30),
       {Btn(pc::kMouseMiddle)},
       0x4400,
       10,
       10,
       30,
       30},
      {"step 8 stops at clip right - 1",
       8,
       false,
       P(100, 50, 0, 0, 115),
       P(30, 30),
       {K(0x4D00), K(0x4D00), K(0x4D00), K(0x1C0D)},
       0x1C0D,
       114,
       50,
       30,
       30},
      {"diagonal keys",
       2,
       false,
       P(100, 100),
       P(30, 30),
       {K(0x4700), K(0x5100), K(0x5100), K(0x4F00), K(0x1C0D)},
       0x1C0D,
       100,
       104,
       30,
       30},
      {"Ctrl keys go to the clip window's edges",
       1,
       false,
       P(100, 100, 30, 40, 200, 150),
       P(30, 30),
       {K(0x7700), K(0x011B)},
       0x011B,
       30,
       40,
       30,
       30},
      {"Ctrl-PgDn to the far corner",
       1,
       false,
       P(100, 100, 30, 40, 200, 150),
       P(30, 30),
       {K(0x7600), K(0x011B)},
       0x011B,
       199,
       149,
       30,
       30},
      {"a mouse move stays inside the window",
       1,
       false,
       P(100, 100, 50, 50, 200, 200),
       P(30, 30),
       {Mv(400, 20), K(0x1C0D)},
       0x1C0D,
       199,
       50,
       30,
       30},
      {"together: a move out of either window moves neither",
       8,
       true,
       P(10, 10, 0, 0, 60, 60),
       P(40, 40, 0, 0, 60, 60),
       {K(0x5100), K(0x5100), K(0x5100), K(0x4800), K(0x1C0D)},
       0x1C0D,
       26,
       18,
       56,
       48},
      {"together: a Ctrl key ends the input",
       1,
       true,
       P(10, 10),
       P(40, 40),
       {K(0x7400)},
       0x7400,
       10,
       10,
       40,
       40},
      {"together: the mouse moves both or neither",
       1,
       true,
       P(10, 10, 0, 0, 60, 60),
       P(40, 40, 0, 0, 60, 60),
       {Mv(15, 12), Mv(35, 12), K(0x1C0D)},
       0x1C0D,
       15,
       12,
       45,
       42},
  };
  // The cases share one set-up, so the machine's state carries over from each to the next. The
  // write mode and mickeysX checks at the end catch a case that would disturb its successors.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RubberBandShape shape = Shape(kShapeRectangle, c.step, c.together);
    RubberBandPoint first = c.first, second = c.second;
    // The table is const, so the script is copied and the points above are copies that the input
    // can move.
    Script(c.events);
    std::uint16_t key = 0;
    InputShape(shape, first, second, key);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(first.x, c.x1);
    EXPECT_EQ(first.y, c.y1);
    EXPECT_EQ(second.x, c.x2);
    EXPECT_EQ(second.y, c.y2);
    EXPECT_EQ(shape.x, std::min(c.x1, c.x2));
    EXPECT_EQ(shape.width, std::abs(c.x2 - c.x1) + 1);
    EXPECT_EQ(GetWriteMode(), 0);
    EXPECT_EQ(M().mouse().mickeysX, 8);
  }
}

TEST_F(RubberBand_, TheActivePointIsTheSecondWhenTheHighByteSaysSo) {
  RubberBandShape shape = Shape(kShapeLine, 4, false, 1);
  RubberBandPoint first = Point(10, 10), second = Point(50, 50);
  Script({K(0x4B00), K(0x1C0D)});
  EXPECT_EQ(RubberBandInput(shape, first, second), 0x1C0D);
  EXPECT_EQ(first.x, 10);
  EXPECT_EQ(second.x, 46);
}

TEST_F(RubberBand_, EveryShapeIsErasedAgainAndLeavesThePictureBelowAsItWas) {
  SetForeground(4);
  FillRectangle(20, 20, 120, 90);
  SetForeground(9);
  DrawLine(0, 0, 200, 150);
  DrawEllipse(40, 30, 70, 50);
  SetForeground(7);
  // Taken once and compared after every type, so pixels left behind by one shape also fail the
  // types after it.
  const std::vector<std::uint16_t> before = Pixels(0, 0, 220, 170);
  for (int type = kShapeRectangle; type <= kShapeVRun; ++type) {
    SCOPED_TRACE(type);
    RubberBandShape shape = Shape(type, 3);
    RubberBandPoint first = Point(30, 25), second = Point(90, 80);
    // The first point keeps its hair lines, so every pass has to erase two different cursor
    // styles.
    second.style = kCursorPoint | kCursorOutline | kCursorFilled;
    // Drawn over the picture at several places, through keys and the mouse.
    Script({K(0x4D00), K(0x5100), Mv(60, 60), K(0x0F09)});
    EXPECT_EQ(RubberBandInput(shape, first, second), 0x0F09);
    EXPECT_EQ(Pixels(0, 0, 220, 170), before);
    EXPECT_EQ(GetForeground(), 7);
  }
}

TEST_F(RubberBand_, TheShapeIsOnTheScreenWhileTheInputRuns) {
  // A frontend that looks at the screen before it hands out Enter.
  struct Looking : pc::Frontend {
    // Not a colour of this 16-colour mode, so the check fails if Poll never looked.
    std::uint16_t seen = 0xFFFF;
    void Poll(pc::Machine& m) override {
      if (m.KeyWaiting()) return;
      seen = GetPoint(60, 25);  // on the rectangle's top edge, off the cursor
      m.PushKey(0x1C0D);
    }
    void WaitKey(pc::Machine& m) override { Poll(m); }
    void Sleep(pc::Machine&, std::uint32_t) override {}
    void Close(pc::Machine&, int) override {}
  };
  auto frontend = std::make_unique<Looking>();
  // Ownership moves to the machine, so this plain pointer is the way back to seen; it must not be
  // used once another front end is installed.
  Looking* looking = frontend.get();
  M().SetFrontend(std::move(frontend));
  RubberBandShape shape = Shape(kShapeRectangle, 1);
  RubberBandPoint first = Point(30, 25), second = Point(90, 80);
  EXPECT_EQ(RubberBandInput(shape, first, second), 0x1C0D);
  EXPECT_EQ(looking->seen, 15);
  EXPECT_EQ(GetPoint(60, 25), 0);
}

}  // namespace
}  // namespace toolkit
