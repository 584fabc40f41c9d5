// The drawing operations of the graphics kernel, over the routine set.
#include "drawing.h"

#include <vector>

#include "bios.h"
#include "pc/vga_graphics.h"
#include "pc/vga_sequencer.h"

namespace toolkit {

namespace {

// Turns drawing calls into the few primitives of the current mode's routine set: points, runs,
// patterns, image rows and page copies. Rectangles and filled ellipses go to the run routines
// directly. Lines, and ellipse outlines that are not plain pixels, go point by point through
// DrawPenPoint, which takes one bit of the line pattern and then draws the pen's shape. The kernel
// state carries over between calls: the pattern keeps its rotation, LineTo starts at the stored
// position, and a row skip waits for the next PutImageRows. ClearScreen alone writes display
// memory itself.
const RoutineSet& Routines() { return *Kernel().routines; }

bool Graphics(const KernelState& k) { return k.tableIndex != kTextIndex; }

// Rotates the line pattern left by one; whether the bit shifted out is 1.
bool NextPatternBit(KernelState& k) {
  // The bit shifted out comes back in at the bottom, so 16 points restore the pattern. 0x8001
  // gives 1 and becomes 0x0003.
  bool bit = k.pen.linePattern & 0x8000;
  k.pen.linePattern = std::uint16_t(k.pen.linePattern << 1 | (bit ? 1 : 0));
  return bit;
}

// Bytes of machine memory from a far address on (crossing 64 KB as it goes).
std::vector<std::uint8_t> FarBytes(pc::FarPtr p, std::size_t count) {
  std::vector<std::uint8_t> out(count);
  std::uint32_t linear = p.linear();
  for (std::size_t i = 0; i < count; ++i) {
    // Each byte gets its own segment and an offset below 16, so no offset can wrap at 64 KB:
    // linear 0x12345 is read as 1234:0005.
    std::uint32_t a = linear + std::uint32_t(i);
    out[i] = Hardware().ReadByte(std::uint16_t(a >> 4), std::uint16_t(a & 0x0F));
  }
  return out;
}

// Width and height must be at least 1, which the callers check: with 0 the far edges would land at
// x - 1 and y - 1.
void Outline(KernelState& k, int x, int y, int width, int height) {
  const RoutineSet& r = *k.routines;
  r.horizontalRun(k, x, y, width);
  r.horizontalRun(k, x, y + height - 1, width);
  r.verticalRun(k, x, y, height);
  r.verticalRun(k, x + width - 1, y, height);
}

void Fill(KernelState& k, int x, int y, int width, int height) {
  for (int row = 0; row < height; ++row) k.routines->horizontalRun(k, x, y + row, width);
}

// The midpoint walk over one quadrant of the ellipse with semi-axes a and b,
// from the end of the horizontal axis (a, 0) to the end of the vertical
// axis (0, b): `step(dx, dy)` gets each point reached, offsets from the centre.
template <typename Step>
void WalkEllipse(int a, int b, Step step) {
  // The walk from the vertical axis of the ellipse with the axes swapped,
  // read back with the coordinates swapped. Decision terms are 4 x the
  // implicit function at the midpoints, in 64 bits.
  const std::int64_t ra2 = std::int64_t(b) * b, rb2 = std::int64_t(a) * a;
  // u runs along the vertical axis and v along the horizontal one, hence step(v, u). For a = 2, b
  // = 1 the first loop gives (2, 0) and the second (1, 1) and (0, 1).
  std::int64_t u = 0, v = a;
  std::int64_t du = 2 * rb2 * u, dv = 2 * ra2 * v;
  std::int64_t d1 = 4 * rb2 - 4 * ra2 * a + ra2;
  // While du < dv the curve is steep here, so u advances at every step and v drops only when the
  // midpoint is not inside the ellipse. No row is skipped and dy never decreases, which
  // EllipseFill relies on.
  while (du < dv) {
    step(int(v), int(u));
    if (d1 < 0) {
      ++u;
      du += 2 * rb2;
      d1 += 4 * (du + rb2);
    } else {
      ++u;
      --v;
      du += 2 * rb2;
      dv -= 2 * ra2;
      d1 += 4 * (du - dv + rb2);
    }
  }
  // From here v drops at every step, so the decision term is set up afresh for the midpoint (u +
  // 1/2, v - 1). A positive value means that midpoint lies outside, and u stays.
  std::int64_t d2 = rb2 * (2 * u + 1) * (2 * u + 1) + 4 * ra2 * (v - 1) * (v - 1) - 4 * ra2 * rb2;
  while (v >= 0) {
    step(int(v), int(u));
    if (d2 > 0) {
      --v;
      dv -= 2 * ra2;
      d2 += 4 * (ra2 - dv);
    } else {
      --v;
      ++u;
      du += 2 * rb2;
      dv -= 2 * ra2;
      d2 += 4 * (du - dv + ra2);
    }
  }
}

// Mirrors each point of the quadrant into the other three. Points on an axis are their own mirror
// image and are passed once: a repeat would use up a further bit of the line pattern when `point`
// is DrawPenPoint.
template <typename Point>
void EllipseOutline(int cx, int cy, int a, int b, Point point) {
  WalkEllipse(a, b, [&](int dx, int dy) {
    point(cx + dx, cy + dy);
    if (dx != 0) point(cx - dx, cy + dy);
    if (dy != 0) point(cx + dx, cy - dy);
    if (dx != 0 && dy != 0) point(cx - dx, cy - dy);
  });
}

void EllipseFill(KernelState& k, int cx, int cy, int a, int b) {
  // Rows are offsets from 0 up, so -1 matches none and the centre row is drawn. That row has no
  // mirror image and is drawn once.
  int lastRow = -1;
  WalkEllipse(a, b, [&](int dx, int dy) {
    if (dy == lastRow) return;  // the first point of a row reached is its widest
    lastRow = dy;
    k.routines->horizontalRun(k, cx - dx, cy + dy, 2 * dx + 1);
    if (dy != 0) k.routines->horizontalRun(k, cx - dx, cy - dy, 2 * dx + 1);
  });
}

// The pen's shape at one point, without the line pattern.
void PenShape(KernelState& k, int x, int y) {
  const RoutineSet& r = *k.routines;
  const Pen& pen = k.pen;
  // What the two sizes mean depends on the kind: a box for 1 to 5, semi-axes for 9 and 10, and for
  // 6 to 8 the width alone as the length of the runs, vertical ones included.
  int w = pen.width, h = pen.height;
  switch (pen.kind) {
    case 0:
      r.plot(k, x, y);
      break;
    case 1:
      if (w > 0 && h > 0) Outline(k, x, y, w, h);
      break;
    case 2:
      Fill(k, x, y, w, h);
      break;
    case 3:
    case 4: {
      // The bitmap is read from machine memory again at every pen point. Rows are padded to whole
      // bytes: a width of 10 takes 2 bytes a row.
      std::vector<std::uint8_t> bits = FarBytes(pen.pattern, std::size_t((w + 7) / 8) * std::size_t(h));
      if (pen.kind == 3)
        r.patternTransparent(k, x, y, w, h, bits.data());
      else
        r.patternOpaque(k, x, y, w, h, bits.data());
      break;
    }
    case 5: {
      // In the planar family the image holds a full set of rows for each plane, so the byte count
      // is multiplied by the planes.
      std::vector<std::uint8_t> rows =
          FarBytes(pen.pattern, std::size_t(ImageRowBytes(k, w)) *
                                    std::size_t(k.family == kFamilyPlanar ? k.planes : 1) * std::size_t(h));
      r.putImageRows(k, x, y, w, h, rows.data(), 0);
      break;
    }
    case 6:
      r.horizontalRun(k, x, y, w);
      break;
    case 7:
      r.verticalRun(k, x, y, w);
      break;
    case 8:
      r.horizontalRun(k, x, y, w);
      r.verticalRun(k, x, y, w);
      break;
    case 9:
      // The pen point is the left end of the horizontal axis, not a corner of the box: the shape
      // reaches from y - h to y + h.
      if (w > 0 && h > 0) EllipseOutline(x + w, y, w, h, [&](int px, int py) { r.plot(k, px, py); });
      break;
    case 10:
      if (w > 0 && h > 0) EllipseFill(k, x + w, y, w, h);
      break;
    default:
      break;
  }
}

}  // namespace

void ClearScreen(std::uint16_t colour) {
  KernelState& k = Kernel();
  pc::Machine& m = Hardware();
  if (!Graphics(k)) {
    // The cast keeps the low four bits of the colour as the background: colour 1 gives attribute
    // 0x17 and the cell word 0x1720.
    std::uint8_t attribute = std::uint8_t((colour << 4) | 7);
    // Blank cells, a word each: the character in the low byte.
    m.FillWords(k.drawSegment, 0, std::uint16_t(attribute << 8 | ' '), (k.pageSize & ~1u) / 2);
    return;
  }
  std::uint8_t mapped = k.foregroundMap[colour % 16] & 0x0F;
  if (k.family == kFamilyPlanar) {
    // The visible page may be larger than the page size (640 x 480: 38,400
    // bytes a plane): all of it is cleared.
    std::uint32_t bytes = std::max<std::uint32_t>(k.pageSize, std::uint32_t(k.bytesPerLine) * k.height);
    // Set/reset off, no rotation or logic, all bits and all four planes open: in write mode 2 the
    // low four bits of each byte written then become the colour of eight pixels at once. All of
    // this must be set before the loop, and the kernel's registers are restored after it.
    WriteGraphicsRegister(pc::GraphicsController::kEnableSetReset, 0x00);
    WriteGraphicsRegister(pc::GraphicsController::kDataRotate, 0x00);
    WriteGraphicsRegister(pc::GraphicsController::kBitMask, 0xFF);
    WriteGraphicsRegister(pc::GraphicsController::kMode, 0x02);
    WriteSequencerRegister(pc::Sequencer::kMapMask, 0x0F);
    // Offsets have 16 bits, so the loop ends at 64 KB rather than wrapping round to the start of
    // the segment.
    for (std::uint32_t off = 0; off < bytes && off < 0x10000; ++off)
      m.WriteByte(k.drawSegment, std::uint16_t(off), mapped);
    RestoreEgaRegisters(k);
    return;
  }
  // Packed pixels share a byte, so the colour is repeated across it: times 0x11 fills both nibbles
  // (5 gives 0x55), times 0x55 fills four 2-bit pixels (2 gives 0xAA).
  std::uint8_t pattern;
  if (k.family == kFamilyPcjr)
    pattern = k.colours == 4 ? ((mapped & 1) ? 0xFF : 0x00) : std::uint8_t(mapped * 0x11);
  else
    pattern = k.colours == 2 ? ((mapped & 1) ? 0xFF : 0x00) : std::uint8_t((mapped & 3) * 0x55);
  for (std::uint32_t off = 0; off < k.pageSize; ++off)
    m.WriteByte(k.drawSegment, std::uint16_t(off), pattern);
}

void DrawPoint(int x, int y) { Routines().plot(Kernel(), x, y); }

std::uint16_t GetPoint(int x, int y) { return Routines().readPixel(Kernel(), x, y); }

void DrawHLine(int x, int y, int length) {
  if (length > 0) Routines().horizontalRun(Kernel(), x, y, length);
}

void DrawVLine(int x, int y, int length) {
  if (length > 0) Routines().verticalRun(Kernel(), x, y, length);
}

void DrawPenPoint(int x, int y) {
  KernelState& k = Kernel();
  if (!Graphics(k)) return;
  // The pattern moves on even where its bit is 0 and nothing is drawn. In text modes the return
  // above leaves it as it was.
  if (NextPatternBit(k)) PenShape(k, x, y);
}

// Bresenham's line over the longer axis; each point a pen point.
void DrawLine(int x0, int y0, int x1, int y1) {
  int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  bool xMajor = dx >= dy;
  int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  // The sign of `error` tells whether the next point also moves along the shorter axis; a tie
  // moves. From (0, 0) to (4, 2) the points are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
  int error = 2 * minor - major;
  int x = x0, y = y0;
  // Both ends are drawn, major + 1 points in all, so a line from a point to itself is one pen
  // point.
  for (int i = 0; i <= major; ++i) {
    DrawPenPoint(x, y);
    if (xMajor)
      x += sx;
    else
      y += sy;
    if (error >= 0) {
      if (xMajor)
        y += sy;
      else
        x += sx;
      error += 2 * (minor - major);
    } else {
      error += 2 * minor;
    }
  }
}

void MoveTo(int x, int y) {
  Kernel().currentX = std::int16_t(x);
  Kernel().currentY = std::int16_t(y);
}

// The start point was usually the end of the line before; it is then drawn again and takes another
// bit of the line pattern.
void LineTo(int x, int y) {
  KernelState& k = Kernel();
  DrawLine(k.currentX, k.currentY, x, y);
  MoveTo(x, y);
}

void DrawRectangle(int x, int y, int width, int height) {
  if (width > 0 && height > 0) Outline(Kernel(), x, y, width, height);
}

void FillRectangle(int x, int y, int width, int height) {
  if (width > 0 && height > 0) Fill(Kernel(), x, y, width, height);
}

void DrawEllipse(int x, int y, int width, int height) {
  KernelState& k = Kernel();
  // The centre lies half the size in from the corner and the outline spans 2a + 1 columns: widths
  // 10 and 11 both give a = 5, from x to x + 10. A size below 2 draws nothing.
  int a = width / 2, b = height / 2;
  if (a <= 0 || b <= 0 || !Graphics(k)) return;
  if (k.pen.kind == 9 || k.pen.kind == 10) return;
  // A one-pixel pen with a solid pattern can skip DrawPenPoint: rotating 0xFFFF leaves it
  // unchanged, so the result is the same. With other patterns the bits go to the mirrored points
  // in turn, not along the curve.
  bool pixels = k.pen.kind == 0 && k.pen.linePattern == 0xFFFF;
  EllipseOutline(x + a, y + b, a, b, [&](int px, int py) {
    if (pixels)
      k.routines->plot(k, px, py);
    else
      DrawPenPoint(px, py);
  });
}

// Filled by runs straight from the routine set, so neither the pen's kind nor its line pattern
// plays a part.
void FillEllipse(int x, int y, int width, int height) {
  KernelState& k = Kernel();
  int a = width / 2, b = height / 2;
  if (a <= 0 || b <= 0) return;
  EllipseFill(k, x + a, y + b, a, b);
}

void DrawPatternOpaque(int x, int y, int width, int height, const std::uint8_t* pattern) {
  if (width > 0 && height > 0) Routines().patternOpaque(Kernel(), x, y, width, height, pattern);
}

void DrawPatternTransparent(int x, int y, int width, int height, const std::uint8_t* pattern) {
  if (width > 0 && height > 0) Routines().patternTransparent(Kernel(), x, y, width, height, pattern);
}

void FillWithTile(int x, int y, int width, int height, int tileWidth, int tileHeight,
                  const std::uint8_t* tile) {
  if (width > 0 && height > 0)
    Routines().fillWithTile(Kernel(), x, y, width, height, tileWidth, tileHeight, tile);
}

void GetPen(Pen& pen) { pen = Kernel().pen; }
void SetPen(const Pen& pen) { Kernel().pen = pen; }
void SetLinePattern(std::uint16_t pattern) { Kernel().pen.linePattern = pattern; }
// Drawing rotates the stored pattern, so this returns it as the last pen point left it. Set it
// again before a line that must start at a known bit.
std::uint16_t GetLinePattern() { return Kernel().pen.linePattern; }
void SetPenKind(std::uint16_t kind) { Kernel().pen.kind = kind; }
std::uint16_t GetPenKind() { return Kernel().pen.kind; }

// Bit i moves to bit 7 - i: 0x13 becomes 0xC8.
std::uint8_t ReverseByteBits(std::uint8_t value) {
  std::uint8_t out = 0;
  for (int i = 0; i < 8; ++i) out = std::uint8_t(out | ((value >> i) & 1) << (7 - i));
  return out;
}

// The bytes change places as well as being reversed: 0x0001 becomes 0x8000.
std::uint16_t ReverseWordBits(std::uint16_t value) {
  return std::uint16_t(ReverseByteBits(std::uint8_t(value)) << 8 | ReverseByteBits(std::uint8_t(value >> 8)));
}

void PutImage(int x, int y, const std::uint8_t* image) {
  // The header words are stored low byte first. The row skip passed on is 0, and one set with
  // SetRowSkip stays pending.
  int width = image[0] | image[1] << 8, height = image[2] | image[3] << 8;
  if (width > 0 && height > 0) Routines().putImageRows(Kernel(), x, y, width, height, image + 4, 0);
}

void GetImage(int x, int y, int width, int height, std::uint8_t* buffer) {
  // An empty size leaves the buffer untouched, header included. Otherwise it must have room for
  // ImageSize(width, height) bytes.
  if (width <= 0 || height <= 0) return;
  buffer[0] = std::uint8_t(width), buffer[1] = std::uint8_t(width >> 8);
  buffer[2] = std::uint8_t(height), buffer[3] = std::uint8_t(height >> 8);
  Routines().getImageRows(Kernel(), x, y, width, height, buffer + 4);
}

void PutImageRows(int x, int y, int width, int height, const std::uint8_t* rows) {
  KernelState& k = Kernel();
  // Taken and cleared before the size check, so a call with an empty size uses up the skip too.
  int skip = k.rowSkip;
  k.rowSkip = 0;  // for this call only
  if (width > 0 && height > 0) k.routines->putImageRows(k, x, y, width, height, rows, skip);
}

void GetImageRows(int x, int y, int width, int height, std::uint8_t* buffer) {
  if (width > 0 && height > 0) Routines().getImageRows(Kernel(), x, y, width, height, buffer);
}

void SetRowSkip(std::uint16_t bytes) { Kernel().rowSkip = bytes; }

std::uint32_t ImageSize(int width, int height) {
  const KernelState& k = Kernel();
  // The 4 bytes are the header. With 1 bit per pixel and 4 planes, 10 x 5 needs 2 * 4 * 5 + 4 = 44
  // bytes.
  return std::uint32_t((width * k.bitsPerPixel + 7) / 8) * k.planes * std::uint32_t(height) + 4;
}

void CopyPage(int destination, int source) {
  KernelState& k = Kernel();
  // Pages count from 0; a page outside the mode's range, or a copy onto itself, is ignored without
  // notice.
  if (destination == source || destination < 0 || source < 0 || destination >= k.pages || source >= k.pages)
    return;
  k.routines->copyPage(k, destination, source);
}

void ExchangePages(int a, int b) {
  KernelState& k = Kernel();
  if (a == b || a < 0 || b < 0 || a >= k.pages || b >= k.pages) return;
  k.routines->exchangePages(k, a, b);
}

void ExtractBits(int x, int y, int width, int height, int stride, std::uint8_t* destination,
                 pc::FarPtr base) {
  if (width <= 0 || height <= 0) return;
  int rowBytes = (width + 7) / 8;
  std::uint32_t origin = base.linear();
  for (int r = 0; r < height; ++r) {
    std::uint8_t* row = destination + std::size_t(r) * std::size_t(rowBytes);
    // The loop below only sets bits, so the row is cleared first; this also leaves the padding
    // after the last column 0.
    for (int i = 0; i < rowBytes; ++i) row[i] = 0;
    for (int c = 0; c < width; ++c) {
      int bit = x + c;
      // x need not be a multiple of 8: with x = 5, column 0 comes from mask 0x04 of the first byte
      // and lands in 0x80 of the output. x must not be negative, as the division and remainder by
      // 8 count on it.
      std::uint32_t a = origin + std::uint32_t((y + r) * stride + bit / 8);
      std::uint8_t byte = Hardware().ReadByte(std::uint16_t(a >> 4), std::uint16_t(a & 0x0F));
      if ((byte >> (7 - bit % 8)) & 1) row[c / 8] = std::uint8_t(row[c / 8] | 0x80 >> (c % 8));
    }
  }
}

}  // namespace toolkit
