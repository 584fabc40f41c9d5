// The text console: cursor moves, wrap, scroll and clearing, checked in
// video memory and the BIOS data area.
#include <gtest/gtest.h>

#include <vector>

#include "machine_fixture.h"
#include "toolkit/console.h"
#include "toolkit/kernel.h"

using namespace toolkit;

namespace {

// Calls the console routines on an emulated PC and reads the outcome back from the machine itself:
// character and attribute cells, the BIOS cursor, the cursor registers of the video controller and
// words of the BIOS data area. Each test starts in mode 3, 80 by 25 colour text, unless it sets
// another mode or powers on another adapter. A test places the cursor and colours first, makes the
// call, then compares. An attribute is the background times 16 plus the foreground, and rows 0 to
// 23 scroll as the frame area while row 24 stays apart.
class Console : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // A fatal failure here keeps the test body from running on a screen in the wrong mode.
    ASSERT_EQ(SetVideoMode(3), 0);
  }
  // Gives each row its own letter, "A" for row 0 to "Y" for row 24, so after a scroll a cell tells
  // which row it came from. The attribute 1Eh differs from the start colours 0Fh, which shows the
  // cells a call has rewritten.
  void FillRows() {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) SetCell(r, c, std::uint8_t('A' + r), 0x1E);
  }
};

struct PutCase {
  int row, column;
  int expectRow, expectColumn;
};

// Takes the set-up from Console and the start and end positions from the parameter, so each case
// runs on a fresh screen.
class ConsolePutCharMoves : public Console, public ::testing::WithParamInterface<PutCase> {};

TEST_P(ConsolePutCharMoves, CursorAfterWrite) {
  const PutCase& c = GetParam();
  SetBiosCursor(c.row, c.column);
  ConsolePutChar('x');
  // The character belongs in the cell where the cursor stood before the call, even when the cursor
  // then changes rows.
  EXPECT_EQ(CellChar(c.row, c.column), 'x');
  EXPECT_EQ(CellAttr(c.row, c.column), 0x0F);  // start colours: bright white on black
  EXPECT_EQ(BiosCursor(), std::make_pair(c.expectRow, c.expectColumn));
}

// Column 79 wraps to the next row down to row 22. On rows 23 and 24 the cursor steps back to
// column 78 instead and nothing scrolls.
INSTANTIATE_TEST_SUITE_P(Moves, ConsolePutCharMoves,
                         ::testing::Values(PutCase{5, 10, 5, 11}, PutCase{0, 78, 0, 79},
                                           PutCase{22, 79, 23, 0}, PutCase{23, 79, 23, 78},
                                           PutCase{24, 79, 24, 78}, PutCase{24, 0, 24, 1}),
                         [](const ::testing::TestParamInfo<PutCase>& info) {
                           // Test names must be unique and may hold no spaces or punctuation,
                           // hence forms such as Row22Column79.
                           return "Row" + std::to_string(info.param.row) + "Column" +
                                  std::to_string(info.param.column);
                         });

// A text written at once lands as the same characters put one by one: the
// cells of every page, the BIOS cursors, the kernel's position and the
// hardware cursor, from wherever the cursor stands and however the pages
// and the mode are set.
TEST_F(Console, WriteLandsAsCharactersPutOneByOne) {
  struct Case {
    const char* name;
    std::uint8_t mode;
    int drawPage;
    int row, column, count;
  };
  // The counts are chosen to cross the edges. From column 70, 100 characters take 10 cells of row
  // 5, all of row 6 and 10 of row 7. On row 23 the text reaches column 79 with its fifth
  // character, and the other six alternate between columns 78 and 79.
  const Case cases[] = {
      {"a line", 3, 0, 4, 0, 60},
      {"across rows", 3, 0, 5, 70, 100},
      {"to the last column", 3, 0, 9, 0, 80},
      {"on row 23", 3, 0, 23, 75, 11},
      {"on row 24", 3, 0, 24, 79, 7},
      {"nothing", 3, 0, 3, 3, 0},
      {"drawn on another page", 3, 1, 6, 10, 30},
      {"40 columns", 1, 0, 2, 30, 25},
      {"a cursor off the screen", 1, 0, 2, 60, 5},
  };
  std::uint8_t text[120];
  // The values run from "!" to "z" and hold no control codes. The 120 bytes cover the longest
  // case, 100.
  for (int i = 0; i < 120; ++i) text[i] = std::uint8_t('!' + i % 90);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> seen[2];
    for (int pass = 0; pass < 2; ++pass) {
      // Both passes start from a newly powered machine, so nothing the first one wrote can hide a
      // difference in the second.
      PowerOn(pc::Adapter::Vga);
      ASSERT_EQ(SetVideoMode(c.mode), 0);
      SetDrawPage(std::uint8_t(c.drawPage));
      SetBiosCursor(c.row, c.column);
      if (pass == 0)
        ConsoleWrite(text, c.count);
      else
        for (int i = 0; i < c.count; ++i) ConsolePutChar(text[i]);
      // 32 KB of video memory take in all the text pages, so a write to the wrong page is seen as
      // well.
      for (std::uint16_t off = 0; off < 0x8000; ++off) seen[pass].push_back(M().ReadByte(0xB800, off));
      // These 16 bytes are the BIOS cursor positions, two bytes for each of eight pages.
      for (std::uint16_t off = 0x50; off < 0x60; ++off) seen[pass].push_back(M().ReadByte(0x40, off));
      int row = 0, column = 0;
      GetTextPosition(row, column);
      seen[pass].push_back(row);
      seen[pass].push_back(column);
      for (std::uint8_t r : {0x0E, 0x0F}) {
        // The controller is read in two steps: the register number goes to port 3D4h, then its
        // value comes from 3D5h. 0Eh and 0Fh are the high and low byte of the cursor address.
        M().Out(0x3D4, r);
        seen[pass].push_back(M().In(0x3D5));
      }
    }
    EXPECT_TRUE(seen[0] == seen[1]);
  }
}

TEST_F(Console, PutCharUsesCurrentColours) {
  ConsoleSetForeground(0x1E);  // low four bits: yellow
  ConsoleSetBackground(1);
  EXPECT_EQ(ConsoleGetForeground(), 14);
  EXPECT_EQ(ConsoleGetBackground(), 1);
  SetBiosCursor(2, 3);
  ConsolePutChar(0x80);
  EXPECT_EQ(CellChar(2, 3), 0x80);
  // 1 * 16 + 14 is 1Eh. The equal value passed as foreground above is a coincidence, since its
  // upper bits were dropped.
  EXPECT_EQ(CellAttr(2, 3), 0x1E);
}

TEST_F(Console, HardwareCursorFollows) {
  SetBiosCursor(7, 9);
  ConsolePutChar('q');
  M().Out(0x3D4, 0x0E);
  int high = M().In(0x3D5);
  M().Out(0x3D4, 0x0F);
  int low = M().In(0x3D5);
  // The hardware cursor counts cells, not bytes: 7 * 80 + 10 = 570, read as high 2 and low 58.
  EXPECT_EQ(high * 256 + low, 7 * 80 + 10);
}

TEST_F(Console, NewLineScrollsFrameAreaOnly) {
  FillRows();
  SetForeground(2);
  SetBackground(4);
  SetBiosCursor(23, 40);
  ConsoleNewLine();
  EXPECT_EQ(BiosCursor(), std::make_pair(23, 0));
  // Each row now holds the letter of the row below it, up to row 22 with "X".
  for (int r = 0; r < 23; ++r) EXPECT_EQ(CellChar(r, 5), 'A' + r + 1) << r;
  EXPECT_EQ(RowText(23), std::string(80, ' '));
  // The blank row takes the current colours, 4 * 16 + 2, and not those of the text that was there.
  EXPECT_EQ(CellAttr(23, 0), 0x42);
  EXPECT_EQ(CellAttr(23, 79), 0x42);
  EXPECT_EQ(CellChar(24, 0), 'A' + 24);  // row 24 is left as it was
  EXPECT_EQ(CellAttr(24, 0), 0x1E);
}

TEST_F(Console, NewLineWithinFrame) {
  FillRows();
  SetBiosCursor(10, 40);
  ConsoleNewLine();
  EXPECT_EQ(BiosCursor(), std::make_pair(11, 0));
  // Row 0 still has its "A", so nothing scrolled.
  EXPECT_EQ(CellChar(0, 0), 'A');
}

TEST_F(Console, NewLineFromRow24ScrollsToo) {
  FillRows();
  SetBiosCursor(24, 3);
  ConsoleNewLine();
  // The cursor does not stay on row 24: it goes back to the last row of the frame area.
  EXPECT_EQ(BiosCursor(), std::make_pair(23, 0));
  EXPECT_EQ(CellChar(0, 0), 'B');
}

struct MoveCase {
  int row, column, expectRow, expectColumn;
};

TEST_F(Console, CursorRightAndLeftWrapOverTheScreen) {
  // Moving the cursor wraps over all 25 rows and joins the last cell to the first, unlike writing
  // a character, which stops at the bottom.
  MoveCase right[] = {{3, 5, 3, 6}, {3, 79, 4, 0}, {24, 79, 0, 0}};
  for (const MoveCase& c : right) {
    SetBiosCursor(c.row, c.column);
    ConsoleCursorRight();
    EXPECT_EQ(BiosCursor(), std::make_pair(c.expectRow, c.expectColumn));
  }
  MoveCase left[] = {{3, 5, 3, 4}, {4, 0, 3, 79}, {0, 0, 24, 79}};
  for (const MoveCase& c : left) {
    SetBiosCursor(c.row, c.column);
    ConsoleCursorLeft();
    EXPECT_EQ(BiosCursor(), std::make_pair(c.expectRow, c.expectColumn));
  }
}

TEST_F(Console, GotoRowColFoldsOutOfRangeToZero) {
  ConsoleGotoRowCol(30, 85);
  EXPECT_EQ(BiosCursor(), std::make_pair(0, 0));
  // Row and column are judged separately: 85 becomes 0 while row 12 is kept.
  ConsoleGotoRowCol(12, 85);
  EXPECT_EQ(BiosCursor(), std::make_pair(12, 0));
  ConsoleGotoRowCol(24, 79);
  EXPECT_EQ(BiosCursor(), std::make_pair(24, 79));
}

TEST_F(Console, GotoRowColBeyondFortyColumnsIsRefused) {
  ASSERT_EQ(SetVideoMode(1), 0);
  ConsoleGotoRowCol(3, 10);
  // Column 45 is below 80, so it is not folded to 0, but the 40-column screen has no such cell.
  // The whole call is dropped, row included.
  ConsoleGotoRowCol(4, 45);
  EXPECT_EQ(BiosCursor(), std::make_pair(3, 10));
}

TEST_F(Console, ClearScreenUsesBackgroundAndHomesCursor) {
  FillRows();
  SetBackground(1);
  SetForeground(14);
  SetBiosCursor(10, 10);
  ConsoleClearScreen();
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(RowText(r), std::string(80, ' '));
    // The background is the current one, but the foreground is 7 and not the 14 set above.
    EXPECT_EQ(CellAttr(r, 79), 0x17);
  }
  EXPECT_EQ(BiosCursor(), std::make_pair(0, 0));
}

TEST_F(Console, ClearEolBlanksToTheEndAndKeepsCursor) {
  FillRows();
  SetBiosCursor(3, 70);
  ConsoleClearEol();
  EXPECT_EQ(CellChar(3, 69), 'D');
  for (int c = 70; c < 80; ++c) {
    EXPECT_EQ(CellChar(3, c), ' ');
    // The blanks carry the start colours, 0Fh, and not the 1Eh of the row they replace.
    EXPECT_EQ(CellAttr(3, c), 0x0F);
  }
  EXPECT_EQ(CellChar(4, 0), 'E');
  EXPECT_EQ(BiosCursor(), std::make_pair(3, 70));
  EXPECT_EQ(M().ReadWord(0x40, 0x60), 0x0607);  // normal cursor shape afterwards
}

TEST_F(Console, CursorShapes) {
  ConsoleHideCursor();
  // The word holds the first scan line of the cursor in its high byte and the last in its low
  // byte. Bit 5 of the high byte, set in 3Fh, switches the cursor off.
  EXPECT_EQ(M().ReadWord(0x40, 0x60), 0x3F1F);
  ConsoleNormalCursor();
  EXPECT_EQ(M().ReadWord(0x40, 0x60), 0x0607);
}

TEST_F(Console, NormalCursorOfMonochromeText) {
  PowerOn(pc::Adapter::Mono);
  ASSERT_EQ(SetVideoMode(7), 0);
  ConsoleNormalCursor();
  EXPECT_EQ(M().ReadWord(0x40, 0x60), 0x0C0D);
  PowerOn(pc::Adapter::Hercules);
  ASSERT_EQ(SetVideoMode(3), 0);  // BIOS mode 7, reported as 3
  ConsoleNormalCursor();
  EXPECT_EQ(M().ReadWord(0x40, 0x60), 0x0C0D);
}

TEST_F(Console, IsHandleOpen) {
  EXPECT_EQ(IsHandleOpen(1), 0xFFFF);
  EXPECT_EQ(IsHandleOpen(40), 0);
}

TEST_F(Console, RestoreTextModeClearsToModeThree) {
  // Starting from 40 columns shows that both the mode and the width are really changed.
  ASSERT_EQ(SetVideoMode(1), 0);
  RestoreTextMode();
  EXPECT_EQ(M().ReadByte(0x40, 0x49), 3);
  EXPECT_EQ(M().ReadWord(0x40, 0x4A), 80);
}

}  // namespace

namespace {

TEST_F(Console, BeepReachesTheSpeaker) {
  std::size_t before = M().speakerLog().size();
  SetBiosCursor(4, 4);
  Beep();
  // The log is compared with its length before the call, so the beep must add exactly one entry.
  EXPECT_EQ(M().speakerLog().size(), before + 1);
  EXPECT_EQ(BiosCursor(), std::make_pair(4, 4));
  EXPECT_EQ(CellChar(4, 4), ' ');  // BEL writes nothing on the screen
}

}  // namespace
