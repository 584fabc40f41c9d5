// The screen model itself, on hand-written terminal output.
#include <gtest/gtest.h>

#include "ansi_screen.h"

namespace {

using tests::AnsiScreen;

// Feeds the screen model escape sequences written by hand and checks the resulting cells, colours
// and bells, with rows and columns counted from 1.
TEST(AnsiScreen, PositionsTextAndColours) {
  AnsiScreen screen;
  screen.FeedUtf8("\x1b[37;44;1m\x1b[2J\x1b[3;5HПривет\x1b[37;41;1m\x1b[24;10H - OШИБKA - \a");
  EXPECT_EQ(screen.Text(3, 5, 6), "Привет");
  EXPECT_EQ(screen.AttrAt(3, 5), tests::kBrightWhiteOnBlue);
  EXPECT_EQ(screen.AttrAt(1, 1), tests::kBrightWhiteOnBlue);  // cleared in blue
  EXPECT_EQ(screen.Text(24, 10, 12), " - OШИБKA - ");
  EXPECT_TRUE(screen.UniformAttr(24, 10, 12, tests::kBrightWhiteOnRed));
  // Column 9 keeps the blue of the clear and the red text starts at column 10, so this span is
  // mixed.
  EXPECT_FALSE(screen.UniformAttr(24, 9, 2, tests::kBrightWhiteOnRed));
  EXPECT_EQ(screen.BellCount(), 1);
  // Twelve characters from column 10 end at 21, which leaves the cursor at 22.
  EXPECT_EQ(screen.Bells()[0], std::make_pair(24, 22));
}

TEST(AnsiScreen, SplitSequencesAndCharactersAcrossFeeds) {
  AnsiScreen screen;
  const std::string text = "\x1b[5;7HЖ\x1b[0m";
  // One byte at a time splits both the escape sequences and the two-byte letter.
  for (char ch : text) screen.FeedUtf8(std::string(1, ch));
  EXPECT_EQ(screen.Text(5, 7, 1), "Ж");
  EXPECT_EQ(screen.CurrentAttr(), tests::kWhiteOnBlack);
}

TEST(AnsiScreen, ClearsLinesAndScrolls) {
  AnsiScreen screen;
  screen.FeedUtf8("\x1b[2;1Habcdef\x1b[2;3H\x1b[K");
  EXPECT_EQ(screen.TrimmedRow(2), "ab");
  screen.FeedUtf8("\x1b[24;1Hlast\r\nnew");
  EXPECT_EQ(screen.TrimmedRow(23), "last");
  EXPECT_EQ(screen.TrimmedRow(24), "new");
  EXPECT_EQ(screen.TrimmedRow(1), "ab");  // row 2 moved up
  screen.FeedUtf8("\x1b[1;79HXYZ");       // deferred wrap at column 80
  EXPECT_EQ(screen.Text(1, 79, 2), "XY");
  EXPECT_EQ(screen.Text(2, 1, 1), "Z");
}

TEST(AnsiScreen, Cp866Bytes) {
  AnsiScreen screen;
  // Six bytes of cursor movement and three CP866 letters make 9.
  screen.FeedCp866(std::string("\x1b[1;1H\x8F\xE0\xA8", 9));
  EXPECT_EQ(screen.Text(1, 1, 3), "При");
}

}  // namespace
