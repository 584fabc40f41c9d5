// The window layer's contents and the kernel's cell writes that a composed
// frame goes through, read back from video memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "toolkit/draw_text.h"
#include "toolkit/kernel.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/window.h"

namespace {

class WindowImage : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::Settings settings;
    settings.strict = true;
    pc::TheMachine().PowerOn(settings);
    toolkit::TheToolkit() = toolkit::ToolkitState{};
    toolkit::SetVideoMode(3);
    for (int i = 0; i < 80 * 25; ++i) Put(i / 80, i % 80, '.', 0x07);
  }
  static void Put(int row, int column, std::uint8_t c, std::uint8_t a) {
    pc::TheMachine().WriteByte(0xB800, std::uint16_t((row * 80 + column) * 2), c);
    pc::TheMachine().WriteByte(0xB800, std::uint16_t((row * 80 + column) * 2 + 1), a);
  }
  static std::uint8_t Char(int row, int column) {
    return pc::TheMachine().ReadByte(0xB800, std::uint16_t((row * 80 + column) * 2));
  }
  static std::uint8_t Attr(int row, int column) {
    return pc::TheMachine().ReadByte(0xB800, std::uint16_t((row * 80 + column) * 2 + 1));
  }
  static std::string Row(int row, int from, int count) {
    std::string s;
    for (int c = from; c < from + count; ++c) s += char(Char(row, c));
    return s;
  }

  toolkit::WindowStyle style_ = toolkit::kShellDefaultStyle;
};

TEST_F(WindowImage, CellsStopAtTheLastColumn) {
  toolkit::SetTextPosition(2, 78);
  const std::uint8_t pairs[] = {'a', 0x1E, 'b', 0x2F, 'c', 0x4E, 0, 0};
  EXPECT_EQ(toolkit::WriteCells(pairs), 2);
  EXPECT_EQ(Row(2, 78, 2), "ab");
  EXPECT_EQ(Attr(2, 78), 0x1E);
  EXPECT_EQ(Attr(2, 79), 0x2F);
  EXPECT_EQ(Row(3, 0, 1), ".") << "nothing wraps to the next row";
  const std::uint8_t none[] = {0, 0x1E};
  EXPECT_EQ(toolkit::WriteCells(none), 0);
}

// Pairs given with their count write what the same pairs with a
// terminating pair write: the cells, the count and the text position, also
// where the row ends first.
TEST_F(WindowImage, CountedCellsWriteAsTerminatedOnes) {
  for (int column : {0, 70, 78, 79}) {
    for (int count : {1, 3, 10}) {
      std::vector<std::uint8_t> pairs;
      for (int k = 0; k < count; ++k)
        pairs.insert(pairs.end(), {std::uint8_t('a' + k), std::uint8_t(0x10 + k)});
      std::vector<std::uint8_t> terminated = pairs;
      terminated.insert(terminated.end(), {0, 0});
      toolkit::SetTextPosition(4, column);
      const int expected = toolkit::WriteCells(terminated.data());
      int row = 0, at = 0;
      toolkit::GetTextPosition(row, at);
      const std::string cells = Row(4, 0, 80);
      for (int c = 0; c < 80; ++c) Put(4, c, '.', 0x07);
      toolkit::SetTextPosition(4, column);
      EXPECT_EQ(toolkit::WriteCells(pairs.data(), count), expected) << column << ", " << count;
      int row2 = 0, at2 = 0;
      toolkit::GetTextPosition(row2, at2);
      EXPECT_EQ(row2, row);
      EXPECT_EQ(at2, at) << column << ", " << count;
      EXPECT_EQ(Row(4, 0, 80), cells) << column << ", " << count;
      for (int c = column; c < std::min(80, column + count); ++c) EXPECT_EQ(Attr(4, c), 0x10 + (c - column));
      for (int c = 0; c < 80; ++c) Put(4, c, '.', 0x07);
    }
  }
}

TEST_F(WindowImage, TransparentCellsKeepTheirBackground) {
  Put(0, 0, 'x', 0x40);
  toolkit::SetTextOptions(1);
  toolkit::SetTextPosition(0, 0);
  const std::uint8_t pairs[] = {'y', 0x1E, 0, 0};
  toolkit::WriteCells(pairs);
  EXPECT_EQ(Char(0, 0), 'y');
  EXPECT_EQ(Attr(0, 0), 0x4E);
}

TEST_F(WindowImage, ContentsPadTheRestWithTheTextColours) {
  style_.text = {14, 1};
  const std::vector<std::uint8_t> chars = {'a', 'b', 'c', 'd'};  // two lines of two
  toolkit::WindowDescriptor w;
  w.characters = chars.data();
  w.lineLength = 2;
  w.lineCount = 2;
  w.controlFlags = toolkit::kWindowContents;
  w.row = 5;
  w.column = 10;
  w.width = 3;
  w.height = 3;
  EXPECT_EQ(toolkit::DrawWindow(style_, w), 0);
  EXPECT_EQ(Row(5, 10, 4), "ab .");
  EXPECT_EQ(Row(6, 10, 4), "cd .");
  EXPECT_EQ(Row(7, 10, 4), "   .");
  EXPECT_EQ(Attr(7, 12), 0x1E);
}

TEST_F(WindowImage, SparseContentsPassOverBlanksAndNuls) {
  style_.text = {14, 1};
  const std::vector<std::uint8_t> chars = {'a', ' ', ' ', 0, 'e'};
  const std::vector<std::uint8_t> attrs = {0x1E, 0x1E, 0x4F, 0x4F, 0x2F};
  toolkit::WindowDescriptor w;
  w.characters = chars.data();
  w.attributes = attrs.data();
  w.lineLength = 5;
  w.lineCount = 1;
  w.controlFlags = toolkit::kWindowSparseContents;
  w.width = 6;
  w.height = 2;
  toolkit::DrawWindow(style_, w);
  EXPECT_EQ(Row(0, 0, 7), "a. .e..");
  EXPECT_EQ(Attr(0, 1), 0x07) << "a blank on the text background is passed over";
  EXPECT_EQ(Attr(0, 2), 0x4F) << "a blank on another background is written";
  EXPECT_EQ(Attr(0, 3), 0x07) << "a NUL is passed over";
  EXPECT_EQ(Attr(0, 4), 0x2F);
  EXPECT_EQ(Row(1, 0, 6), "......") << "nothing is padded";
}

}  // namespace
