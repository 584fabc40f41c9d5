// The kernel's drawing in every family and write mode, read back through
// the stand-in's own reading of video memory (its renderer) and compared
// pixel for pixel with the independent rasteriser of raster_oracle.h.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "machine_fixture.h"
#include "pc/renderer.h"
#include "raster_oracle.h"
#include "toolkit/draw_text.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/registers.h"

using namespace toolkit;

namespace {

// One screen mode of the suite. The mask holds the colour bits a pixel of that mode can keep, so
// the same 4-bit colour is expected differently per mode: 0x0A stays 0x0A under 0x0F, becomes 2
// under 0x03 and 0 under 0x01.
struct Family {
  const char* name;
  pc::Adapter adapter;
  std::uint8_t mode;
  std::uint8_t valueMask;
};

constexpr Family kFamilies[] = {
    {"Vga12h", pc::Adapter::Vga, 0x12, 0x0F}, {"Vga0Dh", pc::Adapter::Vga, 0x0D, 0x0F},
    {"Ega10h", pc::Adapter::Ega, 0x10, 0x0F}, {"Ega0Eh", pc::Adapter::Ega, 0x0E, 0x0F},
    {"Cga4", pc::Adapter::Cga, 0x04, 0x03},   {"Cga6", pc::Adapter::Cga, 0x06, 0x01},
    {"Vga4", pc::Adapter::Vga, 0x04, 0x03},   {"Hercules0Bh", pc::Adapter::Hercules, 0x0B, 0x01},
};

// One operation drawn by the kernel and by the oracle.
struct Operation {
  const char* name;
  // Runs on the state Prepare leaves. Whatever else it changes, such as line pattern, clipping or
  // pen, it must put back itself, because Prepare sets only the video mode, write mode and colours
  // for the next operation.
  std::function<void()> kernel;
  // Must draw the same shape through the canvas, which carries the write mode and mask set by
  // Prepare.
  std::function<void(oracle::Canvas&)> reference;
};

// The stripe is there to tell the write modes apart. Over the background 0x05, both OR and XOR
// with 0x0A give 0x0F; over the stripe 0x0C, OR gives 0x0E and XOR gives 0x06.
constexpr std::uint8_t kBackground = 0x05, kStripe = 0x0C, kColour = 0x0A;

std::vector<Operation> Operations() {
  using oracle::Canvas;
  // The end points are captured by value because the returned functions run long after this
  // lambda's arguments are gone. The inner lambda can hold the canvas by reference, as it is used
  // only during the oracle's call.
  auto line = [](int x0, int y0, int x1, int y1) {
    return Operation{
        "line", [=] { DrawLine(x0, y0, x1, y1); },
        [=](Canvas& c) { oracle::Line(x0, y0, x1, y1, [&](int x, int y) { c.Put(x, y, kColour); }); }};
  };
  return {
      {"point", [] { DrawPoint(17, 9); }, [](Canvas& c) { c.Put(17, 9, kColour); }},
      {"one-point line", [] { DrawLine(10, 10, 10, 10); }, [](Canvas& c) { c.Put(10, 10, kColour); }},
      line(3, 5, 150, 40),
      line(150, 40, 3, 5),
      line(20, 7, 31, 190),
      line(300, 190, 1, 2),
      {"horizontal run", [] { DrawHLine(5, 30, 61); }, [](Canvas& c) { c.Rect(5, 30, 61, 1, kColour); }},
      {"vertical run", [] { DrawVLine(13, 2, 77); }, [](Canvas& c) { c.Rect(13, 2, 1, 77, kColour); }},
      {"zero-length runs", [] { DrawHLine(5, 30, 0), DrawVLine(5, 30, 0); }, [](Canvas&) {}},
      {"rectangle", [] { DrawRectangle(9, 11, 43, 29); },
       [](Canvas& c) {
         // The last row is 11 + 29 - 1 = 39 and the last column 9 + 43 - 1 = 51. Each corner
         // belongs to two runs and is therefore written twice, which shows under XOR; a reference
         // that drew the corners once would describe another result.
         c.Rect(9, 11, 43, 1, kColour), c.Rect(9, 39, 43, 1, kColour);
         c.Rect(9, 11, 1, 29, kColour), c.Rect(51, 11, 1, 29, kColour);
       }},
      {"filled rectangle", [] { FillRectangle(7, 3, 70, 20); },
       [](Canvas& c) { c.Rect(7, 3, 70, 20, kColour); }},
      {"ellipse", [] { DrawEllipse(20, 30, 101, 61); },
       [](Canvas& c) {
         // The kernel takes a corner and a size, the oracle a centre and semi-axes: 101 / 2 = 50
         // and 61 / 2 = 30, so the centre is (20 + 50, 30 + 30).
         oracle::EllipseOutline(70, 60, 50, 30, [&](int x, int y) { c.Put(x, y, kColour); });
       }},
      {"tall ellipse", [] { DrawEllipse(40, 10, 20, 150); },
       [](Canvas& c) {
         // Even sizes are halved in the same way: 20 / 2 = 10 and 150 / 2 = 75 put the centre at
         // (50, 85).
         oracle::EllipseOutline(50, 85, 10, 75, [&](int x, int y) { c.Put(x, y, kColour); });
       }},
      {"filled ellipse", [] { FillEllipse(60, 20, 90, 44); },
       [](Canvas& c) {
         // The fill arrives as horizontal runs of n pixels. Drawing each as a one-row rectangle
         // keeps the write mode in play; a row delivered twice would cancel itself under XOR.
         oracle::EllipseFill(105, 42, 45, 22, [&](int x, int y, int n) { c.Rect(x, y, n, 1, kColour); });
       }},
      {"ellipse with a zero semi-axis", [] { DrawEllipse(30, 30, 1, 10), FillEllipse(30, 30, 40, 1); },
       [](Canvas&) {}},
      {"line pattern AAAAh",
       [] {
         // Alternate bits are set, beginning with the top one. The reference expects the first
         // point of the line to be drawn, then every second: x = 2, 4, 6 and so on.
         SetLinePattern(0xAAAA);
         DrawLine(2, 50, 90, 50);
         // Back to a solid line, since Prepare does not touch the pattern and the following
         // operations would be drawn dotted.
         SetLinePattern(0xFFFF);
       },
       [](Canvas& c) {
         // Counts the steps along the line, not the x coordinate, so the pattern is tied to the
         // starting point.
         int i = 0;
         oracle::Line(2, 50, 90, 50, [&](int x, int y) {
           if (i++ % 2 == 0) c.Put(x, y, kColour);
         });
       }},
      {"line pattern 0",
       [] {
         // With no bit set every point is skipped, so the expected screen is the prepared one.
         SetLinePattern(0);
         DrawLine(2, 50, 90, 80);
         SetLinePattern(0xFFFF);
       },
       [](Canvas&) {}},
      {"clipped line",
       [] {
         // Left, top, right and bottom, with the last two exclusive, as the full-screen clip ends
         // at the width and height themselves. The rectangle from (90, 50) of 30 x 30 thus keeps
         // only columns 90 to 99 and rows 50 to 59.
         std::uint16_t window[4] = {20, 15, 100, 60};
         SetClipWindow(window);
         // Setting the window only stores it; this call is what makes drawing obey it.
         ClipToWindow();
         DrawLine(0, 0, 150, 90);
         FillRectangle(90, 50, 30, 30);
         // Clipping must go back to the whole screen before the operation ends, or later shapes
         // would be cut at this window.
         ClipToScreen();
         window[0] = window[1] = 0;
         SetClipWindow(window);
       },
       [](Canvas& c) {
         // The canvas takes the same four bounds and is thrown away after the comparison, so
         // nothing needs restoring on this side.
         c.clipLeft = 20, c.clipTop = 15, c.clipRight = 100, c.clipBottom = 60;
         oracle::Line(0, 0, 150, 90, [&](int x, int y) { c.Put(x, y, kColour); });
         c.Rect(90, 50, 30, 30, kColour);
       }},
      {"patterns and tile",
       [] {
         // Rows of 13 pixels take two bytes each, five rows in all; the low three bits of each
         // second byte lie outside the pattern.
         static const std::uint8_t pattern[] = {0xF0, 0x3C, 0x81, 0x7E, 0x55, 0xAA, 0x01, 0x80, 0xFF, 0x00};
         DrawPatternTransparent(11, 100, 13, 5, pattern);
         DrawPatternOpaque(43, 100, 13, 5, pattern);
         // The area is deliberately no multiple of the tile: 37 = 2 * 13 + 11 and 23 = 4 * 5 + 3,
         // so partial tiles at the right and bottom edges are covered too.
         FillWithTile(70, 100, 37, 23, 13, 5, pattern);
       },
       [](Canvas& c) {
         static const std::uint8_t pattern[] = {0xF0, 0x3C, 0x81, 0x7E, 0x55, 0xAA, 0x01, 0x80, 0xFF, 0x00};
         // The leftmost pixel is the top bit. For (10, 0) the byte is pattern[1] = 0x3C, shifted
         // right by 7 - 2 = 5, which gives 1; for (9, 0) the shift is 6 and the result 0.
         auto bit = [](int dx, int dy) { return (pattern[dy * 2 + dx / 8] >> (7 - dx % 8)) & 1; };
         for (int dy = 0; dy < 5; ++dy)
           for (int dx = 0; dx < 13; ++dx) {
             // A clear bit leaves the screen as it was in the transparent form.
             if (bit(dx, dy)) c.Put(11 + dx, 100 + dy, kColour);
             // In the opaque form a clear bit is written too, with the background 0 chosen in
             // Prepare, and it passes through the write mode like any other pixel.
             c.Put(43 + dx, 100 + dy, bit(dx, dy) ? kColour : 0);
           }
         // Tiling starts at the corner of the filled area, not at the screen origin, hence the
         // remainders of dx and dy rather than of screen coordinates. Clear bits are left alone,
         // as in the transparent pattern.
         for (int dy = 0; dy < 23; ++dy)
           for (int dx = 0; dx < 37; ++dx)
             if (bit(dx % 13, dy % 5)) c.Put(70 + dx, 100 + dy, kColour);
       }},
  };
}

// Runs each test once per entry of kFamilies. Prepare brings the machine and a canvas to the same
// picture, the test draws on both, and ExpectSame compares what the display would show with the
// canvas.
class Drawing : public MachineTest, public ::testing::WithParamInterface<Family> {
 protected:
  // Replaces the base SetUp without calling it, since the adapter has to come from the parameter.
  void SetUp() override { PowerOn(GetParam().adapter); }

  // The screen prepared the same way on both sides: the background colour,
  // a stripe across, then the write mode and the drawing colour.
  oracle::Canvas Prepare(int writeMode) {
    const Family& f = GetParam();
    // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
    // form.
    EXPECT_EQ(SetVideoMode(f.mode), 0);
    const KernelState& k = Kernel();
    oracle::Canvas c(k.width, k.height, f.valueMask);
    // The write mode of the previous round may still be in force. Clearing and the stripe need
    // plain writes, otherwise they would combine with what is on the screen.
    SetWriteMode(0);
    SetBackground(0);
    ClearScreen(kBackground);
    c.Fill(kBackground);
    SetForeground(kStripe);
    // Covers rows 40 to 119, so shapes that cross row 40 or 120 meet two different old values
    // within one operation.
    FillRectangle(0, 40, k.width, 80);
    c.Rect(0, 40, k.width, 80, kStripe);
    SetForeground(kColour);
    // Set last on both sides, so that it governs the operation under test but not the preparation.
    SetWriteMode(std::uint16_t(writeMode));
    c.writeMode = writeMode;
    return c;
  }

  // A fatal check here leaves only this function; the caller's loop still goes on to its next
  // operation. The size is checked first so that the pixel loop stays inside both pictures.
  static void ExpectSame(const oracle::Canvas& c, const std::string& what) {
    pc::Picture p = pc::RenderScreen(M());
    ASSERT_TRUE(p.graphics) << what;
    ASSERT_EQ(p.width, c.width) << what;
    ASSERT_EQ(p.height, c.height) << what;
    // Counts every differing pixel, but only the first five are printed, because the increment
    // sits in the condition. The final check then reports the full number.
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (p.Value(x, y) != c.At(x, y) && wrong++ < 5)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << int(p.Value(x, y)) << ", not "
                        << int(c.At(x, y));
    EXPECT_EQ(wrong, 0) << what;
  }
};

TEST_P(Drawing, EveryOperationInEveryWriteModeMatchesTheReference) {
  for (int writeMode = 0; writeMode < 4; ++writeMode)
    for (const Operation& op : Operations()) {
      std::string what = std::string(op.name) + " in write mode " + std::to_string(writeMode);
      // A fresh screen for each operation, so a wrong pixel cannot carry over into the next
      // comparison.
      oracle::Canvas c = Prepare(writeMode);
      op.kernel();
      op.reference(c);
      ExpectSame(c, what);
    }
}

TEST_P(Drawing, GetPointReadsWhatWasDrawn) {
  Prepare(0);
  const std::uint8_t mask = GetParam().valueMask;
  // Colours above the mode's range are included on purpose: 9 reads back as 9, 1 or 1 under the
  // masks 0x0F, 0x03 and 0x01.
  for (int colour : {0, 1, 2, 3, 9, 15}) {
    SetForeground(std::uint16_t(colour));
    // The colour shifts the x, so no point overwrites another and several bit positions within a
    // byte are tried: 33, 34, 35, 36, 42 and 48.
    DrawPoint(33 + colour, 21);
    EXPECT_EQ(GetPoint(33 + colour, 21), colour & mask) << colour;
  }
  // A pixel nobody drew on, above the stripe, so that reading the background is checked as well:
  // 5, or 1 under the two narrower masks.
  EXPECT_EQ(GetPoint(5, 5), kBackground & mask);
}

// Image rows taken at one x and put back at another, odd, x: the same pixels.
TEST_P(Drawing, ImagesRoundTripAtOddPositions) {
  // The canvas stays at the prepared picture: the lines below are not copied to it. It can still
  // serve as the old content at x = 201, because neither they nor the first PutImage reach that
  // area.
  oracle::Canvas c = Prepare(0);
  for (int i = 0; i < 16; ++i) {
    SetForeground(std::uint16_t(i));
    // The lines cross inside the block, which fills it with many colour changes.
    DrawLine(3 + i, 41, 60 - i, 60 + i);
  }
  std::vector<std::uint8_t> image(ImageSize(45, 23));
  // The three x positions 3, 101 and 201 have the remainders 3, 5 and 1 by 8, so the rows must be
  // shifted on the way in and out. A width of 45 also leaves the last byte partly used.
  GetImage(3, 40, 45, 23, image.data());
  // The image begins with its width and height as two low-byte-first words; the pixel data follow.
  EXPECT_EQ(image[0] | image[1] << 8, 45);
  EXPECT_EQ(image[2] | image[3] << 8, 23);
  PutImage(101, 131, image.data());
  pc::Picture p = pc::RenderScreen(M());
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 45; ++x)
      ASSERT_EQ(p.Value(101 + x, 131 + y), p.Value(3 + x, 40 + y)) << x << "," << y;
  // Put twice with XOR at another odd x: the background comes back.
  SetWriteMode(3);
  PutImage(201, 130, image.data());
  p = pc::RenderScreen(M());
  // The source block is untouched by both puts, so it can be read from the same picture as the
  // operand of the XOR.
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 45; ++x)
      ASSERT_EQ(p.Value(201 + x, 130 + y), c.At(201 + x, 130 + y) ^ p.Value(3 + x, 40 + y)) << x << "," << y;
  PutImage(201, 130, image.data());
  p = pc::RenderScreen(M());
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 45; ++x)
      ASSERT_EQ(p.Value(201 + x, 130 + y), c.At(201 + x, 130 + y)) << x << "," << y;
}

TEST_P(Drawing, PenKindsAtEachPointOfALine) {
  oracle::Canvas c = Prepare(0);
  Pen pen;
  // Width and height are full sizes here, and each point of the line is the top left corner of its
  // rectangle.
  pen.kind = 2;  // filled 3 x 2 rectangles
  pen.width = 3;
  pen.height = 2;
  SetPen(pen);
  DrawLine(10, 150, 40, 160);
  oracle::Line(10, 150, 40, 160, [&](int x, int y) { c.Rect(x, y, 3, 2, kColour); });
  // The width gives the length of the horizontal and the vertical run alike; the height still
  // holds 2 from the previous pen and plays no part.
  pen.kind = 8;  // both runs of the pen width
  pen.width = 4;
  SetPen(pen);
  DrawPenPoint(100, 150);
  c.Rect(100, 150, 4, 1, kColour), c.Rect(100, 150, 1, 4, kColour);
  // Here width and height are semi-axes. The centre is at 150 + 6 = 156 in the row of the point,
  // so the leftmost pixel falls on the point itself.
  pen.kind = 9;  // an ellipse outline whose horizontal axis starts at the point
  pen.width = 6;
  pen.height = 4;
  SetPen(pen);
  DrawPenPoint(150, 160);
  oracle::EllipseOutline(156, 160, 6, 4, [&](int x, int y) { c.Put(x, y, kColour); });
  // The default pen goes back before the comparison. The three drawings do not overlap, so one
  // comparison covers them all.
  SetPen(Pen{});
  ExpectSame(c, "pens");
}

INSTANTIATE_TEST_SUITE_P(Families, Drawing, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) {
                           return std::string(info.param.name);
                         });

using KernelDrawing = MachineTest;

// The glyph of a character as the ROM font has it, drawn opaque at a cell.
void ExpectGlyph(const pc::Picture& p, int row, int column, int cellHeight, pc::FarPtr font,
                 std::uint8_t code, std::uint8_t fg, std::uint8_t bg) {
  // Each glyph is cellHeight bytes, one per row with the leftmost pixel in the top bit. For 'A'
  // (0x41) in the 16-row font at offset 0x1800 the first byte is at 0x1800 + 0x410 = 0x1C10. The
  // sum is cut to 16 bits, so an offset that was reduced below zero comes out right again.
  for (int line = 0; line < cellHeight; ++line) {
    std::uint8_t bits =
        pc::TheMachine().ReadByte(font.seg, std::uint16_t(font.off + code * cellHeight + line));
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(p.Value(column * 8 + x, row * cellHeight + line), (bits >> (7 - x)) & 1 ? fg : bg)
          << "code " << int(code) << " line " << line << " x " << x;
  }
}

TEST_F(KernelDrawing, GlyphsFromEachAdaptersFont) {
  struct Case {
    pc::Adapter adapter;
    std::uint8_t mode;
    int cellHeight;
    // Where the font matching this cell height lies in the ROM; the glyph written by the kernel is
    // compared with these bytes.
    pc::FarPtr font;
    std::uint8_t fg, bg;
  };
  const Case cases[] = {
      {pc::Adapter::Vga, 0x12, 16, {0xC000, 0x1800}, 14, 1},
      {pc::Adapter::Ega, 0x10, 14, {0xC000, 0x0900}, 11, 4},
      {pc::Adapter::Vga, 0x0D, 8, {0xC000, 0x0100}, 2, 0},
      {pc::Adapter::Cga, 0x04, 8, {0xF000, 0xFA6E}, 3, 1},
  };
  // Powering on again gives each case a machine with its own adapter and ROM, so colours and
  // position have to be set anew.
  for (const Case& c : cases) {
    PowerOn(c.adapter);
    ASSERT_EQ(SetVideoMode(c.mode), 0);
    SetForeground(c.fg);
    SetBackground(c.bg);
    SetTextPosition(2, 5);
    const std::uint8_t text[] = {'A', 'g', '$', 0};
    // The result counts the characters written, without the closing zero.
    EXPECT_EQ(WriteString(text), 3);
    pc::Picture p = pc::RenderScreen(M());
    for (int i = 0; i < 3; ++i) ExpectGlyph(p, 2, 5 + i, c.cellHeight, c.font, text[i], c.fg, c.bg);
  }
}

TEST_F(KernelDrawing, CyrillicGlyphsOnTheCgaComeFromTheInterrupt1FhTable) {
  PowerOn(pc::Adapter::Cga);
  ASSERT_EQ(SetVideoMode(4), 0);
  SetForeground(3);
  SetTextPosition(0, 0);
  const std::uint8_t text[] = {0x80, 0xAF, 0};  // А, п
  EXPECT_EQ(WriteString(text), 2);
  pc::Picture p = pc::RenderScreen(M());
  // Vector 1Fh is at 0x1F * 4 = 0x7C, offset word first and segment second, while FarPtr takes the
  // segment first.
  pc::FarPtr upper{M().ReadWord(0, 0x7E), M().ReadWord(0, 0x7C)};
  // The table starts with the glyph of 80h, but ExpectGlyph adds code * 8 from code 0. Taking off
  // 0x80 * 8 makes up for it: code 0xAF then lands at 0x2F * 8 = 0x178 bytes into the table.
  ExpectGlyph(p, 0, 0, 8, {upper.seg, std::uint16_t(upper.off - 0x80 * 8)}, 0x80, 3, 0);
  ExpectGlyph(p, 0, 1, 8, {upper.seg, std::uint16_t(upper.off - 0x80 * 8)}, 0xAF, 3, 0);
}

TEST_F(KernelDrawing, ACodeWithoutAGlyphTakesNoCellAndTheLastColumnStops) {
  PowerOn(pc::Adapter::Cga);
  // The vector has to be emptied before the mode set, which is when the kernel picks up the upper
  // glyph table.
  M().WriteWord(0, 0x7C, 0);
  M().WriteWord(0, 0x7E, 0);
  ASSERT_EQ(SetVideoMode(4), 0);
  SetTextPosition(1, 0);
  const std::uint8_t text[] = {'A', 0x80, 'B', 0};
  // Only 'A' and 'B' count, and 'B' stands directly beside 'A'. The expected value 3 is the
  // default foreground 15 cut to the two bits of mode 4.
  EXPECT_EQ(WriteString(text), 2);
  pc::Picture p = pc::RenderScreen(M());
  ExpectGlyph(p, 1, 0, 8, {0xF000, 0xFA6E}, 'A', 3, 0);
  ExpectGlyph(p, 1, 1, 8, {0xF000, 0xFA6E}, 'B', 3, 0);
  int row, column;
  GetTextPosition(row, column);
  EXPECT_EQ(column, 2);

  // Column 39 is the last of 40. 'X' is written there, 'Y' is not, and the cursor stays instead of
  // moving past the edge.
  SetTextPosition(3, 39);
  const std::uint8_t two[] = {'X', 'Y', 0};
  EXPECT_EQ(WriteString(two), 1);
  GetTextPosition(row, column);
  EXPECT_EQ(column, 39);
  ExpectGlyph(pc::RenderScreen(M()), 3, 39, 8, {0xF000, 0xFA6E}, 'X', 3, 0);
}

TEST_F(KernelDrawing, TransparentGlyphsAndXorAtTheCursor) {
  ASSERT_EQ(SetVideoMode(0x12), 0);
  SetForeground(4);
  // Colours both text cells used below, each 8 x 16, so there is a known value under the
  // transparent and the XOR glyph.
  FillRectangle(0, 0, 16, 16);
  SetForeground(1);
  SetTextOptions(1);
  SetTextPosition(0, 0);
  WriteCharRepeat('I', 1);
  pc::Picture p = pc::RenderScreen(M());
  const pc::FarPtr font{0xC000, 0x1800};
  for (int line = 0; line < 16; ++line) {
    std::uint8_t bits = M().ReadByte(font.seg, std::uint16_t(font.off + 'I' * 16 + line));
    // Set bits take the foreground 1, clear bits keep the 4 of the rectangle.
    for (int x = 0; x < 8; ++x) ASSERT_EQ(p.Value(x, line), (bits >> (7 - x)) & 1 ? 1 : 4);
  }
  SetTextOptions(0);
  SetTextPosition(0, 1);
  XorCharAtCursor(0xDB);  // the full block: every pixel XOR 7
  p = pc::RenderScreen(M());
  for (int line = 0; line < 16; ++line)
    for (int x = 8; x < 16; ++x) ASSERT_EQ(p.Value(x, line), 4 ^ 7);
  int row, column;
  GetTextPosition(row, column);
  EXPECT_EQ(column, 1);
  // XorCharAtCursor has to leave the cursor, write mode and foreground as the caller had them,
  // although it draws with others.
  EXPECT_EQ(GetWriteMode(), 0);
  EXPECT_EQ(GetForeground(), 1);
}

TEST_F(KernelDrawing, WriteCellsTakesEachPairsColours) {
  ASSERT_EQ(SetVideoMode(0x10), 0);
  SetColors(0x1E);
  SetTextPosition(0, 0);
  // Each pair is a character and its attribute, background in the high half: 0x42 is foreground 2
  // on background 4. The list ends at a zero character.
  const std::uint8_t pairs[] = {'a', 0x42, 'b', 0x17, 0, 0};
  EXPECT_EQ(WriteCells(pairs), 2);
  pc::Picture p = pc::RenderScreen(M());
  ExpectGlyph(p, 0, 0, 14, {0xC000, 0x0900}, 'a', 2, 4);
  ExpectGlyph(p, 0, 1, 14, {0xC000, 0x0900}, 'b', 7, 1);
  // The colours of the pairs apply only during the call; the current pair set above is back
  // afterwards.
  EXPECT_EQ(GetColors(), 0x1E);
  // The character byte alone ends the list, even when the attribute beside it is not zero.
  const std::uint8_t none[] = {0, 0x42};
  EXPECT_EQ(WriteCells(none), 0);
}

// Clearing the whole visible 640 x 480 page, past the page size of 32 KB.
TEST_F(KernelDrawing, ClearScreenClearsTheWhole640By480Page) {
  for (std::uint8_t mode : {0x11, 0x12}) {
    ASSERT_EQ(SetVideoMode(mode), 0);
    ClearScreen(1);
    pc::Picture p = pc::RenderScreen(M());
    ASSERT_EQ(p.height, 480);
    EXPECT_EQ(p.Value(0, 0), 1);
    // At 80 bytes a row this pixel is in the byte 479 * 80 + 79 = 38399 of a plane, beyond the
    // 32768 that a clear limited to 32 KB would reach.
    EXPECT_EQ(p.Value(639, 479), 1) << "the last row is cleared too";
    EXPECT_EQ(M().video().graphics(pc::GraphicsController::kMode), 0x00) << "registers restored";
  }
}

TEST_F(KernelDrawing, CopyAndExchangePagesThroughTheLatches) {
  ASSERT_EQ(SetVideoMode(0x10), 0);
  SetForeground(9);
  FillRectangle(10, 10, 50, 20);
  // The first argument is the destination and the second the source, as the later copy from page 0
  // to page 1 shows. Copying a page to itself must change nothing.
  CopyPage(1, 1);
  CopyPage(2, 0);  // mode 10h has two pages: nothing happens
  // The renderer shows only the visible page, so page 1 is brought up in order to be examined.
  ASSERT_EQ(SetShownPage(1), 0);
  pc::Picture p = pc::RenderScreen(M());
  EXPECT_EQ(p.Value(20, 20), 0) << "page 1 untouched";
  CopyPage(1, 0);
  p = pc::RenderScreen(M());
  EXPECT_EQ(p.Value(20, 20), 9);
  EXPECT_EQ(p.Value(5, 5), 0);
  // XOR copy: page 1 XOR page 0 is empty.
  SetWriteMode(3);
  CopyPage(1, 0);
  // The exchange and the point below need plain writes again.
  SetWriteMode(0);
  p = pc::RenderScreen(M());
  EXPECT_EQ(p.Value(20, 20), 0);
  // Exchange: page 1 gets page 0's rectangle, page 0 the blank.
  SetDrawPage(1);
  SetForeground(3);
  // A mark that exists only on page 1. After the exchange it must turn up on page 0, which proves
  // that both directions were carried out.
  DrawPoint(1, 1);
  ExchangePages(0, 1);
  p = pc::RenderScreen(M());
  EXPECT_EQ(p.Value(20, 20), 9);
  EXPECT_EQ(p.Value(1, 1), 0);
  SetShownPage(0);
  p = pc::RenderScreen(M());
  EXPECT_EQ(p.Value(1, 1), 3);
  EXPECT_EQ(p.Value(20, 20), 0);
}

TEST_F(KernelDrawing, PagesAreTakenModuloEightAndCheckedAgainstTheMode) {
  ASSERT_EQ(SetVideoMode(0x10), 0);
  // 9 modulo 8 is page 1, which mode 10h has. Page 2 below is beyond its two pages and gives 1.
  EXPECT_EQ(SetDrawPage(9), 0);
  std::uint16_t read, draw, shown;
  GetPages(read, draw, shown);
  EXPECT_EQ(draw, 1);
  // Page 1 begins 0x8000 bytes after A000:0000, and 0x8000 / 16 = 0x800 paragraphs.
  EXPECT_EQ(Kernel().drawSegment, 0xA800);
  EXPECT_EQ(M().ReadWord(0x40, 0x4E), 0x8000);
  EXPECT_EQ(SetDrawPage(2), 1);
  EXPECT_EQ(SetAllPages(1), 0);
  EXPECT_EQ(M().video().startAddress(), 0x8000);
  ASSERT_EQ(SetVideoMode(3), 0);
  EXPECT_EQ(SetReadPage(1), 1) << "no read page in a text mode";
  EXPECT_EQ(SetShownPage(2), 0);
  // In text the start address counts characters of two bytes: page 2 is 2 * 0x1000 bytes in, that
  // is 0x1000 characters.
  EXPECT_EQ(M().video().startAddress(), 0x1000);
}

// Each adapter sets the modes it has and refuses the others, with the
// kernel's mode byte 0 afterwards.
TEST_F(KernelDrawing, ModesTheAdapterLacksAreRefused) {
  struct Case {
    pc::Adapter adapter;
    std::vector<std::uint8_t> shown, refused;
  };
  const Case cases[] = {
      {pc::Adapter::Vga,
       {0x04, 0x05, 0x06, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12},
       {0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x13}},
      {pc::Adapter::Ega, {0x04, 0x06, 0x0D, 0x0E, 0x0F, 0x10}, {0x09, 0x0B, 0x11, 0x12}},
      {pc::Adapter::Cga, {0x04, 0x05, 0x06}, {0x09, 0x0A, 0x0B, 0x0D, 0x10}},
      {pc::Adapter::Hercules, {0x0B, 0x04}, {0x09, 0x0D, 0x10, 0x12}},
  };
  for (const Case& c : cases) {
    PowerOn(c.adapter);
    for (std::uint8_t mode : c.shown) {
      EXPECT_EQ(SetVideoMode(mode), 0) << int(c.adapter) << " mode " << int(mode);
      EXPECT_TRUE(M().video().ShowsGraphics()) << int(c.adapter) << " mode " << int(mode);
    }
    for (std::uint8_t mode : c.refused) {
      // AdoptVideoMode, which does not switch the display, must refuse the same modes as the real
      // mode set.
      EXPECT_EQ(SetVideoMode(mode), -1) << int(c.adapter) << " mode " << int(mode);
      EXPECT_EQ(Kernel().mode, 0);
      EXPECT_EQ(AdoptVideoMode(mode), -1) << int(c.adapter) << " mode " << int(mode);
    }
  }
}

// The PCjr/Tandy family's routines do nothing: drawing in it leaves memory alone.
TEST_F(KernelDrawing, ThePcjrFamilyDrawsNothing) {
  ASSERT_EQ(SetVideoMode(0x12), 0);
  pc::Picture before = pc::RenderScreen(M());
  // Family and routine table are replaced by hand after the mode set, which would otherwise fill
  // in its own.
  Kernel().family = kFamilyPcjr;
  Kernel().routines = &NoRoutines();
  DrawLine(0, 0, 100, 100);
  FillRectangle(0, 0, 50, 50);
  FillEllipse(0, 0, 40, 40);
  SetTextPosition(0, 0);
  WriteCharRepeat('A', 3);
  // Compares every pixel, so even a single stray write on the shown page would fail.
  EXPECT_EQ(pc::RenderScreen(M()).values, before.values);
}

TEST_F(KernelDrawing, ExtractBitsAndBitReversal) {
  // A 1-bit bitmap of rows of 3 bytes at 5000:0000.
  const std::uint8_t bitmap[] = {0x12, 0x34, 0x56, 0xFF, 0x0F, 0xF0};
  for (int i = 0; i < 6; ++i) M().WriteByte(0x5000, std::uint16_t(i), bitmap[i]);
  std::uint8_t out[4] = {};
  // Takes 12 bits from x = 4 in two rows of 3 bytes. Row 0 is 12 34 56, whose digits from the
  // second on are 2, 3, 4: out gets 0x23, 0x40. Row 1, FF 0F F0, gives 0xF0, 0xF0. Each output row
  // starts on a new byte and is filled up with zero bits.
  ExtractBits(4, 0, 12, 2, 3, out, {0x5000, 0});
  EXPECT_EQ(out[0], 0x23);
  EXPECT_EQ(out[1], 0x40);
  EXPECT_EQ(out[2], 0xF0);
  EXPECT_EQ(out[3], 0xF0);
  EXPECT_EQ(ReverseByteBits(0x01), 0x80);
  EXPECT_EQ(ReverseWordBits(0x0001), 0x8000);
  // 0001 0010 0011 0100 read backwards is 0010 1100 0100 1000.
  EXPECT_EQ(ReverseWordBits(0x1234), 0x2C48);
}

}  // namespace

namespace {

// The switch from a text frame to a picture: the planes are drawn on while
// the text is still shown, then the BIOS mode set with bit 7 keeps them.
TEST_F(KernelDrawing, APictureDrawnBehindTheTextScreenIsShownByTheModeSet) {
  ASSERT_EQ(SetVideoMode(3), 0);
  SetCell(0, 0, 'T', 0x07);
  EnableVideoPlanes();
  // Gives the kernel the tables of mode 10h so that its drawing works, while the BIOS and the
  // display stay in text.
  ASSERT_EQ(AdoptVideoMode(0x10), 0);
  EXPECT_FALSE(M().video().ShowsGraphics()) << "the text is still shown";
  BlankScreen();
  ClearScreen(0);
  SetForeground(12);
  FillRectangle(100, 100, 40, 30);
  // Text addressing returns once the drawing is done and before the BIOS sets the mode.
  RestoreTextAddressing();
  WaitRetrace();
  // 0x90 is mode 10h with bit 7 set; without that bit the mode set would clear the picture just
  // drawn.
  ASSERT_EQ(SetVideoMode(0x90), 0);
  ShowScreen();
  pc::Picture p = pc::RenderScreen(M());
  ASSERT_TRUE(p.graphics);
  ASSERT_EQ(p.height, 350);
  EXPECT_EQ(p.Value(110, 110), 12);
  // The column just left of the rectangle, so its edge is checked as well as its inside.
  EXPECT_EQ(p.Value(99, 110), 0);
  EXPECT_EQ(p.Value(0, 0), 0);
}

}  // namespace
