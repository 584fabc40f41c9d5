// Windows as cells before and after, read back from the stand-in's video
// memory and its rendered picture.
#include <gtest/gtest.h>

#include "machine_fixture.h"
#include "pc/renderer.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/window.h"

namespace toolkit {
namespace {

// Draws windows over a known screen and checks which cells or pixels changed. SetUp enters text
// mode, initialises the style and fills each cell from its position; CellIsBackground works the
// same values out again to tell whether a cell is untouched. DrawWindow acts by controlFlags, and
// the descriptor carries the saved background from one call to the next, so save and restore need
// the same descriptor. The graphics test compares rendered pictures instead.
class Window_ : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    ASSERT_EQ(SetVideoMode(3), 0);
    // Back to the defaults, because a test may change styleFlags and call SetUp again for a fresh
    // screen.
    style = kShellDefaultStyle;
    InitScreenInfo(style);
    // A screen that every cell of can be told apart.
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c)
        SetCell(r, c, std::uint8_t('A' + (r + c) % 26), std::uint8_t(0x10 + c % 15));
  }
  bool CellIsBackground(int r, int c) {
    // Both parts count, since a recolouring shadow keeps the character. The pattern's attributes
    // run from 0x10 to 0x1E and so never equal the border's 0x70 or the shadow's 0x00.
    return CellChar(r, c) == std::uint8_t('A' + (r + c) % 26) &&
           CellAttr(r, c) == std::uint8_t(0x10 + c % 15);
  }
  WindowStyle style{};
};

TEST_F(Window_, BorderShadowAndContents) {
  const std::uint8_t text[] = "abcdefgh";
  WindowDescriptor w;
  w.characters = text;
  // The text is smaller than the 6 by 3 window, so the line ends and the last row have to be
  // padded.
  w.lineLength = 4;
  w.lineCount = 2;
  w.row = 5;
  w.column = 20;
  w.width = 6;
  w.height = 3;
  w.controlFlags = kWindowDrawBorder | kWindowContents;
  ASSERT_EQ(DrawWindow(style, w), 0);
  // 3 + 2 rows of border, 6 + 2 columns, the shadow one row lower and two columns further.
  EXPECT_EQ(CellChar(5, 20), 0xC9);
  EXPECT_EQ(CellChar(5, 27), 0xBB);
  EXPECT_EQ(CellChar(9, 20), 0xC8);
  EXPECT_EQ(CellChar(7, 20), 0xBA);
  EXPECT_EQ(CellAttr(5, 20), 0x70);
  EXPECT_EQ(RowText(6).substr(21, 6), "abcd  ");
  EXPECT_EQ(RowText(7).substr(21, 6), "efgh  ");
  EXPECT_EQ(RowText(8).substr(21, 6), "      ") << "padded past the buffer";
  EXPECT_EQ(CellAttr(6, 25), 0x70);
  // The frame ends at row 9 and column 27, which puts the shadow's right part in columns 28 and 29
  // and its lower part in row 10 from column 22.
  for (int r = 6; r <= 10; ++r) {
    EXPECT_EQ(CellAttr(r, 28), 0x00) << r;
    EXPECT_EQ(CellAttr(r, 29), 0x00) << r;
  }
  EXPECT_TRUE(CellIsBackground(5, 28)) << "the shadow starts one row down";
  EXPECT_TRUE(CellIsBackground(10, 21)) << "and two columns in";
  EXPECT_EQ(CellAttr(10, 22), 0x00);
  EXPECT_TRUE(CellIsBackground(11, 25));
  EXPECT_TRUE(CellIsBackground(6, 30));
}

TEST_F(Window_, BorderKindsAndTheMinimumSize) {
  struct Case {
    std::uint16_t styleFlags;
    // The size includes any shadow: a bare frame needs 3 by 3, one with 0x0100 set needs 4 by 5,
    // and a smaller one draws nothing.
    int rows, columns;
    std::uint8_t corner;  // at the window's top left; 0: untouched
  };
  const Case cases[] = {
      {0x0201, 3, 3, 0xDA}, {0x0202, 3, 3, 0xC9}, {0x0204, 3, 3, '*'}, {0x0201, 2, 3, 0},
      {0x0301, 4, 5, 0xDA}, {0x0301, 3, 5, 0},    {0x0301, 4, 4, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    style.styleFlags = c.styleFlags;
    style.fillCharacter = '*';
    DrawBorder(style, 2, 2, c.rows, c.columns, nullptr);
    if (c.corner)
      EXPECT_EQ(CellChar(2, 2), c.corner) << std::hex << c.styleFlags << " " << c.rows;
    else
      EXPECT_TRUE(CellIsBackground(2, 2)) << std::hex << c.styleFlags << " " << c.rows << "x" << c.columns;
  }
  // A shadow by recolouring keeps the characters below it.
  SetUp();
  style.styleFlags = 0x0B02;
  // Less the shadow, 4 by 6 leaves a frame over rows 2 to 4 and columns 2 to 5, so the cell at row
  // 3, column 6 is shadow.
  DrawBorder(style, 2, 2, 4, 6, nullptr);
  EXPECT_EQ(CellChar(3, 6), std::uint8_t('A' + 9 % 26));
  EXPECT_EQ(CellAttr(3, 6), 0x00);
}

TEST_F(Window_, SaveRestoreAndClearInTextMode) {
  WindowDescriptor w;
  w.row = 3;
  w.column = 70;  // the window runs past the right edge and is cut there
  w.width = 12;
  w.height = 2;
  w.title = "Title";
  w.controlFlags = kWindowSaveBackground | kWindowDrawBorder | kWindowTitle;
  ASSERT_EQ(DrawWindow(style, w), 0);
  ASSERT_NE(w.savedBackground, nullptr);
  EXPECT_EQ(RowText(3).substr(71, 5), "Title");
  // Only the flags change; w still holds the saved background that the restore below needs.
  w.controlFlags = kWindowClear;
  DrawWindow(style, w);
  EXPECT_EQ(CellChar(4, 75), ' ');
  EXPECT_EQ(CellAttr(4, 75), 0x70);
  // Restoring with the clear flag too: cleared first, so the restored screen stays.
  w.controlFlags = kWindowRestoreBackground | kWindowClear;
  ASSERT_EQ(DrawWindow(style, w), 0);
  // The restore uses up the saved copy and leaves null, and restoring from null fails with -1, as
  // the last check shows.
  EXPECT_EQ(w.savedBackground, nullptr);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) ASSERT_TRUE(CellIsBackground(r, c)) << r << "," << c;
  std::uint8_t* none = nullptr;
  EXPECT_EQ(RestoreBackground(style, 3, 70, 5, 16, none), -1);
}

TEST_F(Window_, SaveAndRestoreInAGraphicsMode) {
  ASSERT_EQ(SetVideoMode(0x12), 0);
  // SetUp initialised the style for text mode; the cell sizes used below must be those of this
  // mode.
  InitScreenInfo(style);
  ASSERT_EQ(style.textModeFlag, 0);
  for (int y = 0; y < 480; y += 3) {
    SetForeground(std::uint16_t(y % 16));
    DrawHLine(0, y, 640);
  }
  const pc::Picture before = pc::RenderScreen(M());
  WindowDescriptor w;
  w.row = 4;
  w.column = 10;
  w.width = 20;
  w.height = 5;
  w.controlFlags = kWindowSaveBackground | kWindowDrawBorder;
  ASSERT_EQ(DrawWindow(style, w), 0);
  const pc::Picture drawn = pc::RenderScreen(M());
  int changed = 0;
  for (std::size_t i = 0; i < drawn.pixels.size(); ++i) changed += drawn.pixels[i] != before.pixels[i];
  EXPECT_GT(changed, 1000);
  // Border and shadow stay inside the window's cells.
  const int left = 10 * style.cellWidth, top = 4 * style.cellHeight;
  // The 24 columns are 20 plus two of border and two of shadow; the 8 rows are 5 plus two of
  // border and one of shadow.
  const int right = left + 24 * style.cellWidth, bottom = top + 8 * style.cellHeight;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x < left || x >= right || y < top || y >= bottom) {
        ASSERT_EQ(drawn.Index(x, y), before.Index(x, y)) << x << "," << y;
      }
    }
  }
  w.controlFlags = kWindowRestoreBackground;
  ASSERT_EQ(DrawWindow(style, w), 0);
  EXPECT_EQ(pc::RenderScreen(M()).pixels, before.pixels);
}

}  // namespace
}  // namespace toolkit
