/*
 * Calls the video BIOS of an emulated PC through interrupt 10h and checks that registers, BIOS
 * data area, video memory and adapter registers agree with each other. Video takes AX, BX, CX and
 * DX in that order and hands back the registers after the call. Fill prepares screen cells
 * directly, and Char and Attr read them back, so a BIOS call is judged by something other than
 * itself. A parameterised suite repeats the detection calls on five adapters, and the last tests
 * cover the ROM fonts and raw port access.
 */
#include "fixture.h"
#include "fonts.h"
#include "text_screen.h"

namespace pc {
namespace {

using BiosVideoTest = MachineTest;

// Row first, then column, the order in which the expected pairs are written. It suits the result
// of function 03h, which returns the row in DH and the column in DL.
std::pair<int, int> CursorOf(Regs r) { return {r.dh(), r.dl()}; }

TEST_F(BiosVideoTest, PowerOnIsColourTextModeThree) {
  EXPECT_EQ(Video(0x0F00).al(), 3);
  EXPECT_EQ(Video(0x0F00).ah(), 80);
  EXPECT_EQ(Bda(0x63), 0x3D4);
  EXPECT_EQ(Char(12, 40), ' ');
  EXPECT_EQ(Attr(12, 40), 0x07);
}

TEST_F(BiosVideoTest, CursorPositionIsKeptPerPageAndOnlyTheActivePageMovesTheHardwareCursor) {
  Video(0x0200, 0x0000, 0, 0x0A05);  // page 0: row 10, column 5
  Video(0x0200, 0x0300, 0, 0x0102);  // page 3: row 1, column 2
  EXPECT_EQ(CursorOf(Video(0x0300, 0x0000)), std::make_pair(10, 5));
  EXPECT_EQ(CursorOf(Video(0x0300, 0x0300)), std::make_pair(1, 2));
  // The data area keeps one cursor word per page from 50h on, so page 3 is 6 bytes in. The row is
  // the high byte: row 1, column 2 reads as 0102h.
  EXPECT_EQ(Bda(0x50 + 6), 0x0102);
  // Still cell 805 of page 0: placing the cursor of the hidden page 3 must not move the visible
  // one.
  EXPECT_EQ(m.video().cursorAddress(), 10 * 80 + 5);

  Video(0x0503);  // show page 3: its own cursor, offset by the page start
  // A page takes 1000h bytes, but the CRTC counts cells of two bytes. Page 3 therefore starts at
  // cell 6144, and row 1, column 2 adds 82, giving 6226.
  EXPECT_EQ(m.video().cursorAddress(), 3 * 0x1000 / 2 + 1 * 80 + 2);
  EXPECT_EQ(m.video().startAddress(), 3 * 0x1000 / 2);
}

TEST_F(BiosVideoTest, CursorShapeGoesToTheDataAreaAndTheCrtc) {
  // CH is the cursor's start register, and bit 5 in it (20h) switches the cursor off. The later
  // 0607h has that bit clear, so the cursor shows again.
  Video(0x0100, 0, 0x2000);
  EXPECT_EQ(Bda(0x60), 0x2000);
  EXPECT_EQ(m.video().crtc(kCrtcCursorStart), 0x20);
  EXPECT_FALSE(ReadShownScreen(m).cursorVisible);
  Video(0x0100, 0, 0x0607);
  Regs r = Video(0x0300);
  EXPECT_EQ(r.cx, 0x0607);
  EXPECT_TRUE(ReadShownScreen(m).cursorVisible);
}

TEST_F(BiosVideoTest, TeletypeKeepsTheCellAttributeAndWrapsAtTheLastColumn) {
  // Teletype output is given no attribute here, so a colour unlike the default 07h proves that the
  // cell's own one survives.
  Fill(4, 79, ' ', 0x4E);
  Video(0x0200, 0, 0, 0x044F);  // row 4, column 79
  Video(0x0E41);
  EXPECT_EQ(Char(4, 79), 'A');
  EXPECT_EQ(Attr(4, 79), 0x4E);
  EXPECT_EQ(CursorOf(Video(0x0300)), std::make_pair(5, 0));
}

TEST_F(BiosVideoTest, TeletypeControlCharacters) {
  // Starting at column 3 lets the carriage return show an effect: the row must stay 3 while the
  // column drops to 0.
  Video(0x0200, 0, 0, 0x0303);
  Video(0x0E0D);
  EXPECT_EQ(CursorOf(Video(0x0300)), std::make_pair(3, 0));
  Video(0x0E08);  // backspace at column 0 stays
  EXPECT_EQ(CursorOf(Video(0x0300)), std::make_pair(3, 0));
  Video(0x0E0A);
  EXPECT_EQ(CursorOf(Video(0x0300)), std::make_pair(4, 0));
  Video(0x0E07);  // bell: heard, not written
  EXPECT_EQ(m.speakerLog().size(), 1u);
  EXPECT_EQ(Char(4, 0), ' ');
}

TEST_F(BiosVideoTest, TheBellSoundsInAGraphicsModeToo) {
  Video(0x0012);
  Call(0x21, 0x0600, 0, 0, 0x0007);  // DOS direct console output, as the beep writes it
  Video(0x0E07);
  // One entry comes from the DOS call and one from the BIOS call, so both paths to the bell have
  // to reach the speaker.
  EXPECT_EQ(m.speakerLog().size(), 2u);
}

TEST_F(BiosVideoTest, LineFeedOnTheLastRowScrollsTheWholeScreen) {
  // T, S and B mark rows 0, 1 and 24. After one scroll T is gone, S is on row 0 and B on row 23.
  // The x cell lies under the cursor only to supply the attribute 1Fh.
  Fill(0, 0, 'T', 0x07);
  Fill(1, 0, 'S', 0x07);
  Fill(24, 0, 'B', 0x07);
  Fill(24, 10, 'x', 0x1F);
  Video(0x0200, 0, 0, 0x180A);  // row 24, column 10
  Video(0x0E0A);
  EXPECT_EQ(Char(0, 0), 'S');
  EXPECT_EQ(Char(23, 0), 'B');
  EXPECT_EQ(Char(24, 0), ' ');
  EXPECT_EQ(Attr(24, 0), 0x1F);  // the new line takes the cursor cell's attribute
  EXPECT_EQ(CursorOf(Video(0x0300)), std::make_pair(24, 10));
}

TEST_F(BiosVideoTest, ScrollWindowMovesOnlyTheWindowAndBlanksInTheGivenAttribute) {
  // Each row is filled with its own letter, so a letter found later tells which row it was moved
  // from.
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) Fill(row, col, std::uint8_t('A' + row), 0x07);
  // AL is the line count, BH the blanking attribute, CX the top left corner and DX the bottom
  // right. Row 5 receives row 7 and row 8 receives row 10, which leaves rows 9 and 10 blank.
  Video(0x0602, 0x1F00, 0x050A, 0x0A14);  // up 2 lines, rows 5-10, columns 10-20
  EXPECT_EQ(Char(5, 10), 'A' + 7);
  EXPECT_EQ(Char(8, 20), 'A' + 10);
  EXPECT_EQ(Char(9, 15), ' ');
  EXPECT_EQ(Attr(10, 20), 0x1F);
  EXPECT_EQ(Char(5, 9), 'A' + 5);   // left of the window
  EXPECT_EQ(Char(5, 21), 'A' + 5);  // right of it
  EXPECT_EQ(Char(11, 15), 'A' + 11);

  Video(0x0701, 0x2E00, 0x0000, 0x0101);  // down 1 line, rows 0-1, columns 0-1
  EXPECT_EQ(Char(1, 0), 'A');
  EXPECT_EQ(Char(0, 1), ' ');
  EXPECT_EQ(Attr(0, 1), 0x2E);

  Video(0x0600, 0x7000, 0x0000, 0x184F);  // 0 lines: the whole window is cleared
  EXPECT_EQ(Char(24, 79), ' ');
  EXPECT_EQ(Attr(12, 40), 0x70);
}

TEST_F(BiosVideoTest, WriteCharacterWithCountRunsOnAcrossRowsAndLeavesTheCursor) {
  Video(0x0200, 0, 0, 0x004B);  // row 0, column 75
  // From column 75, 100 characters fill 5 cells of row 0, all 80 of row 1 and 15 of row 2, so the
  // last X is at column 14.
  Video(0x0958, 0x001E, 100);
  EXPECT_EQ(Char(0, 74), ' ');
  EXPECT_EQ(Char(0, 75), 'X');
  EXPECT_EQ(Attr(1, 40), 0x1E);
  EXPECT_EQ(Char(2, 14), 'X');
  EXPECT_EQ(Char(2, 15), ' ');
  EXPECT_EQ(CursorOf(Video(0x0300)), std::make_pair(0, 75));

  // BL is 0 here, yet the cells must keep 1Eh, because function 0Ah ignores the attribute in text
  // mode.
  Video(0x0A59, 0, 3);  // character only
  EXPECT_EQ(Char(0, 77), 'Y');
  EXPECT_EQ(Attr(0, 77), 0x1E);
  // Function 08h reads the cell at the cursor, attribute in AH and character in AL. The cursor is
  // still at column 75, where the first Y went.
  EXPECT_EQ(Video(0x0800).ax, 0x1E59);
}

TEST_F(BiosVideoTest, PagesAreSeparateAndTheShownOneIsWhatTheScreenShows) {
  Video(0x0200, 0x0200, 0, 0x0000);
  Video(0x0950, 0x0271, 1);  // 'P' on page 2
  EXPECT_EQ(Char(0, 0, 2), 'P');
  EXPECT_EQ(Char(0, 0, 0), ' ');
  EXPECT_EQ(ReadShownScreen(m).chars[0], ' ');
  Video(0x0502);
  // The page number is a single byte, while Bda reads a word whose upper half belongs to the CRTC
  // port at 63h; hence the mask.
  EXPECT_EQ(Bda(0x62) & 0xFF, 2);
  EXPECT_EQ(Bda(0x4E), 0x2000);
  TextScreen s = ReadShownScreen(m);
  EXPECT_EQ(s.chars[0], 'P');
  EXPECT_EQ(s.attrs[0], 0x71);
  EXPECT_EQ(Video(0x0F00).bh(), 2);
}

TEST_F(BiosVideoTest, ModeSetClearsUnlessBitSevenAndSetsTheDataArea) {
  Fill(0, 0, 'K', 0x1E);
  // Mode 3 with bit 7 set: the mode is set again but the screen memory is kept, so the K survives.
  Video(0x0083);
  EXPECT_EQ(Char(0, 0), 'K');
  EXPECT_EQ(Video(0x0F00).al(), 0x83);  // bit 7 reports the kept memory
  Video(0x0001);
  EXPECT_EQ(Bda(0x4A), 40);
  // 40 columns by 25 rows of two bytes are 2000 bytes, and the page size is the next round figure,
  // 2048.
  EXPECT_EQ(Bda(0x4C), 0x0800);
  EXPECT_EQ(m.ReadByte(0xB800, 0), ' ');
  Video(0x0007);  // monochrome text at B000h with its own CRTC port
  EXPECT_EQ(Bda(0x63), 0x3B4);
  EXPECT_EQ(Bda(0x60), 0x0B0C);
  m.WriteByte(0xB000, 0, 'M');
  EXPECT_EQ(ReadShownScreen(m).chars[0], 'M');
}

TEST_F(BiosVideoTest, ModesTheAdapterLacksAreIgnored) {
  PowerOn(Adapter::Hercules);
  EXPECT_EQ(Video(0x0F00).al(), 7);
  Video(0x0003);
  EXPECT_EQ(Video(0x0F00).al(), 7);
  PowerOn(Adapter::Cga);
  Video(0x0012);
  EXPECT_EQ(Video(0x0F00).al(), 3);
  // Pages count from 0, so page 4 is one past the last and page 0 must remain shown.
  Video(0x0504);  // mode 3 on a CGA has 4 pages
  EXPECT_EQ(Video(0x0F00).bh(), 0);
}

// What the toolkit's adapter detection asks, adapter by adapter.
struct Identification {
  Adapter adapter;
  bool answers1A;                // 10h/1Ah answers 1Ah in AL
  bool answers12;                // 10h/12h BL=10h comes back with bits 2..7 clear
  std::uint16_t equipmentVideo;  // bits 4-5 of the equipment list
  std::uint16_t crtcPort;
  std::uint8_t mode;
};

std::string AdapterName(const ::testing::TestParamInfo<Identification>& info) {
  // Indexed by the enumerator's value, so the names must stand in the order in which Adapter
  // declares its members.
  static const char* const kNames[] = {"Vga", "Ega", "Cga", "Hercules", "Mono"};
  return kNames[int(info.param.adapter)];
}

class IdentificationTest : public MachineTest, public ::testing::WithParamInterface<Identification> {};

TEST_P(IdentificationTest, AnswersAsTheAdapterWould) {
  const Identification& id = GetParam();
  PowerOn(id.adapter);
  EXPECT_EQ(m.adapter(), id.adapter);
  EXPECT_EQ(Video(0x1A00).al() == 0x1A, id.answers1A);
  // BL goes in as 10h. If the call is not answered it comes back unchanged, and 10h & FCh is not
  // 0; an answer puts a small memory size there instead.
  EXPECT_EQ((Video(0x1200, 0x0010).bl() & 0xFC) == 0, id.answers12);
  EXPECT_EQ(Call(0x11, 0).ax & 0x30, id.equipmentVideo);
  EXPECT_EQ(Bda(0x63), id.crtcPort);
  EXPECT_EQ(m.ReadByte(kBiosDataSeg, 0x49), id.mode);
  Regs r = Video(0x7000, 0, 0);  // no Tandy BIOS: BX and CX stay equal
  EXPECT_EQ(r.bx, r.cx);
  EXPECT_EQ(m.ReadByte(kBiosDataSeg, 0x96) & 0x10, 0x10);
}

// Vga and Ega differ only in the answer to 1Ah. The Hercules and Mono rows are alike in all
// expected answers, so only the check of m.adapter() tells these two apart.
INSTANTIATE_TEST_SUITE_P(Adapters, IdentificationTest,
                         ::testing::Values(Identification{Adapter::Vga, true, true, 0x00, 0x3D4, 3},
                                           Identification{Adapter::Ega, false, true, 0x00, 0x3D4, 3},
                                           Identification{Adapter::Cga, false, false, 0x20, 0x3D4, 3},
                                           Identification{Adapter::Hercules, false, false, 0x30, 0x3B4, 7},
                                           Identification{Adapter::Mono, false, false, 0x30, 0x3B4, 7}),
                         AdapterName);

TEST_F(BiosVideoTest, FontInformationPointsAtTheGlyphsOfTheConsoleFont) {
  if (!m.fontProblem().empty()) GTEST_SKIP() << m.fontProblem();
  Video(0x0010);
  Regs r = Video(0x1130, 0x0200);
  EXPECT_EQ(r.cx, 14);
  // DL is the last row's number, not the count: 350 lines of 14-line glyphs make 25 rows, so 24.
  // Mode 12h below has 480 lines and 16-line glyphs, giving 30 rows and 29.
  EXPECT_EQ(r.dl(), 24);
  EXPECT_EQ(r.es, kFont8x14.seg);
  EXPECT_EQ(r.bp, kFont8x14.off);
  Video(0x0012);
  EXPECT_EQ(Video(0x1130, 0x0300).cx, 8);
  // The glyph checks further down use ES:BP from this call, so r must not be assigned again before
  // them.
  r = Video(0x1130, 0x0600);
  EXPECT_EQ(r.cx, 16);
  EXPECT_EQ(r.dl(), 29);
  Video(0x0003);  // the glyph size is the requested font's, whatever the mode
  EXPECT_EQ(Video(0x1130, 0x0200).cx, 14);
  // A blank has no pixels; the full block (DBh) has every pixel set.
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(m.ReadByte(r.es, std::uint16_t(r.bp + 0x20 * 16 + line)), 0);
    EXPECT_EQ(m.ReadByte(r.es, std::uint16_t(r.bp + 0xDB * 16 + line)), 0xFF);
  }
  // The ROM 8x8 font's first half and interrupt 1Fh's second half.
  int inked = 0;
  for (int line = 0; line < 8; ++line)
    inked += m.ReadByte(kRomFont8x8.seg, std::uint16_t(kRomFont8x8.off + 'A' * 8 + line));
  EXPECT_GT(inked, 0);
  // Vector 1Fh sits at 4 * 1Fh = 7Ch, offset word first and segment after it. Its table begins
  // with character 80h, which is why 80h is subtracted from the code below.
  FarPtr upper{m.ReadWord(0, 0x7E), m.ReadWord(0, 0x7C)};
  EXPECT_EQ(m.ReadByte(upper.seg, std::uint16_t(upper.off + (0xDB - 0x80) * 8)), 0xFF);
}

TEST_F(BiosVideoTest, MissingFontsGiveBlankGlyphsAndOneWarning) {
  Settings s;
  s.strict = true;
  s.fontFolder = "/nonexistent-fonts";
  m.PowerOn(s);
  EXPECT_NE(m.fontProblem().find("/nonexistent-fonts/"), std::string::npos);
  // Capturing begins after power-on, so the warning has to come from the font requests themselves.
  // Two are made, to show that the second stays silent.
  testing::internal::CaptureStderr();
  Regs r = Video(0x1130, 0x0600);
  Video(0x1130, 0x0200);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.cx, 16);
  EXPECT_EQ(m.ReadByte(r.es, std::uint16_t(r.bp + 0xDB * 16)), 0);
  EXPECT_NE(err.find("pc: the ROM fonts are blank"), std::string::npos) << err;
  EXPECT_EQ(err.find("blank", err.find("blank") + 1), std::string::npos) << err;  // said once
}

TEST_F(BiosVideoTest, RetraceBitTogglesAndReadingStatusResetsTheAttributeFlipFlop) {
  bool seenSet = false, seenClear = false;
  // The conditional picks which flag to set, so each read records one state of bit 3, and four
  // reads must meet both.
  for (int i = 0; i < 4; ++i) ((m.In(0x3DA) & 0x08) ? seenSet : seenClear) = true;
  EXPECT_TRUE(seenSet && seenClear);
  m.In(0x3DA);
  m.Out(0x3C0, 0x12);
  m.Out(0x3C0, 0x00);  // colour plane enable = 0
  m.Out(0x3C0, 0x20);
  EXPECT_EQ(m.video().attribute(0x12), 0x00);
  // This leaves the flip-flop waiting for data. Without the status read, the next 12h would be
  // stored as data and 0Fh taken for an index.
  m.Out(0x3C0, 0x12);  // index again, then reset before the data
  m.In(0x3DA);
  m.Out(0x3C0, 0x12);
  m.Out(0x3C0, 0x0F);
  EXPECT_EQ(m.video().attribute(0x12), 0x0F);
  PowerOn(Adapter::Hercules);  // the monochrome status port toggles bit 3 as well
  seenSet = seenClear = false;
  for (int i = 0; i < 4; ++i) ((m.In(0x3BA) & 0x08) ? seenSet : seenClear) = true;
  EXPECT_TRUE(seenSet && seenClear);
  m.Out(0x3BF, 0x03);
  m.Out(0x3B8, 0x0A);
  EXPECT_EQ(m.video().herculesConfig(), 0x03);
  EXPECT_EQ(m.video().herculesMode(), 0x0A);
  PowerOn(Adapter::Vga);
  // A word write sends the low byte to the index port and the high byte to the data port after it:
  // register 2 receives 0Fh.
  m.OutWord(0x3C4, 0x0F02);
  EXPECT_EQ(m.video().sequencer(2), 0x0F);
  m.OutWord(0x3CE, 0xFF08);
  EXPECT_EQ(m.video().graphics(8), 0xFF);
  m.OutWord(0x3D4, 0x120C);
  EXPECT_EQ(m.video().startAddress() >> 8, 0x12);
}

}  // namespace
}  // namespace pc
