// The picture the display shows, made from the adapter's state as its
// display side scans it out: the mode registers, the display start, the
// palette and the planes or the plain memory; text screens drawn with the
// BIOS fonts. Every front end that shows pixels shows this picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vga_attribute.h"

namespace pc {

class Machine;

// An indexed picture at the mode's own resolution (320 x 200, 640 x 350 and
// so on; text screens at 8 pixels a column and the cell height a row).
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width x height palette indices, row by row
  std::array<Rgb, 256> palette{};
  // Graphics modes: each pixel's own bits in video memory (plane bits from
  // plane 0 up, or the packed pixel), before any palette.
  std::vector<std::uint8_t> values;
  bool graphics = false;  // a graphics mode, not a text screen

  std::uint8_t Value(int x, int y) const {
    return values[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  }
  std::uint8_t Index(int x, int y) const {
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  }
  Rgb At(int x, int y) const { return palette[Index(x, y)]; }
  bool SameLook(const Picture& other) const;  // same size and the same colour at every pixel
};

Picture RenderScreen(Machine& m);

}  // namespace pc
