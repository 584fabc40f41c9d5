// Adapter detection, text-mode set-up, colours, text position, code-page
// conversion and text output of the kernel.
#include <gtest/gtest.h>

#include "machine_fixture.h"
#include "pc/text_screen.h"
#include "toolkit/draw_text.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/mouse.h"
#include "toolkit/window_style.h"

using namespace toolkit;

namespace {

class Kernel_ : public MachineTest {};

struct DetectionCase {
  const char* name;
  pc::Adapter adapter;
  std::uint16_t flags;
  std::uint16_t adapterClass;
  std::uint16_t highestMode;
};

class Detection : public MachineTest, public ::testing::WithParamInterface<DetectionCase> {};

// Detection runs again after the chosen adapter is powered on, so the result cannot stem from the
// fixture's first start.
TEST_P(Detection, FlagsClassAndHighestMode) {
  const DetectionCase& c = GetParam();
  PowerOn(c.adapter);
  DetectAdapter();
  EXPECT_EQ(Kernel().adapterFlags, c.flags);
  EXPECT_EQ(Kernel().adapterClass, c.adapterClass);
  EXPECT_EQ(Kernel().highestMode, c.highestMode);
}

// VGA and EGA share class and highest mode and differ only in flag 0x10. Hercules and the plain
// monochrome adapter give the same three values, so these fields cannot tell them apart.
INSTANTIATE_TEST_SUITE_P(Adapters, Detection,
                         ::testing::Values(DetectionCase{"Vga", pc::Adapter::Vga, 0x16, 3, 0x12},
                                           DetectionCase{"Ega", pc::Adapter::Ega, 0x06, 3, 0x12},
                                           DetectionCase{"Cga", pc::Adapter::Cga, 0x02, 2, 0x0B},
                                           DetectionCase{"Hercules", pc::Adapter::Hercules, 0x21, 1, 0x0B},
                                           DetectionCase{"Mono", pc::Adapter::Mono, 0x21, 1, 0x0B}),
                         [](const ::testing::TestParamInfo<DetectionCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Kernel_, ModeAboveTheTablesFails) {
  ASSERT_EQ(SetVideoMode(3), 0);
  EXPECT_EQ(SetVideoMode(0x13), -1);
  // A refused mode leaves the mode byte at 0, so code that reads it must not take the surviving
  // geometry for a valid mode.
  EXPECT_EQ(Kernel().mode, 0);
  EXPECT_EQ(Kernel().textColumns, 80);  // the previous tables stay
}

struct TextModeCase {
  std::uint8_t mode;
  pc::Adapter adapter;
  std::uint16_t columns;
  std::uint16_t bytesPerLine;
  std::uint8_t pages;
  std::uint16_t segment;
};

std::string AdapterName(pc::Adapter adapter) {
  switch (adapter) {
    case pc::Adapter::Vga:
      return "Vga";
    case pc::Adapter::Ega:
      return "Ega";
    case pc::Adapter::Cga:
      return "Cga";
    case pc::Adapter::Hercules:
      return "Hercules";
    case pc::Adapter::Mono:
      return "Mono";
  }
  // Reached only by a value outside the enumeration; the test name still needs some text.
  return "Adapter";
}

class TextSetUp : public MachineTest, public ::testing::WithParamInterface<TextModeCase> {};

TEST_P(TextSetUp, Geometry) {
  const TextModeCase& c = GetParam();
  PowerOn(c.adapter);
  ASSERT_EQ(SetVideoMode(c.mode), 0);
  const KernelState& k = Kernel();
  // 0xFF in the table index and in the family marks a text mode; graphics modes have real numbers
  // there, such as index 6 for mode 10h.
  EXPECT_EQ(k.tableIndex, 0xFF);
  EXPECT_EQ(k.textColumns, c.columns);
  EXPECT_EQ(k.textRows, 25);
  // Two bytes a cell, character and attribute: 80 columns make 160.
  EXPECT_EQ(k.bytesPerLine, c.bytesPerLine);
  EXPECT_EQ(k.pages, c.pages);
  EXPECT_EQ(k.segment0, c.segment);
  EXPECT_EQ(k.pageSize, 0x1000);
  EXPECT_EQ(k.family, 0xFF);
  // The port must agree with the word the BIOS keeps at 40:63, since it differs between colour and
  // monochrome adapters.
  EXPECT_EQ(k.crtcPort, M().ReadWord(0x40, 0x63));
}

INSTANTIATE_TEST_SUITE_P(Modes, TextSetUp,
                         ::testing::Values(TextModeCase{3, pc::Adapter::Vga, 80, 160, 8, 0xB800},
                                           TextModeCase{1, pc::Adapter::Vga, 40, 80, 8, 0xB800},
                                           TextModeCase{0, pc::Adapter::Cga, 40, 80, 8, 0xB800},
                                           TextModeCase{3, pc::Adapter::Cga, 80, 160, 4, 0xB800},
                                           TextModeCase{3, pc::Adapter::Hercules, 80, 160, 1, 0xB000}),
                         [](const ::testing::TestParamInfo<TextModeCase>& info) {
                           return AdapterName(info.param.adapter) + "Mode" + std::to_string(info.param.mode);
                         });

TEST_F(Kernel_, HerculesTextModeRunsAsMode7AndReportsThree) {
  PowerOn(pc::Adapter::Hercules);
  ASSERT_EQ(SetVideoMode(3), 0);
  // The BIOS byte holds the monochrome mode 7 while the kernel goes on reporting the 3 that was
  // asked for. The cells are therefore read from segment B000.
  EXPECT_EQ(M().ReadByte(0x40, 0x49), 7);
  EXPECT_EQ(GetVideoMode(), 3);
  SetTextPosition(0, 0);
  WriteCharRepeat('H', 2);
  EXPECT_EQ(CellChar(0, 0, 0xB000), 'H');
  EXPECT_EQ(CellChar(0, 1, 0xB000), 'H');
}

TEST_F(Kernel_, KeepMemoryBitAndModeReport) {
  ASSERT_EQ(SetVideoMode(3), 0);
  SetCell(0, 0, 'K', 0x07);
  // Bit 7 asks for the screen memory to be kept. It is not part of the mode number, so neither the
  // kernel's report nor the BIOS byte may show it.
  ASSERT_EQ(SetVideoMode(0x83), 0);
  EXPECT_EQ(CellChar(0, 0), 'K');
  EXPECT_EQ(GetVideoMode(), 3);
  EXPECT_EQ(M().ReadByte(0x40, 0x49) & 0x80, 0);
}

TEST_F(Kernel_, VideoInfoInTextMode) {
  ASSERT_EQ(SetVideoMode(3), 0);
  VideoInfo info{};
  GetVideoInfo(info);
  EXPECT_EQ(info.textColumns, 80);
  EXPECT_EQ(info.textRows, 25);
  EXPECT_EQ(info.colours, 16);
  EXPECT_EQ(info.pages, 8);
  EXPECT_EQ(info.biosMode, 3);
  EXPECT_EQ(info.adapterFlags, 0x16);
  EXPECT_EQ(info.adapterClass, 3);
  EXPECT_EQ(info.driverFamily, 255);
  EXPECT_EQ(info.textModeFlag, 255);
  // Only a lower bound is checked for the memory size.
  EXPECT_GE(info.memoryKb, 64);
}

TEST_F(Kernel_, ColoursSettersReturnOldAndMapThroughPalette) {
  // 0x1C modulo 16 is 12. The setter returns the value before it, here the default 15.
  EXPECT_EQ(SetForeground(0x1C), 15);  // taken modulo 16
  EXPECT_EQ(GetForeground(), 12);
  EXPECT_EQ(SetBackground(3), 0);
  // The background is the high half: 3 * 16 + 12 = 0x3C.
  EXPECT_EQ(GetColors(), 0x3C);
  EXPECT_EQ(SetColors(0x71), 0x3C);
  EXPECT_EQ(GetForeground(), 1);
  EXPECT_EQ(GetBackground(), 7);

  // Sixteen foreground entries followed by sixteen background entries, each colour mapped to
  // itself at the start.
  std::uint8_t maps[32];
  GetPalette(maps);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(maps[i], i);
  maps[1] = 4;       // foreground 1 shows as red
  maps[16 + 7] = 2;  // background 7 shows as green
  SetPalette(maps);
  ASSERT_EQ(SetVideoMode(3), 0);  // colours and maps survive a mode set
  SetTextPosition(1, 1);
  WriteCharRepeat('m', 1);
  // Foreground 1 becomes 4 and background 7 becomes 2, so the cell holds 2 * 16 + 4 = 0x24. The
  // colours reported below stay the unmapped 0x71.
  EXPECT_EQ(CellAttr(1, 1), 0x24);
  EXPECT_EQ(GetColors(), 0x71);
}

TEST_F(Kernel_, WriteModeAndTextOptionsReturnOld) {
  // Modes are taken modulo 4, so 7 becomes 3.
  EXPECT_EQ(SetWriteMode(7), 0);
  EXPECT_EQ(GetWriteMode(), 3);
  // Bits 3 and 4 of the function select value carry the write mode: 3 << 3 = 0x18.
  EXPECT_EQ(Kernel().egaRegisters.functionSelect & 0x18, 0x18);
  EXPECT_EQ(SetWriteMode(1), 3);
  EXPECT_EQ(SetTextOptions(1), 0);
  EXPECT_EQ(SetTextOptions(0), 1);
}

TEST_F(Kernel_, TextPositionIsCheckedAndReachesBiosAndCrtc) {
  ASSERT_EQ(SetVideoMode(3), 0);
  EXPECT_EQ(SetTextPosition(24, 79), 0);
  EXPECT_EQ(BiosCursor(), std::make_pair(24, 79));
  // One past the last row or column gives 1 and leaves the earlier position standing, which the
  // checks below rely on.
  EXPECT_EQ(SetTextPosition(25, 0), 1);
  EXPECT_EQ(SetTextPosition(0, 80), 1);
  int row, column;
  GetTextPosition(row, column);
  EXPECT_EQ(row, 24);
  EXPECT_EQ(column, 79);
  EXPECT_EQ(Kernel().cursorTextOffset, (24 * 80 + 79) * 2);
  // CRTC registers 0Eh and 0Fh hold the cursor address in characters, high byte first: 24 * 80 +
  // 79 = 1999, which is 7 * 256 + 207. The kernel's own offset above is in bytes and twice that.
  M().Out(0x3D4, 0x0E);
  int high = M().In(0x3D5);
  M().Out(0x3D4, 0x0F);
  int low = M().In(0x3D5);
  EXPECT_EQ(high * 256 + low, 24 * 80 + 79);
}

// What the display shows, as the stand-in's own scan-out reads it from video
// memory and the CRTC: the written character and the hardware cursor after it.
struct ShownTextCase {
  const char* name;
  pc::Adapter adapter;
  std::uint8_t mode;
};

class ShownText : public MachineTest, public ::testing::WithParamInterface<ShownTextCase> {};

TEST_P(ShownText, CharacterAndCursorAppearWhereWritten) {
  const ShownTextCase& c = GetParam();
  PowerOn(c.adapter);
  ASSERT_EQ(SetVideoMode(c.mode), 0);
  ASSERT_EQ(SetTextPosition(2, 5), 0);
  WriteCharRepeat('Q', 1);
  pc::TextScreen shown = pc::ReadShownScreen(M());
  // The rows of the captured screen are kColumns apart even in the 40-column modes of this suite,
  // so the index does not use the mode's own width.
  EXPECT_EQ(shown.chars[2 * pc::TextScreen::kColumns + 5], 'Q');
  EXPECT_EQ(shown.cursorRow, 2);
  // Writing one character moves the cursor from column 5 to 6.
  EXPECT_EQ(shown.cursorColumn, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ShownText,
    ::testing::Values(ShownTextCase{"Vga3", pc::Adapter::Vga, 3}, ShownTextCase{"Vga1", pc::Adapter::Vga, 1},
                      ShownTextCase{"Cga0", pc::Adapter::Cga, 0}, ShownTextCase{"Vga7", pc::Adapter::Vga, 7},
                      ShownTextCase{"Ega7", pc::Adapter::Ega, 7},
                      ShownTextCase{"Hercules3", pc::Adapter::Hercules, 3}),
    [](const ::testing::TestParamInfo<ShownTextCase>& info) { return std::string(info.param.name); });

TEST_F(Kernel_, WriteCharRepeatStopsAtTheLastColumn) {
  ASSERT_EQ(SetVideoMode(3), 0);
  // A mark in the next row, which would be overwritten if the run wrapped around.
  SetCell(4, 0, '#', 0x07);
  SetTextPosition(3, 77);
  // From column 77 only 77, 78 and 79 are left, so three of five are written. The cursor then
  // rests on column 79, not beyond it.
  EXPECT_EQ(WriteCharRepeat('z', 5), 3);
  EXPECT_EQ(CellChar(3, 77), 'z');
  EXPECT_EQ(CellChar(3, 79), 'z');
  EXPECT_EQ(CellChar(4, 0), '#');
  EXPECT_EQ(BiosCursor(), std::make_pair(3, 79));
  // A count of 0 writes nothing, not even at the cursor.
  EXPECT_EQ(WriteCharRepeat('y', 0), 0);
  EXPECT_EQ(CellChar(3, 79), 'z');
}

TEST_F(Kernel_, TransparentGlyphsKeepTheCellBackground) {
  ASSERT_EQ(SetVideoMode(3), 0);
  SetCell(2, 2, 'a', 0x5A);
  SetForeground(14);
  SetBackground(1);
  SetTextOptions(1);
  SetTextPosition(2, 2);
  WriteCharRepeat('b', 1);
  EXPECT_EQ(CellChar(2, 2), 'b');
  // Only the foreground half changes, to 14; the 5 in the high half comes from the old cell, not
  // from the background set above.
  EXPECT_EQ(CellAttr(2, 2), 0x5E);
  SetTextOptions(0);
  SetTextPosition(2, 2);
  WriteCharRepeat('c', 1);
  EXPECT_EQ(CellAttr(2, 2), 0x1E);
}

TEST_F(Kernel_, ClearScreenFillsTheWholePage) {
  ASSERT_EQ(SetVideoMode(3), 0);
  SetCell(24, 79, 'q', 0x4F);
  ClearScreen(2);
  EXPECT_EQ(CellChar(24, 79), ' ');
  // The argument 2 becomes the background half; the other half is 7, not the current foreground.
  EXPECT_EQ(CellAttr(24, 79), 0x27);
  EXPECT_EQ(CellAttr(0, 0), 0x27);
}

struct CodePageCase {
  std::uint8_t mode, in, out;
};

TEST_F(Kernel_, DisplayCodePageConversion) {
  // In mode 1, 80h to AFh move up by 30h, as 0xAF to 0xDF shows. In mode 2, 0xE5 moves down by 30h
  // to 0xB5, while 0xB5 itself turns into a blank and 0xB0 into 0xD0. Modes 0 and 3 leave the
  // tested codes alone.
  CodePageCase cases[] = {
      {0, 0x80, 0x80}, {0, 0xB0, 0xB0}, {1, 0x80, 0xB0}, {1, 0xAF, 0xDF}, {1, 0xB0, 0x9D},
      {1, 0xDF, 0xAF}, {1, 0xE0, 0xE0}, {1, 0x41, 0x41}, {2, 0xE5, 0xB5}, {2, 0xB5, 0x20},
      {2, 0xB0, 0xD0}, {2, 0xDF, 0xDF}, {2, 0x80, 0x80}, {2, 0xF0, 0xF0}, {3, 0x80, 0x80},
  };
  for (const CodePageCase& c : cases) {
    SetDisplayCodePage(c.mode);
    EXPECT_EQ(TranslateDisplayChar(c.in), c.out) << int(c.mode) << " " << std::hex << int(c.in);
  }
}

TEST_F(Kernel_, WrittenCharactersAreConverted) {
  ASSERT_EQ(SetVideoMode(3), 0);
  SetDisplayCodePage(1);
  SetTextPosition(0, 0);
  WriteCharRepeat(0x80, 1);
  EXPECT_EQ(CellChar(0, 0), 0xB0);
}

TEST_F(Kernel_, ModeOneTableIsAPermutationOfTheCyrillicBlock) {
  // Mode 1 moves 80h-AFh up by 30h and must bring B0h-DFh back into
  // 80h-AFh, each code once, so no character is lost on the screen.
  SetDisplayCodePage(1);
  // There are 48 input codes and 48 allowed results. If each result is in range and none repeats,
  // every one is used exactly once. The two range checks also keep the index inside the array.
  bool seen[48] = {};
  for (int code = 0xB0; code <= 0xDF; ++code) {
    std::uint8_t out = TranslateDisplayChar(std::uint8_t(code));
    ASSERT_GE(out, 0x80);
    ASSERT_LE(out, 0xAF);
    EXPECT_FALSE(seen[out - 0x80]) << std::hex << int(out);
    seen[out - 0x80] = true;
  }
}

TEST_F(Kernel_, MouseResetWithoutDriver) {
  pc::Settings settings;
  settings.strict = true;
  settings.mouse = false;
  M().PowerOn(settings);
  // An arbitrary value that must survive: without a driver the button count is not written.
  std::uint16_t buttons = 77;
  EXPECT_EQ(MouseReset(buttons), 0);
  EXPECT_EQ(buttons, 77);
  EXPECT_EQ(TheToolkit().mouse.present, 0);
}

TEST_F(Kernel_, InitScreenInfoFillsScreenFields) {
  ASSERT_EQ(SetVideoMode(1), 0);
  WindowStyle style = kShellDefaultStyle;
  // Cleared so that the 8 x 8 found below must have come from InitScreenInfo and not from the
  // default style.
  style.cellWidth = style.cellHeight = 0;
  InitScreenInfo(style);
  EXPECT_EQ(style.textModeFlag, 255);
  EXPECT_EQ(style.cellWidth, 8);
  EXPECT_EQ(style.cellHeight, 8);
  EXPECT_EQ(style.textRows, 25);
  EXPECT_EQ(style.textColumns, 40);
  EXPECT_EQ(style.mousePresent, 0xFFFF);
  EXPECT_EQ(style.styleFlags, 0x0702);
}

}  // namespace

namespace {

struct GraphicsCase {
  const char* name;
  pc::Adapter adapter;
  std::uint8_t mode;
  // The text grid follows from the size in whole cells: 480 / 16 = 30 rows in mode 12h, while the
  // 348 lines of the Hercules divided by 8 give 43 rows with four lines left over.
  std::uint16_t columns, rows, glyphHeight, segment, width, height;
  std::uint8_t family;
};

class GraphicsSetUp : public MachineTest, public ::testing::WithParamInterface<GraphicsCase> {};

TEST_P(GraphicsSetUp, TextGridAndGeometry) {
  const GraphicsCase& c = GetParam();
  PowerOn(c.adapter);
  ASSERT_EQ(SetVideoMode(c.mode), 0);
  const KernelState& k = Kernel();
  EXPECT_EQ(k.textColumns, c.columns);
  EXPECT_EQ(k.textRows, c.rows);
  EXPECT_EQ(k.glyphWidth, 8);
  EXPECT_EQ(k.glyphHeight, c.glyphHeight);
  EXPECT_EQ(k.segment0, c.segment);
  EXPECT_EQ(k.width, c.width);
  EXPECT_EQ(k.height, c.height);
  // The right and bottom bounds are one past the last pixel, so they equal the width and height.
  EXPECT_EQ(k.clipRight, c.width);
  EXPECT_EQ(k.clipBottom, c.height);
  EXPECT_EQ(k.family, c.family);
  VideoInfo info{};
  GetVideoInfo(info);
  EXPECT_EQ(info.textModeFlag, 0);
  EXPECT_EQ(info.driverFamily, c.family);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GraphicsSetUp,
    ::testing::Values(GraphicsCase{"Ega10h", pc::Adapter::Ega, 0x10, 80, 25, 14, 0xA000, 640, 350, 1},
                      GraphicsCase{"Vga12h", pc::Adapter::Vga, 0x12, 80, 30, 16, 0xA000, 640, 480, 1},
                      GraphicsCase{"Vga0Dh", pc::Adapter::Vga, 0x0D, 40, 25, 8, 0xA000, 320, 200, 1},
                      GraphicsCase{"Cga4", pc::Adapter::Cga, 0x04, 40, 25, 8, 0xB800, 320, 200, 0},
                      GraphicsCase{"Cga6", pc::Adapter::Cga, 0x06, 80, 25, 8, 0xB800, 640, 200, 0},
                      GraphicsCase{"Hercules0Bh", pc::Adapter::Hercules, 0x0B, 90, 43, 8, 0xB000, 720, 348,
                                   3}),
    [](const ::testing::TestParamInfo<GraphicsCase>& info) { return std::string(info.param.name); });

TEST_F(Kernel_, KeepMemoryBitSetsUpMode10h) {
  ASSERT_EQ(SetVideoMode(0x90), 0);
  // Bit 7 is removed before the mode is stored and looked up in the tables.
  EXPECT_EQ(Kernel().mode, 0x10);
  EXPECT_EQ(Kernel().tableIndex, 6);
  EXPECT_EQ(GetVideoMode(), 0x10);
}

TEST_F(Kernel_, CgaUpperGlyphsOnlyWithAnInterrupt1FhTable) {
  PowerOn(pc::Adapter::Cga);
  M().WriteWord(0, 0x7C, 0);
  M().WriteWord(0, 0x7E, 0);
  ASSERT_EQ(SetVideoMode(4), 0);
  EXPECT_EQ(Kernel().range1.first, 0x00);
  EXPECT_EQ(Kernel().range1.last, 0x7F);
  // Without a table the second range stays empty, and codes from 80h up have no glyph.
  EXPECT_EQ(Kernel().range2.last, 0);
  M().WriteWord(0, 0x7C, 0x0000);
  M().WriteWord(0, 0x7E, 0x5000);
  // The vector is read during the mode set, so changing it alone would not reach the kernel; the
  // mode has to be set again.
  ASSERT_EQ(SetVideoMode(4), 0);
  EXPECT_EQ(Kernel().range2.table.seg, 0x5000);
  EXPECT_EQ(Kernel().range2.first, 0x80);
  EXPECT_EQ(Kernel().range2.last, 0xFF);
}

TEST_F(Kernel_, HerculesGraphicsProgramsTheCrtc) {
  PowerOn(pc::Adapter::Hercules);
  M().WriteByte(0xB000, 0x1234, 0xAA);
  ASSERT_EQ(SetVideoMode(0x0B), 0);
  EXPECT_EQ(M().ReadByte(0x40, 0x49), 0x0B);
  EXPECT_EQ(M().ReadByte(0xB000, 0x1234), 0x00);  // graphics memory cleared
  EXPECT_EQ(M().ReadWord(0x40, 0x4C), 0x4000);
  EXPECT_EQ(GetVideoMode(), 0x0B);
  M().Out(0x3B4, 0x01);
  // 0x2D is 45 CRTC characters, each fetching two bytes of eight pixels: 45 * 16 = 720 pixels.
  EXPECT_EQ(M().In(0x3B5), 0x2D);  // 90 characters per line
}

TEST_F(Kernel_, TextPositionInGraphicsModes) {
  ASSERT_EQ(SetVideoMode(0x12), 0);
  EXPECT_EQ(SetTextPosition(29, 79), 0);
  EXPECT_EQ(SetTextPosition(30, 0), 1);
  // The offset is that of the row's first scan line, 29 * 16 lines of 80 bytes; the column is not
  // included.
  EXPECT_EQ(Kernel().cursorGraphicsOffset, 29 * 16 * 80);
  EXPECT_EQ(BiosCursor(), std::make_pair(29, 79));
}

}  // namespace

namespace {

TEST_F(Kernel_, AdoptVideoModeSetsUpWithoutSwitching) {
  ASSERT_EQ(SetVideoMode(3), 0);
  SetCell(0, 0, 'T', 0x07);
  ASSERT_EQ(AdoptVideoMode(0x10), 0);
  EXPECT_EQ(M().ReadByte(0x40, 0x49), 3);  // the BIOS still shows text
  EXPECT_EQ(CellChar(0, 0), 'T');
  // The kernel has the tables of mode 10h although the BIOS byte still says 3, so from here on the
  // two disagree until a real mode set.
  EXPECT_EQ(Kernel().tableIndex, 6);
  EXPECT_EQ(Kernel().textRows, 25);
  EXPECT_EQ(AdoptVideoMode(0x13), -1);
}

}  // namespace
