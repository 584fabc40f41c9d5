// A graphics screen for a text terminal: the rendered picture scaled into a
// grid of character cells, each cell two picture rows (the upper half block
// in one colour over the other), in the 16 colours of the PC.
#pragma once

#include <cstdint>
#include <vector>

#include "renderer.h"

namespace pc {

struct HalfBlockCell {
  std::uint8_t top = 0, bottom = 0;  // colour numbers 0 to 15 (PC order: 1 blue, 4 red)
  bool operator==(const HalfBlockCell&) const = default;
};

struct HalfBlockScreen {
  int columns = 0, rows = 0;
  std::vector<HalfBlockCell> cells;  // row by row
  const HalfBlockCell& At(int column, int row) const { return cells[std::size_t(row * columns + column)]; }
  bool operator==(const HalfBlockScreen&) const = default;
};

// The nearest of the 16 colours.
std::uint8_t NearestPcColour(Rgb colour);

// Each half cell shows its part of the picture: the colour most of its
// pixels have, unless some of them differ from the picture's background (its
// commonest colour); then the commonest of those, so thin lines and text stay.
HalfBlockScreen ScaleToHalfBlocks(const Picture& picture, int columns, int rows);

}  // namespace pc
