/*
 * Reduces a picture of up to 256 palette colours to a grid of cells with two of 16 colours each.
 * ScaleToHalfBlocks first maps the palette through NearestPcColour and finds the commonest colour
 * of the whole picture, then picks a colour for the pixels under each half cell. Counting is done
 * after the mapping, so palette entries that fall on the same PC colour add up.
 */
#include "half_blocks.h"

#include <array>

namespace pc {

namespace {

constexpr std::uint8_t kPcColours[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                         0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

int Distance(Rgb a, Rgb b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

std::uint8_t NearestPcColour(Rgb colour) {
  std::uint8_t best = 0;
  int bestDistance = 1 << 30;
  for (std::uint8_t i = 0; i < 16; ++i) {
    int d = Distance(colour, EgaColour(kPcColours[i]));
    // Strictly less, so of two equally near colours the lower number wins.
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

HalfBlockScreen ScaleToHalfBlocks(const Picture& picture, int columns, int rows) {
  HalfBlockScreen out;
  out.columns = columns;
  out.rows = rows;
  out.cells.assign(std::size_t(columns * rows), {});
  if (picture.width == 0 || picture.height == 0 || columns <= 0 || rows <= 0) return out;
  // Each palette entry once to its PC colour, then the picture's background.
  std::array<std::uint8_t, 256> colourOf{};
  for (int i = 0; i < 256; ++i) colourOf[i] = NearestPcColour(picture.palette[i]);
  std::array<long, 16> overall{};
  for (std::uint8_t index : picture.pixels) ++overall[colourOf[index]];
  int background = 0;
  for (int c = 1; c < 16; ++c)
    if (overall[c] > overall[background]) background = c;

  auto sample = [&](int x0, int x1, int y0, int y1) {
    std::array<int, 16> count{};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ++count[colourOf[picture.Index(x, y)]];
    int best = -1;
    // With 30 background pixels and 2 of colour 7 the half cell becomes 7; the background is left
    // only where nothing else occurs.
    for (int c = 0; c < 16; ++c)
      if (c != background && count[c] > 0 && (best < 0 || count[c] > count[best])) best = c;
    return std::uint8_t(best < 0 ? background : best);
  };
  const int halves = rows * 2;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      // At least one pixel wide, so a picture narrower than the grid repeats pixels: 40 pixels
      // over 80 columns give columns 2 and 3 both pixel 1.
      int x0 = column * picture.width / columns,
          x1 = std::max(x0 + 1, (column + 1) * picture.width / columns);
      auto half = [&](int h) {
        int y0 = h * picture.height / halves, y1 = std::max(y0 + 1, (h + 1) * picture.height / halves);
        return sample(x0, std::min(x1, picture.width), y0, std::min(y1, picture.height));
      };
      out.cells[std::size_t(row * columns + column)] = {half(2 * row), half(2 * row + 1)};
    }
  return out;
}

}  // namespace pc
