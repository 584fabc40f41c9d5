// The EGA/VGA family's routines: every pixel goes through the graphics
// controller. Drawing uses write mode 2 with the function select holding
// the kernel's write mode and the bit mask picking the pixels of a byte;
// image rows use write mode 0 one plane at a time through the map mask;
// page copies move all four planes at once through the latches.
#include <vector>

#include "bios.h"
#include "draw_family.h"
#include "kernel.h"
#include "pc/vga_graphics.h"
#include "pc/vga_sequencer.h"
#include "pc/video_ports.h"

namespace toolkit {

namespace {

using GC = pc::GraphicsController;

// The offset is the same in each plane. With 80 bytes per line, x = 19, y = 2 gives 162.
std::uint16_t LineOffset(const KernelState& k, int x, int y) {
  return std::uint16_t(y * k.bytesPerLine + x / 8);
}

// Drawing with the colour in write mode 2: function select from the kernel,
// no set/reset, the planes of the saved map mask.
void BeginColourWrites(const KernelState& k, bool replace = false) {
  // Callers must finish with RestoreEgaRegisters, since the registers set here stay changed until
  // then.
  WriteGraphicsRegister(GC::kEnableSetReset, 0x00);
  // `replace` stores the colour plainly whatever the kernel's write mode is; the opaque glyphs ask
  // for it.
  WriteGraphicsRegister(GC::kDataRotate, replace ? 0x00 : k.egaRegisters.functionSelect);
  // In write mode 2 the low four bits of the byte written are the colour, each bit spread over all
  // eight pixels of its plane.
  WriteGraphicsRegister(GC::kMode, 0x02);
  WriteSequencerRegister(pc::Sequencer::kMapMask, k.egaRegisters.mapMask);
}

// The pixels of `mask` at `offset` get `colour`; the latch read keeps the others.
void ColourMasked(std::uint16_t segment, std::uint16_t offset, std::uint8_t mask, std::uint8_t colour) {
  WriteGraphicsRegister(GC::kBitMask, mask);
  // The value read is dropped; the read is there to load the latches from this very byte. They
  // supply the pixels outside the mask and the operand the function select combines with, so it
  // must come right before the write.
  Hardware().ReadByte(segment, offset);
  Hardware().WriteByte(segment, offset, colour);
}

// Calls `write(offset, onMask, offMask)` for every byte a rectangle covers:
// onMask holds the pixels inside the clip window for which bitAt(dx, dy) is
// true, offMask the other pixels inside it.
template <typename BitAt, typename Write>
void ForEachByte(const KernelState& k, int x, int y, int width, int height, BitAt bitAt, Write write) {
  // The two masks never overlap, and together they hold the clipped pixels of the byte. An
  // unclipped rectangle at x = 5 of width 6 covers pixels 5 to 10: byte 0 with 07h and byte 1 with
  // E0h between them.
  for (int dy = 0; dy < height; ++dy) {
    int py = y + dy;
    if (py < k.clipTop || py >= k.clipBottom) continue;
    int left = std::max(x, int(k.clipLeft)), right = std::min(x + width, int(k.clipRight));
    // Without this, an empty span in the middle of a byte would still call `write`, with both
    // masks zero.
    if (left >= right) continue;
    for (int byte = left / 8; byte <= (right - 1) / 8; ++byte) {
      std::uint8_t on = 0, off = 0;
      for (int b = 0; b < 8; ++b) {
        int px = byte * 8 + b;
        if (px < left || px >= right) continue;
        // The source column counts from the unclipped x, so cutting off the left side skips source
        // pixels instead of shifting the picture.
        if (bitAt(px - x, dy))
          on = std::uint8_t(on | (0x80 >> b));
        else
          off = std::uint8_t(off | (0x80 >> b));
      }
      write(LineOffset(k, byte * 8, py), on, off);
    }
  }
}

bool PatternBit(const std::uint8_t* bits, int rowBytes, int dx, int dy) {
  return (bits[dy * rowBytes + dx / 8] >> (7 - dx % 8)) & 1;
}

void Plot(KernelState& k, int x, int y) {
  // Leaves before any register is touched, so there is nothing to restore.
  if (!InsideClip(k, x, y)) return;
  BeginColourWrites(k);
  ColourMasked(k.drawSegment, LineOffset(k, x, y), std::uint8_t(0x80 >> (x & 7)), k.mappedForeground);
  RestoreEgaRegisters(k);
}

std::uint8_t ReadPixel(KernelState& k, int x, int y) {
  // Mode 0 also selects the read mode that returns the byte of the single plane named by the read
  // map select.
  WriteGraphicsRegister(GC::kMode, 0x00);
  std::uint8_t colour = 0;
  // The highest plane goes first so that plane 0 ends in bit 0: with four planes, bits set in
  // planes 3 and 1 give colour 10.
  for (int plane = k.planes - 1; plane >= 0; --plane) {
    WriteGraphicsRegister(GC::kReadMapSelect, std::uint8_t(plane));
    std::uint8_t byte = Hardware().ReadByte(k.drawSegment, LineOffset(k, x, y));
    colour = std::uint8_t(colour << 1 | ((byte >> (7 - (x & 7))) & 1));
  }
  RestoreEgaRegisters(k);
  return colour;
}

// Sets the registers once for the run and writes each byte once, so a combining write mode affects
// each pixel a single time.
void HorizontalRun(KernelState& k, int x, int y, int length) {
  if (y < k.clipTop || y >= k.clipBottom) return;
  int left = std::max(x, int(k.clipLeft)), right = std::min(x + length, int(k.clipRight));
  if (left >= right) return;
  BeginColourWrites(k);
  for (int byte = left / 8; byte <= (right - 1) / 8; ++byte) {
    int from = std::max(left, byte * 8) - byte * 8, to = std::min(right, byte * 8 + 8) - byte * 8;
    // `from` and `to` are the first pixel and the one after the last inside this byte. A run from
    // 5 up to 18 gives 07h, FFh and C0h; the cast drops the bits shifted past the byte.
    std::uint8_t mask = std::uint8_t((0xFF >> from) & (0xFF << (8 - to)));
    ColourMasked(k.drawSegment, LineOffset(k, byte * 8, y), mask, k.mappedForeground);
  }
  RestoreEgaRegisters(k);
}

void VerticalRun(KernelState& k, int x, int y, int length) {
  if (x < k.clipLeft || x >= k.clipRight) return;
  // Clipping the ends beforehand lets the whole column share one register setup and one bit mask.
  int top = std::max(y, int(k.clipTop)), bottom = std::min(y + length, int(k.clipBottom));
  if (top >= bottom) return;
  BeginColourWrites(k);
  for (int py = top; py < bottom; ++py)
    ColourMasked(k.drawSegment, LineOffset(k, x, py), std::uint8_t(0x80 >> (x & 7)), k.mappedForeground);
  RestoreEgaRegisters(k);
}

void PatternTransparent(KernelState& k, int x, int y, int width, int height, const std::uint8_t* bits) {
  int rowBytes = (width + 7) / 8;
  BeginColourWrites(k);
  ForEachByte(
      k, x, y, width, height, [&](int dx, int dy) { return PatternBit(bits, rowBytes, dx, dy); },
      [&](std::uint16_t offset, std::uint8_t on, std::uint8_t) {
        // A byte without set bits needs no access at all.
        if (on) ColourMasked(k.drawSegment, offset, on, k.mappedForeground);
      });
  RestoreEgaRegisters(k);
}

// The remainders repeat the tile from the rectangle's corner, and clipping does not move that
// origin because ForEachByte passes unclipped distances.
void FillWithTile(KernelState& k, int x, int y, int width, int height, int tileWidth, int tileHeight,
                  const std::uint8_t* tile) {
  if (tileWidth <= 0 || tileHeight <= 0) return;
  int rowBytes = (tileWidth + 7) / 8;
  BeginColourWrites(k);
  ForEachByte(
      k, x, y, width, height,
      [&](int dx, int dy) { return PatternBit(tile, rowBytes, dx % tileWidth, dy % tileHeight); },
      [&](std::uint16_t offset, std::uint8_t on, std::uint8_t) {
        if (on) ColourMasked(k.drawSegment, offset, on, k.mappedForeground);
      });
  RestoreEgaRegisters(k);
}

// Draws both colours of a pattern, with up to two writes a byte. The second ColourMasked reads the
// byte again, so its latches already hold the background pixels just written and keep them.
void OpaqueBits(KernelState& k, int x, int y, int width, int height, const std::uint8_t* bits, bool replace) {
  int rowBytes = (width + 7) / 8;
  BeginColourWrites(k, replace);
  ForEachByte(
      k, x, y, width, height, [&](int dx, int dy) { return PatternBit(bits, rowBytes, dx, dy); },
      [&](std::uint16_t offset, std::uint8_t on, std::uint8_t off) {
        if (off) ColourMasked(k.drawSegment, offset, off, k.mappedBackground);
        if (on) ColourMasked(k.drawSegment, offset, on, k.mappedForeground);
      });
  RestoreEgaRegisters(k);
}

void PatternOpaque(KernelState& k, int x, int y, int width, int height, const std::uint8_t* bits) {
  OpaqueBits(k, x, y, width, height, bits, false);
}

// Glyphs replace what is on the screen even when the kernel's write mode combines, unlike
// PatternOpaque.
void GlyphOpaque(KernelState& k, int x, int y, const std::uint8_t* glyph) {
  OpaqueBits(k, x, y, 8, k.glyphHeight, glyph, true);
}

// Rows plane by plane from the highest, each through the map mask in write
// mode 0, so the function select combines them with what is there.
void PutImageRows(KernelState& k, int x, int y, int width, int height, const std::uint8_t* rows,
                  int extraStride) {
  int stride = ImageRowBytes(k, width) + extraStride;
  WriteGraphicsRegister(GC::kEnableSetReset, 0x00);
  WriteGraphicsRegister(GC::kDataRotate, k.egaRegisters.functionSelect);
  WriteGraphicsRegister(GC::kMode, 0x00);
  for (int plane = k.planes - 1; plane >= 0; --plane) {
    // The planes follow one another in the source, highest first. With four planes, height 10 and
    // stride 5, plane 3 starts at 0, plane 2 at 50 and plane 0 at 150.
    const std::uint8_t* block =
        rows + std::size_t(k.planes - 1 - plane) * std::size_t(height) * std::size_t(stride);
    // Limits the write to one plane; otherwise its bits would land in the others as well.
    WriteSequencerRegister(pc::Sequencer::kMapMask, std::uint8_t(1 << plane));
    ForEachByte(
        k, x, y, width, height, [&](int dx, int dy) { return PatternBit(block, stride, dx, dy); },
        [&](std::uint16_t offset, std::uint8_t on, std::uint8_t off) {
          // The mask takes in the clear pixels too, so that their zeros are written; with `on`
          // alone, old ones would stay under them.
          std::uint8_t mask = on | off;
          WriteGraphicsRegister(GC::kBitMask, mask);
          // Loads the latches for the pixels outside the mask and for the function select.
          Hardware().ReadByte(k.drawSegment, offset);
          Hardware().WriteByte(k.drawSegment, offset, on);
        });
  }
  RestoreEgaRegisters(k);
}

// Fills the layout PutImageRows reads with an extraStride of 0: a full block of rows per plane,
// highest plane first. It reads the read page and ignores the clip window.
void GetImageRows(KernelState& k, int x, int y, int width, int height, std::uint8_t* rows) {
  int rowBytes = ImageRowBytes(k, width);
  WriteGraphicsRegister(GC::kMode, 0x00);
  for (int plane = k.planes - 1; plane >= 0; --plane) {
    WriteGraphicsRegister(GC::kReadMapSelect, std::uint8_t(plane));
    std::uint8_t* block =
        rows + std::size_t(k.planes - 1 - plane) * std::size_t(height) * std::size_t(rowBytes);
    for (int dy = 0; dy < height; ++dy) {
      std::uint8_t* row = block + std::size_t(dy) * std::size_t(rowBytes);
      // Only set pixels are stored below, so the row has to be cleared first.
      for (int i = 0; i < rowBytes; ++i) row[i] = 0;
      for (int dx = 0; dx < width; ++dx) {
        int px = x + dx;
        std::uint8_t byte =
            Hardware().ReadByte(k.readSegment, std::uint16_t((y + dy) * k.bytesPerLine + px / 8));
        if ((byte >> (7 - (px & 7))) & 1) row[dx / 8] = std::uint8_t(row[dx / 8] | (0x80 >> (dx & 7)));
      }
    }
  }
  RestoreEgaRegisters(k);
}

// Segments count units of 16 bytes: a page size of 8000h puts page 1 800h above segment0.
std::uint16_t PageSegment(const KernelState& k, int page) {
  return std::uint16_t(k.segment0 + page * (k.pageSize / 16));
}

void CopyPage(KernelState& k, int destination, int source) {
  pc::Machine& m = Hardware();
  std::uint16_t to = PageSegment(k, destination), from = PageSegment(k, source);
  if (k.writeMode == 0) {
    // Write mode 1 stores the latches: four planes a byte.
    WriteSequencerRegister(pc::Sequencer::kMapMask, 0x0F);
    WriteGraphicsRegister(GC::kMode, 0x01);
    for (std::uint32_t i = 0; i < k.pageSize; ++i) {
      // This read fills the latches with the source byte of all four planes; the write below
      // stores them and ignores its own value of 0.
      m.ReadByte(from, std::uint16_t(i));
      m.WriteByte(to, std::uint16_t(i), 0);
    }
    RestoreEgaRegisters(k);
    return;
  }
  // Each plane of the source combined with the destination's by the function select.
  WriteGraphicsRegister(GC::kEnableSetReset, 0x00);
  WriteGraphicsRegister(GC::kBitMask, 0xFF);
  // The function select sits in bits 3 and 4 of this register: write mode 3 becomes 18h, exclusive
  // or.
  WriteGraphicsRegister(GC::kDataRotate, std::uint8_t(k.writeMode << 3));
  for (int plane = 0; plane < 4; ++plane) {
    WriteGraphicsRegister(GC::kMode, 0x00);
    WriteGraphicsRegister(GC::kReadMapSelect, std::uint8_t(plane));
    // The plane written must match the plane read, since this path moves one plane's byte at a
    // time through the processor.
    WriteSequencerRegister(pc::Sequencer::kMapMask, std::uint8_t(1 << plane));
    for (std::uint32_t block = 0; block < k.pageSize; block += 256) {
      // An interrupt routine reading video memory between the latch read and the write would
      // change the latches. Interrupts are let in again after each 256 bytes, so they are not held
      // off for the whole page.
      m.DisableInterrupts();
      for (std::uint32_t i = block; i < block + 256 && i < k.pageSize; ++i) {
        // The source must be read first: this read loads the latches as well, and the
        // destination's read has to be the last one before the write.
        std::uint8_t value = m.ReadByte(from, std::uint16_t(i));
        m.ReadByte(to, std::uint16_t(i));  // the destination into the latches
        m.WriteByte(to, std::uint16_t(i), value);
      }
      m.EnableInterrupts();
    }
  }
  RestoreEgaRegisters(k);
}

// Swaps the pages plane by plane, whatever the kernel's write mode: the function select is set to
// plain replacement and the bit mask to all pixels, so the latches play no part.
void ExchangePages(KernelState& k, int a, int b) {
  pc::Machine& m = Hardware();
  std::uint16_t first = PageSegment(k, a), second = PageSegment(k, b);
  WriteGraphicsRegister(GC::kEnableSetReset, 0x00);
  WriteGraphicsRegister(GC::kBitMask, 0xFF);
  WriteGraphicsRegister(GC::kDataRotate, 0x00);
  WriteGraphicsRegister(GC::kMode, 0x00);
  for (int plane = 0; plane < 4; ++plane) {
    WriteGraphicsRegister(GC::kReadMapSelect, std::uint8_t(plane));
    WriteSequencerRegister(pc::Sequencer::kMapMask, std::uint8_t(1 << plane));
    for (std::uint32_t i = 0; i < k.pageSize; ++i) {
      // Both bytes are held before either write, as the first write destroys page a's byte.
      std::uint8_t va = m.ReadByte(first, std::uint16_t(i));
      std::uint8_t vb = m.ReadByte(second, std::uint16_t(i));
      m.WriteByte(first, std::uint16_t(i), vb);
      m.WriteByte(second, std::uint16_t(i), va);
    }
  }
  RestoreEgaRegisters(k);
}

}  // namespace

// One word write sets both ports: the low byte goes to the index port and the high byte to the
// data port after it. Index 8 with value 80h is sent as 8008h.
void WriteGraphicsRegister(std::uint8_t index, std::uint8_t value) {
  Hardware().OutWord(pc::port::kGraphicsIndex, std::uint16_t(value << 8 | index));
}

void WriteSequencerRegister(std::uint8_t index, std::uint8_t value) {
  Hardware().OutWord(pc::port::kSequencerIndex, std::uint16_t(value << 8 | index));
}

// Puts back the kernel's saved values, not those the hardware held before the call. A routine that
// changes a further register needs it added here.
void RestoreEgaRegisters(const KernelState& k) {
  const SavedEgaRegisters& r = k.egaRegisters;
  WriteGraphicsRegister(GC::kSetReset, r.setReset);
  WriteGraphicsRegister(GC::kEnableSetReset, r.enableSetReset);
  WriteGraphicsRegister(GC::kDataRotate, r.functionSelect);
  WriteGraphicsRegister(GC::kReadMapSelect, r.readMapSelect);
  WriteGraphicsRegister(GC::kMode, r.mode);
  WriteGraphicsRegister(GC::kColourDontCare, r.colourDontCare);
  WriteGraphicsRegister(GC::kBitMask, r.bitMask);
  WriteSequencerRegister(pc::Sequencer::kMapMask, r.mapMask);
}

// The order must follow RoutineSet's members; CopyPage and ExchangePages have the same signature,
// so the compiler would not notice them swapped.
const RoutineSet& PlanarRoutines() {
  static constexpr RoutineSet kSet = {
      Plot,          ReadPixel,    HorizontalRun, VerticalRun, PatternTransparent, FillWithTile,
      PatternOpaque, PutImageRows, GetImageRows,  CopyPage,    ExchangePages,      GlyphOpaque};
  return kSet;
}

}  // namespace toolkit
