// The kernel's routine set: the memory-layout routines of one driver family
// (EGA/VGA planes through the graphics controller; the interleaved banks of
// the CGA and Hercules; nothing for the PCjr/Tandy family and text modes),
// installed by the mode set. Every drawing operation reaches video memory
// only through them. Coordinates are pixels of the draw page, already
// limited to the clip window by the caller except where a routine says so.
#pragma once

#include <cstdint>

namespace toolkit {

struct KernelState;

struct RoutineSet {
  // 0: one pixel in the foreground colour, with the write mode.
  void (*plot)(KernelState& k, int x, int y);
  // 1: the colour of a pixel of the draw page.
  std::uint8_t (*readPixel)(KernelState& k, int x, int y);
  // 2, 3: runs in the foreground colour.
  void (*horizontalRun)(KernelState& k, int x, int y, int length);
  void (*verticalRun)(KernelState& k, int x, int y, int length);
  // 4: a 1-bit pattern row by row (rows of (width + 7) / 8 bytes); its 1 bits
  // in the foreground colour with the write mode. Clips by itself.
  void (*patternTransparent)(KernelState& k, int x, int y, int width, int height, const std::uint8_t* bits);
  // 5: a tile repeated over a rectangle, its 1 bits in the foreground colour.
  void (*fillWithTile)(KernelState& k, int x, int y, int width, int height, int tileWidth, int tileHeight,
                       const std::uint8_t* tile);
  // 6: a 1-bit pattern, 1 bits in the foreground and 0 bits in the background colour.
  void (*patternOpaque)(KernelState& k, int x, int y, int width, int height, const std::uint8_t* bits);
  // 7, 8: image rows (see ImageRowBytes) to and from the draw and read page.
  void (*putImageRows)(KernelState& k, int x, int y, int width, int height, const std::uint8_t* rows,
                       int extraStride);
  void (*getImageRows)(KernelState& k, int x, int y, int width, int height, std::uint8_t* rows);
  // 9 (moving a rectangle up inside the draw page) is used by no operation.
  // 10, 11: whole pages (EGA/VGA only).
  void (*copyPage)(KernelState& k, int destination, int source);
  void (*exchangePages)(KernelState& k, int a, int b);
  // 12, 13: one glyph, opaque, at a pixel position of its cell.
  void (*glyphOpaque)(KernelState& k, int x, int y, const std::uint8_t* glyph);
};

const RoutineSet& PlanarRoutines();       // family 1
const RoutineSet& InterleavedRoutines();  // families 0 and 3
const RoutineSet& NoRoutines();           // family 4 and text modes
// The same set as an object, for a state that starts with it at compile time.
extern const RoutineSet kNoRoutines;

// Where drawing may put pixels: left/top inclusive, right/bottom exclusive.
bool InsideClip(const KernelState& k, int x, int y);

// Bytes of one row of image data in one plane.
int ImageRowBytes(const KernelState& k, int width);

// The EGA/VGA registers written one 16-bit output each (index, value).
void WriteGraphicsRegister(std::uint8_t index, std::uint8_t value);
void WriteSequencerRegister(std::uint8_t index, std::uint8_t value);
// The nine saved register values back into the adapter.
void RestoreEgaRegisters(const KernelState& k);

}  // namespace toolkit
