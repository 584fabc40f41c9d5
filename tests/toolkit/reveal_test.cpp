// Reveal effects: the visiting permutation, the pieces of every effect
// (each pixel of the rectangle exactly once, in the orders the patterns
// describe for small pictures), the final screens of all thirty effects in
// the page and the slot forms under a combining write mode, and Esc.
#include <gtest/gtest.h>

#include <vector>

#include "machine_fixture.h"
#include "pc/renderer.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/pictures.h"
#include "toolkit/reveal.h"

using namespace toolkit;

namespace {

// Lists the positions visited at steps 0 to n - 1, so that a whole order can be compared at once.
std::vector<int> Order(int n, int k, bool reverse) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(StripOrder(n, k, i, reverse));
  return out;
}

}  // namespace

TEST(StripOrder, GivesTheExamplesAndIsAPermutation) {
  // The n strips fall into k + 1 groups, the longer ones first, and each pass takes the next strip
  // of every group. For n = 7 and k = 2 the groups are 0-2, 3-4 and 5-6, which gives 0, 3, 5, then
  // 1, 4, 6, then 2.
  EXPECT_EQ(Order(10, 1, false), (std::vector<int>{0, 5, 1, 6, 2, 7, 3, 8, 4, 9}));
  EXPECT_EQ(Order(10, 5, false), (std::vector<int>{0, 2, 4, 6, 8, 9, 1, 3, 5, 7}));
  EXPECT_EQ(Order(7, 2, false), (std::vector<int>{0, 3, 5, 1, 4, 6, 2}));
  // Steps past the end wrap: 13 modulo 10 is 3. The next case expects the same 3 for a k above n,
  // even in reverse.
  EXPECT_EQ(StripOrder(10, 0, 13, false), 3);
  EXPECT_EQ(StripOrder(10, 12, 13, true), 3);
  for (int n = 1; n <= 40; ++n)
    for (int k = 0; k <= n; ++k)
      for (bool reverse : {false, true}) {
        std::vector<int> seen(std::size_t(n), 0);
        for (int v : Order(n, k, reverse)) {
          // These bounds must be asserted before the value is used as an index into the counts.
          ASSERT_GE(v, 0);
          ASSERT_LT(v, n);
          ++seen[std::size_t(v)];
        }
        EXPECT_EQ(seen, std::vector<int>(std::size_t(n), 1)) << n << " " << k << " " << reverse;
      }
}

// A gap leaves a count of 0 and an overlap a count of 2. Overlaps matter because under the XOR
// write mode a pixel drawn twice would return to the background. The sizes include rectangles
// smaller than a cell and ones that end in a partial cell.
TEST(RevealPieces, EveryEffectCoversItsRectangleOnce) {
  const int sizes[][2] = {{1, 1}, {17, 7}, {23, 13}, {40, 9}, {8, 4}, {3, 30}};
  for (int effect = 1; effect <= 30; ++effect)
    for (const auto& size : sizes) {
      int w = size[0], h = size[1];
      std::vector<int> count(std::size_t(w * h), 0);
      for (const RevealPiece& p : RevealPieces(effect, 5, 6, w, h))
        for (int y = p.y; y < p.y + p.height; ++y)
          for (int x = p.x; x < p.x + p.width; ++x) {
            ASSERT_TRUE(x >= 5 && x < 5 + w && y >= 6 && y < 6 + h) << effect;
            ++count[std::size_t((y - 6) * w + x - 5)];
          }
      EXPECT_EQ(count, std::vector<int>(std::size_t(w * h), 1))
          << "effect " << effect << " on " << w << "x" << h;
    }
  EXPECT_TRUE(RevealPieces(0, 0, 0, 10, 10).empty());
  EXPECT_TRUE(RevealPieces(31, 0, 0, 10, 10).empty());
  EXPECT_TRUE(RevealPieces(1, 0, 0, 0, 10).empty());
}

TEST(RevealPieces, SmallPicturesAreVisitedInThePatternsOrders) {
  auto starts = [](int effect, int w, int h, bool columns) {
    std::vector<int> out;
    for (const RevealPiece& p : RevealPieces(effect, 0, 0, w, h)) out.push_back(columns ? p.x : p.y);
    return out;
  };
  // Sweeps from the centre outwards, from the edges inwards, even then odd, and back.
  EXPECT_EQ(starts(23, 10, 3, true), (std::vector<int>{4, 5, 3, 6, 2, 7, 1, 8, 0, 9}));
  // This is the order of effect 23 played backwards, so it ends on the two centre columns.
  EXPECT_EQ(starts(24, 10, 3, true), (std::vector<int>{9, 0, 8, 1, 7, 2, 6, 3, 5, 4}));
  // Column 9 closes the first pass because this is the order of StripOrder with n = 10 and k = 5:
  // four groups of two columns, then 8 and 9 alone.
  EXPECT_EQ(starts(25, 10, 3, true), (std::vector<int>{0, 2, 4, 6, 8, 9, 1, 3, 5, 7}));
  EXPECT_EQ(starts(29, 3, 10, false), (std::vector<int>{0, 2, 4, 6, 8, 9, 1, 3, 5, 7}));
  std::vector<int> reversed = starts(26, 10, 3, true);
  // The exact reverse of effect 25, including the place of column 9.
  EXPECT_EQ(reversed, (std::vector<int>{7, 5, 3, 1, 9, 8, 6, 4, 2, 0}));
  // Snake rows over 3 block rows: the middle row first (right to left, being odd), then 2, then 0.
  std::vector<std::pair<int, int>> blocks;
  for (const RevealPiece& p : RevealPieces(19, 0, 0, 8, 12)) blocks.push_back({p.x, p.y});
  // The positions are in pixels and the blocks are 4 by 4, so y = 4 is block row 1.
  EXPECT_EQ(blocks, (std::vector<std::pair<int, int>>{{4, 4}, {0, 4}, {0, 8}, {4, 8}, {0, 0}, {4, 0}}));
  // Snake columns: the same down the block columns, odd ones upwards.
  blocks.clear();
  for (const RevealPiece& p : RevealPieces(15, 0, 0, 12, 8)) blocks.push_back({p.x, p.y});
  EXPECT_EQ(blocks, (std::vector<std::pair<int, int>>{{4, 4}, {4, 0}, {8, 0}, {8, 4}, {0, 0}, {0, 4}}));
  // Width 17 in cells: three a line, the last 1 pixel wide; 7 lines in strips of 4 and 3.
  int narrow = 0;
  for (const RevealPiece& p : RevealPieces(1, 0, 0, 17, 2)) {
    EXPECT_EQ(p.width, p.x == 16 ? 1 : 8);
    narrow += p.width == 1;
  }
  // Two narrow cells on two lines show that a cell is one line high.
  EXPECT_EQ(narrow, 2);
  for (const RevealPiece& p : RevealPieces(9, 0, 0, 2, 7)) EXPECT_EQ(p.height, p.y == 4 ? 3 : 4);
  // Effect 1 on one line: the cells go round from the line's start value.
  std::vector<int> cells = starts(1, 40, 1, true);
  // Divided by 8 these are cells 3, 1, 4, 2, 0: each lies 3 further on than the one before, modulo
  // the 5 cells of the line.
  EXPECT_EQ(cells, (std::vector<int>{24, 8, 32, 16, 0}));
}

namespace {

class RevealTest : public MachineTest {
 protected:
  // A picture on `page` and a different background on page 0.
  static void DrawPicture(int x, int y, int w, int h, int colours) {
    for (int dy = 0; dy < h; ++dy)
      for (int dx = 0; dx < w; ++dx) {
        // The dx / 7 term breaks the repetition of the other two. With 4 colours, columns 8 apart
        // would otherwise match, since 3 * 8 is a multiple of 4, and a piece drawn one cell off
        // could pass unnoticed.
        SetForeground(std::uint16_t((dx * 3 + dy * 5 + dx / 7) % colours));
        DrawPoint(x + dx, y + dy);
      }
  }
  static void DrawBackground(int colours) {
    for (int band = 0; band < 40; ++band) {
      SetForeground(std::uint16_t(band % colours));
      FillRectangle(0, band * 5, 640, 5);
    }
  }
};

}  // namespace

TEST_F(RevealTest, EveryEffectEndsOnThePictureInTheWriteModeFromAPage) {
  PowerOn(pc::Adapter::Ega);
  SetVideoMode(0x10);
  // Neither x = 37 nor the right end at 82 is a multiple of 8, so the effects must handle partly
  // covered bytes at both edges.
  constexpr int x = 37, y = 21, w = 45, h = 19;
  SetDrawPage(1);
  DrawPicture(x, y, w, h, 16);
  SetDrawPage(0);
  DrawBackground(16);
  pc::Picture background = pc::RenderScreen(M());
  // The picture is on page 1, so that page has to be shown while its reference is rendered; page 0
  // then comes back for the effects.
  SetAllPages(1);
  pc::Picture picture = pc::RenderScreen(M());
  SetAllPages(0);
  using Form = void (*)(int, int, int, int, std::uint8_t, int);
  const Form forms[] = {DissolveCellsFromPage, DissolveStripsFromPage, SnakeColumnsFromPage,
                        SnakeRowsFromPage,     SweepColumnsFromPage,   SweepLinesFromPage};
  // Entry i is the first effect of forms[i], and 31 only closes the last group. The forms count
  // their effects from 0: effect 17 is called as number 2 of SnakeColumnsFromPage.
  const int first[] = {1, 9, 15, 19, 23, 27, 31};
  for (int group = 0; group < 6; ++group)
    for (int effect = first[group]; effect < first[group + 1]; ++effect)
      for (std::uint16_t mode : {std::uint16_t(0), std::uint16_t(3)}) {
        SCOPED_TRACE(::testing::Message() << "effect " << effect << " write mode " << mode);
        SetDrawPage(0);
        // Redrawn in write mode 0 before each effect, so that every run starts from the screen
        // saved in background.
        DrawBackground(16);
        SetWriteMode(mode);
        forms[group](x, y, w, h, 1, effect - first[group]);
        SetWriteMode(0);
        std::uint16_t read, draw, shown;
        GetPages(read, draw, shown);
        // The effect reads from page 1, so this checks that it puts the read page back.
        EXPECT_EQ(read, 0);
        pc::Picture after = pc::RenderScreen(M());
        int wrong = 0;
        for (int py = 0; py < 350; ++py)
          for (int px = 0; px < 640; ++px) {
            bool inside = px >= x && px < x + w && py >= y && py < y + h;
            int expected = background.Value(px, py);
            // Mode 3 combines by XOR: picture value 3 over background value 5 must give 6. Pixels
            // outside the rectangle keep the background in both modes.
            if (inside) expected = mode == 0 ? picture.Value(px, py) : expected ^ picture.Value(px, py);
            // Mismatches are counted, so a broken effect gives one failure and not up to 224,000.
            wrong += after.Value(px, py) != expected;
          }
        EXPECT_EQ(wrong, 0);
      }
}

TEST_F(RevealTest, EveryEffectEndsOnThePictureInTheWriteModeFromSlotOne) {
  struct Case {
    pc::Adapter adapter;
    std::uint8_t mode;
    int colours;
  } cases[] = {{pc::Adapter::Cga, 0x04, 4}, {pc::Adapter::Cga, 0x06, 2}, {pc::Adapter::Vga, 0x12, 16}};
  using Form = int (*)(int, int, int, int, int, std::uint8_t, int);
  const Form forms[] = {DissolveCellsFromSlot, DissolveStripsFromSlot, SnakeColumnsFromSlot,
                        SnakeRowsFromSlot,     SweepColumnsFromSlot,   SweepLinesFromSlot};
  const int first[] = {1, 9, 15, 19, 23, 27, 31};
  constexpr int x = 21, y = 13, w = 29, h = 11;
  for (const Case& c : cases) {
    PowerOn(c.adapter);
    SetVideoMode(c.mode);
    DrawPicture(x, y, w, h, c.colours);
    pc::Picture picture = pc::RenderScreen(M());
    std::vector<std::uint8_t> image;
    std::int16_t state = -1;
    std::vector<std::uint8_t> buffer(1 << 16);
    std::uint32_t space = std::uint32_t(buffer.size());
    std::uint32_t n = EncodePicture(buffer.data(), x, y, w, h, space, state);
    // A slot image starts with 4 bytes, the first two holding the encoded length with the low byte
    // first; the encoded picture follows.
    image.assign(4, 0);
    image[0] = std::uint8_t(n), image[1] = std::uint8_t(n >> 8);
    image.insert(image.end(), buffer.begin(), buffer.begin() + n);
    std::int16_t flag = 0;
    LoadImageSlot(image.data(), std::uint32_t(image.size()), flag);
    ASSERT_NE(flag, -1);
    // Mode 12h also counts as 1 bit, because each of its four planes holds one bit per pixel.
    int bits = c.mode == 0x04 ? 2 : 1;
    for (int group = 0; group < 6; ++group)
      for (int effect = first[group]; effect < first[group + 1]; ++effect) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " effect " << effect);
        // This covers the picture on the screen, so from here on its pixels can only come from
        // slot 1.
        DrawBackground(c.colours);
        pc::Picture background = pc::RenderScreen(M());
        SetWriteMode(3);
        forms[group](x, y, w, h, effect - first[group], 0, bits);
        SetWriteMode(0);
        pc::Picture after = pc::RenderScreen(M());
        int wrong = 0;
        for (int py = 0; py < after.height; ++py)
          for (int px = 0; px < after.width; ++px) {
            bool inside = px >= x && px < x + w && py >= y && py < y + h;
            int expected = background.Value(px, py) ^ (inside ? picture.Value(px, py) : 0);
            wrong += after.Value(px, py) != expected;
          }
        EXPECT_EQ(wrong, 0);
      }
    // A fill colour paints the rectangle without reading the slot.
    FreeImageSlot(1);
    ClearScreen(0);
    SnakeRowsFromSlot(x, y, w, h, 0, 1, bits);
    pc::Picture filled = pc::RenderScreen(M());
    for (int py = 0; py < 40; ++py)
      for (int px = 0; px < 80; ++px)
        ASSERT_EQ(filled.Value(px, py), (px >= x && px < x + w && py >= y && py < y + h) ? 1 : 0);
    // An empty slot without a fill colour draws nothing.
    ClearScreen(0);
    SweepLinesFromSlot(x, y, w, h, 0, 0, bits);
    pc::Picture nothing = pc::RenderScreen(M());
    EXPECT_EQ(std::count(nothing.values.begin(), nothing.values.end(), 0), long(nothing.values.size()));
  }
}

TEST_F(RevealTest, EscShowsTheRestAtOnceAndOtherKeysAreDropped) {
  PowerOn(pc::Adapter::Vga);
  SetVideoMode(0x10);
  SetDrawPage(1);
  DrawPicture(0, 0, 64, 32, 16);
  SetAllPages(1);
  pc::Picture picture = pc::RenderScreen(M());
  SetAllPages(0);
  for (std::uint16_t key : {std::uint16_t(0x011B), std::uint16_t(0x1E61)}) {
    // XOR onto zeros gives the picture itself. Without this clearing, the second round would
    // cancel the picture left by the first.
    ClearScreen(0);
    M().PushKey(0x1C0D);  // Enter, dropped
    // Both keys are waiting before the effect starts: first Enter, then Esc in one round and an
    // ordinary letter in the other.
    M().PushKey(key);
    // XOR also reveals pieces drawn twice: if the rest shown after Esc included pieces already
    // drawn, they would turn back to 0.
    SetWriteMode(3);
    DissolveStripsFromPage(0, 0, 64, 32, 1, 2);
    SetWriteMode(0);
    pc::Picture after = pc::RenderScreen(M());
    for (int py = 0; py < 32; ++py)
      for (int px = 0; px < 64; ++px)
        ASSERT_EQ(after.Value(px, py), picture.Value(px, py)) << px << "," << py;
    pc::Regs r;
    // Function 01h of interrupt 16h looks at the key buffer without removing anything and sets the
    // zero flag when it is empty.
    r.set_ah(0x01);
    M().Interrupt(0x16, r);
    EXPECT_TRUE(r.zero()) << "every key was read";
  }
}
