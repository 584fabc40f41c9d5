// The picture of a graphics screen scaled into terminal cells: two picture
// rows a cell, thin lines kept, colours the nearest of the PC's 16.
#include <gtest/gtest.h>

#include "pc/half_blocks.h"

namespace {

pc::Picture Blank(int width, int height) {
  pc::Picture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(std::size_t(width * height), 0);
  p.palette[0] = {0, 0, 0};
  p.palette[1] = {0xFF, 0xFF, 0xFF};
  p.palette[2] = {0x00, 0x00, 0xAA};
  p.palette[3] = {0xAA, 0x55, 0x00};
  return p;
}

TEST(HalfBlocks, ThinLinesAndAreasKeepTheirCells) {
  pc::Picture p = Blank(640, 480);
  for (int x = 0; x < 640; ++x) p.pixels[std::size_t(250 * 640 + x)] = 1;  // one white row
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 64; ++x) p.pixels[std::size_t(y * 640 + x)] = 2;  // a blue block, top left
  pc::HalfBlockScreen s = pc::ScaleToHalfBlocks(p, 80, 25);
  ASSERT_EQ(s.cells.size(), 80u * 25u);
  // Row 250 of 480 falls in half row 26 of 50: the upper half of cell row 13.
  EXPECT_EQ(s.At(40, 13).top, 15);
  EXPECT_EQ(s.At(40, 13).bottom, 0);
  EXPECT_EQ(s.At(40, 12), (pc::HalfBlockCell{0, 0}));
  // 96 rows are 10 half rows (5 cells), 64 columns 8 cells.
  EXPECT_EQ(s.At(0, 0), (pc::HalfBlockCell{1, 1}));
  EXPECT_EQ(s.At(7, 4), (pc::HalfBlockCell{1, 1}));
  EXPECT_EQ(s.At(8, 4), (pc::HalfBlockCell{0, 0}));
  EXPECT_EQ(s.At(7, 5), (pc::HalfBlockCell{0, 0}));
}

TEST(HalfBlocks, NearestColours) {
  EXPECT_EQ(pc::NearestPcColour({0xAA, 0x55, 0x00}), 6);  // brown
  EXPECT_EQ(pc::NearestPcColour({0xFF, 0xFF, 0x50}), 14);
  EXPECT_EQ(pc::NearestPcColour({0x10, 0x00, 0x00}), 0);
}

}  // namespace
