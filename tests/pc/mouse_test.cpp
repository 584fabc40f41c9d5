/*
 * Drives the emulated mouse driver from both sides: front-end feeds move the pointer and buttons,
 * and interrupt 33h calls read back what a program would see. The driver state in the machine is
 * shared by both, so most driver tests first issue function 0, which sets the ranges for the
 * current video mode and centres the pointer; a mode set therefore has to come before that reset.
 * Later tests follow the same data from further out: window pixels, script text played by a
 * headless front end, and terminal escape sequences, which are decoded to zero-based cells and
 * button masks.
 */
#include <memory>

#include "fixture.h"
#include "headless.h"
#include "keyscript.h"
#include "mouse_driver.h"
#include "renderer.h"
#include "terminal_keys.h"

namespace pc {
namespace {

class MouseDriverTest : public MachineTest {
 protected:
  // Powers the machine on a second time, replacing the state the fixture set up, so it must come
  // before any call whose result the test relies on.
  void WithoutDriver() {
    Settings s;
    s.strict = true;
    s.mouse = false;
    m.PowerOn(s);
  }
};

// Function 0 tells a program whether a driver exists: AX is 0 here and FFFFh when there is one.
// The odd register values passed to function 3 show that it hands them back unchanged.
TEST_F(MouseDriverTest, WithoutADriverTheResetSaysSoAndOtherCallsChangeNothing) {
  WithoutDriver();
  Regs r = Call(0x33, 0x0000, 0x1234);
  EXPECT_EQ(r.ax, 0);
  r = Call(0x33, 0x0003, 0x1234, 5, 6);
  EXPECT_EQ(r.bx, 0x1234);
  EXPECT_EQ(r.cx, 5);
  FeedMouseButtons(m, kMouseLeft);  // a front end's feed is dropped too
  EXPECT_EQ(m.mouse().buttons, 0);
}

// The text screen counts as 640 x 200 units whatever its cells, so the centre is 320, 100. The
// shown counter is -1 when hidden and stops at 0, so one hide is enough after any number of shows.
TEST_F(MouseDriverTest, ResetCentresAHiddenPointerOnTheTextScreen) {
  Regs r = Call(0x33, 0x0000);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 3);
  r = Call(0x33, 0x0003);
  EXPECT_EQ(r.cx, 320);
  EXPECT_EQ(r.dx, 100);
  EXPECT_EQ(m.mouse().shown, -1);
  Call(0x33, 0x0001);
  Call(0x33, 0x0001);  // showing twice does not need two hides
  EXPECT_EQ(m.mouse().shown, 0);
  Call(0x33, 0x0002);
  EXPECT_EQ(m.mouse().shown, -1);
}

// Positions are clamped to inclusive ranges, and narrowing a range moves the pointer at once: from
// 639, 0 it goes to 200, 40 with no motion fed in between.
TEST_F(MouseDriverTest, PositionAndRangesKeepThePointerInside) {
  Call(0x33, 0x0000);
  FeedMousePosition(m, 700, -5);
  Regs r = Call(0x33, 0x0003);
  EXPECT_EQ(r.cx, 639);
  EXPECT_EQ(r.dx, 0);
  Call(0x33, 0x0007, 0, 200, 100);  // the bounds in either order
  Call(0x33, 0x0008, 0, 40, 80);
  r = Call(0x33, 0x0003);
  EXPECT_EQ(r.cx, 200);
  EXPECT_EQ(r.dx, 40);
  Call(0x33, 0x0004, 0, 150, 60);
  r = Call(0x33, 0x0003);
  EXPECT_EQ(r.cx, 150);
  EXPECT_EQ(r.dx, 60);
  FeedMousePosition(m, 0, 639);
  r = Call(0x33, 0x0003);
  EXPECT_EQ(r.cx, 100);
  EXPECT_EQ(r.dx, 80);
}

// Each button keeps its own press and release counts with the position of the latest one. The left
// release still reports 16, 24 although the pointer has since moved to 40, 8. AX holds the buttons
// down now, not those at the time of the event.
TEST_F(MouseDriverTest, PressesAndReleasesAreCountedPerButtonUntilRead) {
  Call(0x33, 0x0000);
  FeedMousePosition(m, 16, 24);
  FeedMouseButtons(m, kMouseLeft);
  FeedMouseButtons(m, 0);
  FeedMousePosition(m, 40, 8);
  FeedMouseButtons(m, kMouseLeft | kMouseRight);
  Regs r = Call(0x33, 0x0005, 0);  // left presses
  EXPECT_EQ(r.ax, kMouseLeft | kMouseRight);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(r.cx, 40);
  EXPECT_EQ(r.dx, 8);
  EXPECT_EQ(Call(0x33, 0x0005, 0).bx, 0);  // reading clears the count
  r = Call(0x33, 0x0006, 0);               // left releases
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 16);
  EXPECT_EQ(r.dx, 24);
  // BX selects a button by index (0 left, 1 right, 2 middle), unlike the bit mask in which the
  // held buttons are returned.
  EXPECT_EQ(Call(0x33, 0x0005, 1).bx, 1);  // right
  EXPECT_EQ(Call(0x33, 0x0005, 2).bx, 0);  // middle
  EXPECT_EQ(Call(0x33, 0x0003).bx, kMouseLeft | kMouseRight);
}

// The ratio is in mickeys per 8 units, 8 across and 16 down after a reset, so 16 right and 8 up
// give 16 and -16. With 32 and 64 set, going back 16 left and 8 down gives -16 * 32 / 8 = -64 and
// 8 * 64 / 8 = 64. Reading clears both counts, and the casts recover the sign from unsigned
// registers.
TEST_F(MouseDriverTest, MotionIsCountedInMickeysOfTheRatio) {
  Call(0x33, 0x0000);
  FeedMousePosition(m, 320 + 16, 100 - 8);
  Regs r = Call(0x33, 0x000B);
  EXPECT_EQ(std::int16_t(r.cx), 16);
  EXPECT_EQ(std::int16_t(r.dx), -16);
  EXPECT_EQ(Call(0x33, 0x000B).cx, 0);
  Call(0x33, 0x000F, 0, 32, 64);
  FeedMousePosition(m, 320, 100);
  r = Call(0x33, 0x000B);
  EXPECT_EQ(std::int16_t(r.cx), -64);
  EXPECT_EQ(std::int16_t(r.dx), 64);
}

TEST_F(MouseDriverTest, TheResetKnowsTheTallGraphicsScreens) {
  Video(0x0012);
  Call(0x33, 0x0000);
  FeedMousePosition(m, 639, 479);
  Regs r = Call(0x33, 0x0003);
  EXPECT_EQ(r.cx, 639);
  EXPECT_EQ(r.dx, 479);
}

// A window shows the rendered picture: the pixel under its pointer becomes
// the cell (8 x 8 units) in text modes and the mode's pixel in graphics
// modes, the 320-pixel modes counted twice across; points off the picture
// count as its edge.
TEST_F(MouseDriverTest, APixelOfTheRenderedScreenIsTheDriversPointForTheMode) {
  struct Case {
    std::uint8_t mode;
    int cellColumn, cellRow;  // text: the pixel is the middle of this cell
    int x, y;                 // graphics: this pixel
    int wantX, wantY;
  };
  const Case cases[] = {
      {0x03, 5, 6, 0, 0, 40, 48},     {0x03, 79, 24, 0, 0, 632, 192}, {0x03, -3, 40, 0, 0, 0, 192},
      {0x12, 0, 0, 100, 300, 100, 300}, {0x12, 0, 0, 700, -2, 639, 0}, {0x10, 0, 0, 639, 349, 639, 349},
      {0x0E, 0, 0, 17, 199, 17, 199}, {0x04, 0, 0, 100, 50, 200, 50},  {0x13, 0, 0, 319, 199, 638, 199},
  };
  for (const Case& c : cases) {
    Video(c.mode);
    Call(0x33, 0x0000);
    Picture p = RenderScreen(m);
    ASSERT_GT(p.width, 0);
    int x = c.x, y = c.y;
    if (c.mode == 0x03) {
      // Aims at the middle of the cell, so the result does not hang on rounding at its border: in
      // a picture 640 wide, column 5 gives 5 * 8 + 4 = 44, which must come back as 40, the cell's
      // left edge.
      x = c.cellColumn * (p.width / 80) + p.width / 160;
      y = c.cellRow * (p.height / 25) + p.height / 50;
    }
    FeedMouseOverPixel(m, x, y, p.width, p.height);
    Regs r = Call(0x33, 0x0003);
    EXPECT_EQ(r.cx, c.wantX) << "mode " << int(c.mode) << " at " << x << ", " << y << " of " << p.width << "x"
                             << p.height;
    EXPECT_EQ(r.dx, c.wantY) << "mode " << int(c.mode) << " at " << x << ", " << y << " of " << p.width << "x"
                             << p.height;
  }
  WithoutDriver();
  FeedMouseOverPixel(m, 10, 10, 640, 400);
  // The pixel fed would have moved the pointer to the left; 320 is where power-on leaves it.
  EXPECT_EQ(m.mouse().x, 320);
}

// Where the program puts the pointer, a window puts its own: the pixel it
// picks lies over the same point of the driver.
TEST_F(MouseDriverTest, ThePixelOfAPointTheProgramSetLiesOverThatPoint) {
  struct Case {
    std::uint8_t mode;
    int x, y;
  };
  // Only points that a pixel can stand for survive the round trip: multiples of 8 in text mode and
  // even x in the 320-pixel modes.
  const Case cases[] = {{0x03, 80, 80}, {0x03, 632, 192}, {0x03, 0, 0},     {0x12, 321, 479},
                        {0x10, 5, 349}, {0x04, 200, 50},  {0x13, 638, 199}, {0x0E, 639, 0}};
  for (const Case& c : cases) {
    Video(c.mode);
    Call(0x33, 0x0000);
    // The count is read after the reset, so the difference below is due to function 4 alone.
    std::uint32_t placed = m.mouse().placements;
    Call(0x33, 0x0004, 0, std::uint16_t(c.x), std::uint16_t(c.y));
    EXPECT_EQ(m.mouse().placements, placed + 1);
    Picture p = RenderScreen(m);
    int px = -1, py = -1;
    PixelOfMousePoint(m, c.x, c.y, p.width, p.height, px, py);
    // Moves the pointer away first; otherwise the checks would pass on the position function 4
    // left behind, even if the pixel were wrong.
    FeedMousePosition(m, 0, 0);
    FeedMouseOverPixel(m, px, py, p.width, p.height);
    EXPECT_EQ(m.mouse().x, c.x) << "mode " << int(c.mode);
    EXPECT_EQ(m.mouse().y, c.y) << "mode " << int(c.mode);
  }
}

// Six lines give six items: the wait makes none of its own but becomes the delay of the next item,
// and a click splits into a press and a release. The wait goes to the press only. Button names are
// taken in either case, and the button values are mask bits, so middle is 4 and right is 2.
TEST(MouseScript, ItemsParseIntoMovesPressesAndReleases) {
  KeyScript s;
  std::string error;
  ASSERT_TRUE(
      ParseKeyScript("mouse:24, 16\nwait:1\nclick:LEFT\npress:middle\nrelease:right\nEnter\n", s, error))
      << error;
  ASSERT_EQ(s.items.size(), 6u);
  EXPECT_EQ(s.items[0].kind, ScriptItem::Kind::MouseMove);
  EXPECT_EQ(s.items[0].x, 24);
  EXPECT_EQ(s.items[0].y, 16);
  EXPECT_EQ(s.items[1].kind, ScriptItem::Kind::MousePress);
  EXPECT_EQ(s.items[1].button, 1);
  EXPECT_EQ(s.items[1].waitMs, 1000);
  EXPECT_EQ(s.items[2].kind, ScriptItem::Kind::MouseRelease);
  EXPECT_EQ(s.items[2].button, 1);
  EXPECT_EQ(s.items[2].waitMs, 0);
  EXPECT_EQ(s.items[3].kind, ScriptItem::Kind::MousePress);
  EXPECT_EQ(s.items[3].button, 4);
  EXPECT_EQ(s.items[4].kind, ScriptItem::Kind::MouseRelease);
  EXPECT_EQ(s.items[4].button, 2);
  for (const char* bad : {"mouse:1", "mouse:a,b", "mouse:-1,3", "click:up", "press:", "mouse:99999,1"}) {
    EXPECT_FALSE(ParseKeyScript(bad, s, error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

// The program polls the keyboard while it watches the buttons: a click
// holds the left button for one reaction time, then lets it go.
TEST_F(MouseDriverTest, AScriptedClickHoldsTheButtonUntilTheNextItem) {
  KeyScript s;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("mouse:80,40\nclick:left\nEnter", s, error)) << error;
  std::int64_t start = m.clock().NowMs();
  m.SetFrontend(std::make_unique<HeadlessFrontend>(std::move(s), "", start));
  Call(0x33, 0x0000);
  std::int64_t pressedAt = -1, releasedAt = -1;
  // The zero flag stays set while no key is waiting, so the loop runs until the script's Enter
  // arrives. Only the first sighting of each button change is recorded.
  while (Call(0x16, 0x0100).zero()) {
    std::uint16_t buttons = Call(0x33, 0x0003).bx;
    std::int64_t now = m.clock().NowMs() - start;
    if (buttons == kMouseLeft && pressedAt < 0) pressedAt = now;
    if (buttons == 0 && pressedAt >= 0 && releasedAt < 0) releasedAt = now;
  }
  // Press and release are 100 ms apart on the machine's clock, so the times are exact and do not
  // depend on the host's speed.
  EXPECT_EQ(pressedAt, 201);  // seen by the poll after the item's time
  EXPECT_EQ(releasedAt, 301);
  Regs r = Call(0x33, 0x0005, 0);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 80);
  EXPECT_EQ(r.dx, 40);
  EXPECT_EQ(Call(0x16, 0x0000).ax, 0x1C0D);
}

host::TerminalItem Csi(const std::string& parameters, char final) {
  host::TerminalItem item;
  item.kind = host::TerminalItem::Kind::kCsi;
  item.parameters = parameters;
  item.final = final;
  return item;
}

// The report numbers buttons 0 left, 1 middle, 2 right and counts cells from 1, while the result
// uses mask bits 1, 4, 2 and counts from 0. A report names one button only, so the new mask is
// built from the held one: right pressed with left held is 1 | 2 = 3, and left let go from 3
// leaves 2. Adding 32 to the code marks motion, which leaves the mask as it was.
TEST(SgrMouseReports, ButtonsMovesAndReleases) {
  struct Case {
    const char* parameters;
    char final;
    std::uint16_t held;
    bool report;
    int column, row;
    std::uint16_t buttons;
  };
  const Case cases[] = {
      {"<0;10;5", 'M', 0, true, 9, 4, 1},    // left pressed
      {"<2;1;1", 'M', 1, true, 0, 0, 3},     // right pressed, left still held
      {"<1;3;4", 'M', 0, true, 2, 3, 4},     // middle
      {"<0;10;5", 'm', 3, true, 9, 4, 2},    // left let go
      {"<35;20;7", 'M', 0, true, 19, 6, 0},  // a move with no button
      {"<32;20;7", 'M', 1, true, 19, 6, 1},  // a drag
      {"<64;20;7", 'M', 0, false, 0, 0, 0},  // the wheel
      {"<0;10", 'M', 0, false, 0, 0, 0},     // broken
      {"0;10;5", 'M', 0, false, 0, 0, 0},    // not the SGR form
      {"<0;10;5", '~', 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TerminalMouseReport report;
    ASSERT_EQ(SgrMouseReport(Csi(c.parameters, c.final), c.held, report), c.report) << c.parameters;
    // A rejected sequence promises nothing about the report's fields, so they are not compared.
    if (!c.report) continue;
    EXPECT_EQ(report.column, c.column) << c.parameters;
    EXPECT_EQ(report.row, c.row) << c.parameters;
    EXPECT_EQ(report.buttons, c.buttons) << c.parameters;
  }
}

// Keys and mouse reports come out through separate calls, each in its own order: both keys can be
// taken before either report, though the reports were fed between them. The release yields 0
// because the decoder carries the held buttons from one report to the next.
TEST(SgrMouseReports, TheDecoderKeepsThemApartFromTheKeys) {
  TerminalKeyDecoder decoder;
  decoder.Feed("a\x1b[<0;5;6M\x1b[<0;5;6mb");
  EXPECT_EQ(decoder.Next(false), std::optional<std::uint16_t>(0x1E61));
  EXPECT_EQ(decoder.Next(false), std::optional<std::uint16_t>(0x3062));
  auto press = decoder.NextMouse();
  ASSERT_TRUE(press);
  EXPECT_EQ(press->buttons, 1);
  EXPECT_EQ(press->column, 4);
  auto release = decoder.NextMouse();
  ASSERT_TRUE(release);
  EXPECT_EQ(release->buttons, 0);
  EXPECT_FALSE(decoder.NextMouse());
}

}  // namespace
}  // namespace pc
