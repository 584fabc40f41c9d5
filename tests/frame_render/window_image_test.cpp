// The window layer's contents and the kernel's cell writes that a composed
// frame goes through, read back from video memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

// Cells written at a place leave what setting the text position there and
// writing them leaves: the cells, the count, the text position, the BIOS
// cursor, the adapter's latches and its cursor; on the screen's edges, off
// it, with no cells, with transparent glyphs, inside a cursor batch and with
// a bit mask that mixes the latches into the bytes written. Cells stored
// there (StoreCells) are the same cells; with that bit mask none are stored.
TEST_F(WindowImage, CellsAtAPlaceWriteAsPositionThenCells) {
  struct Case {
    int row, column, count;
    bool transparent, batch;
    bool latched = false;  // the graphics controller's bit mask F0h
  };
  const Case cases[] = {
      {2, 10, 5, false, false}, {2, 77, 5, false, false},       {24, 0, 80, false, false},
      {0, 79, 1, false, true},  {25, 0, 2, false, false},       {0, 80, 1, false, false},
      {-1, 3, 2, false, false}, {3, 5, 0, false, true},         {6, 40, 12, true, false},
      {7, 78, 4, true, true},   {9, 20, 6, false, false, true}, {24, 75, 5, false, true, true},
  };
  struct State {
    int written = 0, row = 0, column = 0;
    std::uint16_t biosCursor = 0;
    pc::PlaneBytes latches{};
    std::uint8_t crtcHigh = 0, crtcLow = 0;
    std::string cells;
    bool operator==(const State&) const = default;
  };
  pc::Machine& m = pc::TheMachine();
  auto crtc = [&](std::uint8_t index) {
    m.Out(0x3D4, index);
    return m.In(0x3D5);
  };
  for (const Case& test : cases) {
    std::vector<std::uint8_t> pairs;
    for (int k = 0; k < test.count; ++k)
      pairs.insert(pairs.end(), {std::uint8_t('A' + k % 26), std::uint8_t(0x31 + k)});
    State states[3];
    bool stored = false;
    for (int way = 0; way < 3; ++way) {
      for (int i = 0; i < 80 * 25; ++i) Put(i / 80, i % 80, '.', std::uint8_t(0x07 + i % 3));
      toolkit::SetTextOptions(test.transparent ? 1 : 0);
      m.Out(0x3CE, 8);
      m.Out(0x3CF, test.latched ? 0xF0 : 0xFF);
      toolkit::SetTextPosition(12, 34);
      m.ReadByte(0xB800, 1);  // the latches from a cell of its own
      State& state = states[way];
      {
        std::optional<toolkit::CursorBatch> batch;
        if (test.batch) batch.emplace();
        if (way == 0) {
          if (toolkit::SetTextPosition(test.row, test.column) == 0)
            state.written = toolkit::WriteCells(pairs.data(), test.count);
        } else if (way == 1) {
          state.written = toolkit::WriteCellsAt(test.row, test.column, pairs.data(), test.count);
        } else {
          stored = toolkit::StoreCells(test.row, test.column, pairs.data(), test.count);
        }
      }
      toolkit::SetTextOptions(0);
      m.Out(0x3CE, 8);
      m.Out(0x3CF, 0xFF);
      toolkit::GetTextPosition(state.row, state.column);
      state.biosCursor = m.ReadWord(0x40, 0x50);
      state.latches = m.video().memory().latches();
      state.crtcHigh = crtc(0x0E);
      state.crtcLow = crtc(0x0F);
      for (int i = 0; i < 80 * 25; ++i)
        state.cells += {char(Char(i / 80, i % 80)), char(Attr(i / 80, i % 80))};
    }
    EXPECT_TRUE(states[0] == states[1]) << "row " << test.row << ", column " << test.column << ", count "
                                        << test.count << ", transparent " << test.transparent;
    EXPECT_EQ(states[1].written, std::max(0, std::min(test.count, 80 - test.column)) *
                                     (test.row >= 0 && test.row < 25 && test.column < 80))
        << "row " << test.row << ", column " << test.column;
    // Stored, the same cells (the text screen stores the bytes unchanged);
    // nothing where the cells are transparent or the place is off the screen.
    const bool onScreen = test.row >= 0 && test.row < 25 && test.column >= 0 && test.column < 80;
    EXPECT_EQ(stored, onScreen && !test.transparent && !test.latched)
        << "row " << test.row << ", column " << test.column;
    EXPECT_EQ(states[2].cells, stored ? states[1].cells : states[2].cells) << "row " << test.row;
    if (!stored) {
      // Nothing stored: the screen as it was before.
      std::string before;
      for (int i = 0; i < 80 * 25; ++i) before += {'.', char(0x07 + i % 3)};
      EXPECT_EQ(states[2].cells, before) << "row " << test.row << ", column " << test.column;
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
