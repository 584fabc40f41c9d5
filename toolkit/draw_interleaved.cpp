// The CGA and Hercules families' routines: pixels packed into bytes (1 or 2
// bits each, the leftmost in the high bits), scan lines spread over banks
// 2000h apart: two banks on the CGA (odd lines in the second), four on the
// Hercules card (line y in bank y mod 4). The write mode combines the
// colour's bits with the pixel's; the PCjr/Tandy family and the text modes
// draw nothing.
#include "bios.h"
#include "draw_family.h"
#include "kernel.h"

namespace toolkit {

namespace {

// Shifting a pixel value left by `shift` puts it in place in the byte at `offset`; shifting that
// byte right by `shift` brings it down again.
struct PixelAt {
  std::uint16_t offset;
  int shift;  // of the pixel's bits inside the byte
};

// Gives the byte and shift of a pixel without testing the clip window; the segment argument is
// ignored. With 2 bits per pixel, two banks and 80 bytes per line, x = 5, y = 3 lies in bank 1,
// row 1, byte 1: offset 2000h + 80 + 1 = 2051h, and shift 8 - 2 - 2 = 4.
PixelAt Locate(const KernelState& k, std::uint16_t, int x, int y) {
  int banks = k.family == kFamilyHercules ? 4 : 2;
  int bit = x * k.bitsPerPixel;
  std::uint16_t offset = std::uint16_t((y % banks) * 0x2000 + (y / banks) * k.bytesPerLine + bit / 8);
  return {offset, 8 - k.bitsPerPixel - bit % 8};
}

std::uint8_t PixelMask(const KernelState& k) { return std::uint8_t((1 << k.bitsPerPixel) - 1); }

// Bits outside `mask` come back unchanged in each mode. With old E4h, mask 30h and pattern 55h,
// the pixel 10b meets 01b: replacing gives D4h, mode 1 (and) C4h, modes 2 (or) and 3 (exclusive
// or) both F4h.
std::uint8_t Combine(std::uint8_t old, std::uint8_t mask, std::uint8_t pattern, int writeMode) {
  switch (writeMode) {
    case 1:
      // The ones of ~mask keep the and from clearing the neighbouring pixels.
      return std::uint8_t(old & (pattern | ~mask));
    case 2:
      return std::uint8_t(old | (pattern & mask));
    case 3:
      return std::uint8_t(old ^ (pattern & mask));
    default:
      return std::uint8_t((old & ~mask) | (pattern & mask));
  }
}

// One pixel of the draw page gets `pattern`'s bits, combined by `writeMode`.
void PutPixel(const KernelState& k, int x, int y, std::uint8_t pattern, int writeMode) {
  // The test must come before Locate, whose remainders and divisions would go negative for
  // coordinates left of or above the page.
  if (!InsideClip(k, x, y)) return;
  PixelAt at = Locate(k, k.drawSegment, x, y);
  std::uint8_t mask = std::uint8_t(PixelMask(k) << at.shift);
  pc::Machine& m = Hardware();
  m.WriteByte(k.drawSegment, at.offset,
              Combine(m.ReadByte(k.drawSegment, at.offset), mask, pattern, writeMode));
}

bool PatternBit(const std::uint8_t* bits, int rowBytes, int dx, int dy) {
  return (bits[dy * rowBytes + dx / 8] >> (7 - dx % 8)) & 1;
}

// The pattern is masked but never shifted on its way to the screen, so it has to hold the colour
// at each pixel position of the byte.
void Plot(KernelState& k, int x, int y) { PutPixel(k, x, y, k.foregroundPattern, k.writeMode); }

std::uint8_t ReadPixel(KernelState& k, int x, int y) {
  PixelAt at = Locate(k, k.drawSegment, x, y);
  return std::uint8_t((Hardware().ReadByte(k.drawSegment, at.offset) >> at.shift) & PixelMask(k));
}

// Clips first, then combines each byte once with a mask of its pixels. With 2 bits per pixel, x =
// 3 and length 6 give the masks 03h, FFh and C0h. A length of zero or less leaves the loop without
// a pass.
void HorizontalRun(KernelState& k, int x, int y, int length) {
  if (y < k.clipTop || y >= k.clipBottom) return;
  int left = std::max(x, int(k.clipLeft)), right = std::min(x + length, int(k.clipRight));
  pc::Machine& m = Hardware();
  int perByte = 8 / k.bitsPerPixel;
  for (int px = left; px < right;) {
    // The pixels of this byte inside the run, as one mask.
    PixelAt at = Locate(k, k.drawSegment, px, y);
    std::uint8_t mask = 0;
    // First pixel of the next byte: with four pixels a byte, px = 5 gives 8.
    int byteEnd = (px / perByte + 1) * perByte;
    // Moves px on to the next byte, while `at` keeps the offset of the byte being collected.
    for (; px < right && px < byteEnd; ++px)
      mask = std::uint8_t(mask | (PixelMask(k) << Locate(k, 0, px, y).shift));
    m.WriteByte(k.drawSegment, at.offset,
                Combine(m.ReadByte(k.drawSegment, at.offset), mask, k.foregroundPattern, k.writeMode));
  }
}

// Neighbouring lines lie in different banks, so each pixel is located anew, and Plot clips each
// one.
void VerticalRun(KernelState& k, int x, int y, int length) {
  for (int py = y; py < y + length; ++py) Plot(k, x, py);
}

// Clear bits leave the screen as it is. Each pattern row starts on a new byte, so a width of 12
// takes 2 bytes a row.
void PatternTransparent(KernelState& k, int x, int y, int width, int height, const std::uint8_t* bits) {
  int rowBytes = (width + 7) / 8;
  for (int dy = 0; dy < height; ++dy)
    for (int dx = 0; dx < width; ++dx)
      if (PatternBit(bits, rowBytes, dx, dy)) Plot(k, x + dx, y + dy);
}

// The tile is aligned to the rectangle's own corner, not to the screen's: pixel (x, y) gets the
// tile's first bit.
void FillWithTile(KernelState& k, int x, int y, int width, int height, int tileWidth, int tileHeight,
                  const std::uint8_t* tile) {
  // Zero sizes would divide by zero in the remainders below.
  if (tileWidth <= 0 || tileHeight <= 0) return;
  int rowBytes = (tileWidth + 7) / 8;
  for (int dy = 0; dy < height; ++dy)
    for (int dx = 0; dx < width; ++dx)
      if (PatternBit(tile, rowBytes, dx % tileWidth, dy % tileHeight)) Plot(k, x + dx, y + dy);
}

// Clear bits are drawn too, in the background pattern, and both colours go through the write mode.
void PatternOpaque(KernelState& k, int x, int y, int width, int height, const std::uint8_t* bits) {
  int rowBytes = (width + 7) / 8;
  for (int dy = 0; dy < height; ++dy)
    for (int dx = 0; dx < width; ++dx)
      PutPixel(k, x + dx, y + dy,
               PatternBit(bits, rowBytes, dx, dy) ? k.foregroundPattern : k.backgroundPattern, k.writeMode);
}

void GlyphOpaque(KernelState& k, int x, int y, const std::uint8_t* glyph) {
  PatternOpaque(k, x, y, 8, k.glyphHeight, glyph);
}

// Rows are packed like screen bytes but start at the high bits whatever the screen x. With 2 bits
// per pixel, dx = 5 is bit 10: byte 1, shifted right by 4.
std::uint8_t RowPixel(const std::uint8_t* row, int bitsPerPixel, int dx) {
  int bit = dx * bitsPerPixel;
  return std::uint8_t((row[bit / 8] >> (8 - bitsPerPixel - bit % 8)) & ((1 << bitsPerPixel) - 1));
}

// `extraStride` is the number of bytes to pass over after each row, for a source wider than the
// part drawn. Clipped pixels still advance dx, so the visible ones keep their place in the source.
void PutImageRows(KernelState& k, int x, int y, int width, int height, const std::uint8_t* rows,
                  int extraStride) {
  int stride = ImageRowBytes(k, width) + extraStride;
  for (int dy = 0; dy < height; ++dy) {
    const std::uint8_t* row = rows + std::size_t(dy) * std::size_t(stride);
    for (int dx = 0; dx < width; ++dx) {
      std::uint8_t value = RowPixel(row, k.bitsPerPixel, dx);
      PixelAt at = Locate(k, k.drawSegment, x + dx, y + dy);
      // The value is moved to its place in the screen byte first, because PutPixel only masks its
      // pattern.
      PutPixel(k, x + dx, y + dy, std::uint8_t(value << at.shift), k.writeMode);
    }
  }
}

// Reads from the read page, where ReadPixel uses the draw page, and ignores the clip window.
// PutImageRows takes the result back with an extraStride of 0.
void GetImageRows(KernelState& k, int x, int y, int width, int height, std::uint8_t* rows) {
  int rowBytes = ImageRowBytes(k, width);
  for (int dy = 0; dy < height; ++dy) {
    std::uint8_t* row = rows + std::size_t(dy) * std::size_t(rowBytes);
    // The pixels are or-ed in below, so the row must start at zero; this also leaves the padding
    // bits at its end zero.
    for (int i = 0; i < rowBytes; ++i) row[i] = 0;
    for (int dx = 0; dx < width; ++dx) {
      PixelAt at = Locate(k, k.readSegment, x + dx, y + dy);
      std::uint8_t value =
          std::uint8_t((Hardware().ReadByte(k.readSegment, at.offset) >> at.shift) & PixelMask(k));
      int bit = dx * k.bitsPerPixel;
      row[bit / 8] = std::uint8_t(row[bit / 8] | value << (8 - k.bitsPerPixel - bit % 8));
    }
  }
}

void NoPages(KernelState&, int, int) {}

// The do-nothing routines.
void NoPlot(KernelState&, int, int) {}
std::uint8_t NoRead(KernelState&, int, int) { return 0; }
void NoRun(KernelState&, int, int, int) {}
void NoPattern(KernelState&, int, int, int, int, const std::uint8_t*) {}
void NoTile(KernelState&, int, int, int, int, int, int, const std::uint8_t*) {}
void NoPut(KernelState&, int, int, int, int, const std::uint8_t*, int) {}
void NoGet(KernelState&, int, int, int, int, std::uint8_t*) {}
void NoGlyph(KernelState&, int, int, const std::uint8_t*) {}

}  // namespace

// Left and top belong to the window, right and bottom lie just outside it.
bool InsideClip(const KernelState& k, int x, int y) {
  return x >= k.clipLeft && x < k.clipRight && y >= k.clipTop && y < k.clipBottom;
}

// Rounds up to whole bytes: 5 pixels of 2 bits take 2 bytes.
int ImageRowBytes(const KernelState& k, int width) { return (width * k.bitsPerPixel + 7) / 8; }

// The entries are matched to RoutineSet's members by position. Some share a signature, such as the
// two runs, so swapping them would still compile.
const RoutineSet& InterleavedRoutines() {
  static constexpr RoutineSet kSet = {
      Plot,         ReadPixel,    HorizontalRun, VerticalRun, PatternTransparent, FillWithTile, PatternOpaque,
      PutImageRows, GetImageRows, NoPages,       NoPages,     GlyphOpaque};
  return kSet;
}

constexpr RoutineSet kNoRoutines = {NoPlot,    NoRead, NoRun, NoRun,   NoPattern, NoTile,
                                    NoPattern, NoPut,  NoGet, NoPages, NoPages,   NoGlyph};

const RoutineSet& NoRoutines() { return kNoRoutines; }

}  // namespace toolkit
