/*
 * Turns the state of the video adapter into an indexed Picture. RenderScreen chooses one renderer
 * by text or graphics and by adapter; that renderer fills the palette, sizes the picture through
 * Allocate and then writes the pixels. The graphics renderers go through SetPixel, which records
 * the raw video memory bits beside the palette index, while the text renderer writes indices only
 * and leaves the values at zero.
 */
#include "renderer.h"

#include "adapter.h"
#include "fonts.h"
#include "machine.h"
#include "text_screen.h"

namespace pc {

namespace {

// Indexed by the 4-bit colour number; the entries are arguments for EgaColour, so both palettes
// share one conversion.
constexpr std::uint8_t kCgaColours[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                          0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// Has to run before any pixel is written, as it gives both arrays their size. They start zeroed.
void Allocate(Picture& p, int width, int height) {
  p.width = width;
  p.height = height;
  p.pixels.assign(std::size_t(width) * std::size_t(height), 0);
  p.values.assign(p.pixels.size(), 0);
}

// No bounds are checked: x and y must lie inside the size given to Allocate.
void SetPixel(Picture& p, int x, int y, std::uint8_t value, std::uint8_t index) {
  std::size_t at = std::size_t(y) * std::size_t(p.width) + std::size_t(x);
  p.values[at] = value;
  p.pixels[at] = index;
}

// The 16 colours of a CGA (and the grey levels of the monochrome screens).
void UseCgaPalette(Picture& p) {
  for (int i = 0; i < 16; ++i) p.palette[i] = EgaColour(kCgaColours[i]);
}

// EGA/VGA: a pixel's index is the 6-bit colour of the attribute
// controller; the VGA looks it up in its DAC.
void UseEgaVgaPalette(Picture& p, const VideoAdapter& v) {
  // All 256 entries are filled. On an EGA the mask makes them repeat every 64, so 47h looks the
  // same as 07h.
  for (int i = 0; i < 256; ++i)
    p.palette[i] =
        v.kind() == Adapter::Vga ? v.dac().Colour(std::uint8_t(i)) : EgaColour(std::uint8_t(i & 0x3F));
}

constexpr std::uint8_t kMonoBlack = 0, kMonoNormal = 1, kMonoBright = 2;

void UseMonochromePalette(Picture& p) {
  p.palette[kMonoBlack] = {0, 0, 0};
  p.palette[kMonoNormal] = {0xAA, 0xAA, 0xAA};
  p.palette[kMonoBright] = {0xFF, 0xFF, 0xFF};
}

// On EGA and VGA the low five bits of the register hold the height less one: 4Fh gives 15 + 1 =
// 16. A height without a font of its own is drawn as 16, so the result always suits FontFor.
int TextCellHeight(const VideoAdapter& v, std::uint8_t biosMode) {
  if (v.isEgaOrVga()) {
    int h = (v.crtc(kCrtcMaxScanLine) & 0x1F) + 1;
    return h == 8 || h == 14 || h == 16 ? h : 16;
  }
  return biosMode == 7 ? 14 : 8;
}

FarPtr FontFor(int cellHeight) {
  if (cellHeight == 14) return kFont8x14;
  if (cellHeight == 16) return kFont8x16;
  return kFont8x8;
}

void RenderText(Machine& m, Picture& p) {
  VideoAdapter& v = m.video();
  std::uint8_t mode = m.ReadByte(kBiosDataSeg, 0x49);
  TextScreen s = ReadShownScreen(m);
  int cell = TextCellHeight(v, mode);
  bool mono = mode == 7 || v.isMonochrome();
  Allocate(p, s.columns * 8, TextScreen::kRows * cell);
  if (mono)
    UseMonochromePalette(p);
  else if (v.isEgaOrVga())
    UseEgaVgaPalette(p, v);
  else
    UseCgaPalette(p);
  // Only EGA and VGA pass the nibble through the attribute controller; elsewhere it is already the
  // index into the 16-colour palette.
  auto colourOf = [&](int nibble) -> std::uint8_t {
    if (v.isEgaOrVga()) return v.attributeDevice().ColourOf(std::uint8_t(nibble));
    return std::uint8_t(nibble);
  };
  FarPtr font = FontFor(cell);
  for (int row = 0; row < TextScreen::kRows; ++row)
    for (int col = 0; col < s.columns; ++col) {
      // The arrays keep a stride of kColumns even when fewer columns are shown, so s.columns must
      // not be used here.
      std::uint8_t ch = s.chars[row * TextScreen::kColumns + col];
      std::uint8_t attr = s.attrs[row * TextScreen::kColumns + col];
      std::uint8_t fg, bg;
      bool underline = false;
      if (mono) {
        // The mask ignores bits 3 and 7, which only choose brightness. F0h is therefore still
        // reverse, black on a bright background, and 08h is still hidden.
        bool reverse = (attr & 0x77) == 0x70;
        bool hidden = (attr & 0x77) == 0x00;
        fg = hidden ? kMonoBlack : (attr & 0x08) ? kMonoBright : kMonoNormal;
        bg = kMonoBlack;
        if (reverse) {
          fg = kMonoBlack;
          bg = (attr & 0x80) ? kMonoBright : kMonoNormal;
        }
        underline = (attr & 0x07) == 0x01;
      } else {
        fg = colourOf(attr & 0x0F);
        bg = colourOf(attr >> 4);  // bit 7 shows as a bright background
      }
      bool cursorHere = s.cursorVisible && s.cursorRow == row && s.cursorColumn == col;
      // Scan lines within the cell, both ends included: 6 to 7 fills two lines. A start beyond the
      // end draws no cursor.
      int cursorFrom = s.cursorStart & 0x1F, cursorTo = s.cursorEnd & 0x1F;
      for (int line = 0; line < cell; ++line) {
        // Glyphs lie `cell` bytes apart, one byte a scan line: character 65 in the 16-line font
        // starts 1040 bytes in.
        std::uint8_t bits = m.ReadByte(font.seg, std::uint16_t(font.off + ch * cell + line));
        if (underline && line == cell - 1) bits = 0xFF;
        if (cursorHere && line >= cursorFrom && line <= cursorTo) bits = 0xFF;
        for (int x = 0; x < 8; ++x)
          p.pixels[std::size_t(row * cell + line) * std::size_t(p.width) + std::size_t(col * 8 + x)] =
              (bits >> (7 - x)) & 1 ? fg : bg;
      }
    }
}

// EGA/VGA graphics: 16-colour planes, the CGA-compatible layouts of modes
// 4 to 6, and the VGA's 256-colour chained memory.
void RenderEgaVgaGraphics(const VideoAdapter& v, Picture& p) {
  UseEgaVgaPalette(p, v);
  const Crtc& crtc = v.crtcDevice();
  const VideoMemory& mem = v.memory();
  const AttributeController& ac = v.attributeDevice();
  // The register holds the character count less one: 79 gives 640 pixels.
  int width = (crtc.Get(kCrtcHorizontalDisplayed) + 1) * 8;
  int lines = crtc.verticalDisplayLines();
  // Bit 7 shows each row on two scan lines, so 400 display lines make a picture of 200 rows.
  if (crtc.Get(kCrtcMaxScanLine) & 0x80) lines /= 2;
  int lineBytes = crtc.Get(kCrtcOffset) * 2;
  std::uint32_t start = crtc.startAddress();
  if (v.sequencerDevice().chain4()) {
    Allocate(p, 320, lines);
    for (int y = 0; y < lines; ++y)
      for (int x = 0; x < 320; ++x) {
        // The low two bits of the address select the plane and the rest the offset in it: address
        // 5 is plane 1, offset 4. The byte serves as palette index directly, without the attribute
        // controller.
        std::uint32_t a = start * 4 + std::uint32_t(y * 320 + x);
        std::uint8_t value = mem.Plane(int(a & 3), a & ~3u);
        SetPixel(p, x, y, value, value);
      }
    return;
  }
  Allocate(p, width, lines);
  bool cgaLayout = !(crtc.Get(kCrtcModeControl) & 0x01);
  bool twoBits =
      v.graphicsDevice().Get(GraphicsController::kMode) & GraphicsController::kModeInterleavedShift;
  for (int y = 0; y < lines; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t value = 0;
      if (cgaLayout) {
        // Odd rows sit in a second bank at 2000h. With start 0 and 80 bytes a row, y = 3 begins at
        // 2000h + 80 = 2050h.
        std::uint32_t line = start * 2 + std::uint32_t((y & 1) * 0x2000 + (y >> 1) * lineBytes);
        if (twoBits)
          value = (mem.InterleavedByte(line + std::uint32_t(x / 4)) >> (6 - 2 * (x % 4))) & 3;
        else
          value = (mem.InterleavedByte(line + std::uint32_t(x / 8)) >> (7 - x % 8)) & 1;
      } else {
        std::uint32_t at = start + std::uint32_t(y * lineBytes + x / 8);
        // Plane n supplies bit n of the value: a pixel set in planes 0 and 2 only is 5. Bit 7 of a
        // byte is the leftmost pixel.
        for (int plane = 0; plane < 4; ++plane) value |= ((mem.Plane(plane, at) >> (7 - x % 8)) & 1) << plane;
      }
      SetPixel(p, x, y, value, ac.ColourOf(value));
    }
  }
}

// The CGA's own graphics: 320 x 200 in one of its two palettes, or 640 x 200
// in the colour of the colour select register.
void RenderCgaGraphics(const VideoAdapter& v, Picture& p) {
  UseCgaPalette(p);
  Allocate(p, (v.cgaMode() & kCgaModeHighResolution) ? 640 : 320, 200);
  const VideoMemory& mem = v.memory();
  std::uint8_t select = v.cgaColour();
  // Palette 0 green, red, brown; palette 1 cyan, magenta, white; bit 4 brightens.
  bool secondPalette = (select & 0x20) || (v.cgaMode() & kCgaModeMonochrome);
  std::uint8_t bright = (select & 0x10) ? 8 : 0;
  // Used at 320 pixels only; entry 0 is the background. With both select bits 20h and 10h set,
  // entry 1 becomes (2 + 1) | 8 = 11.
  std::uint8_t colours[4] = {std::uint8_t(select & 0x0F), 2, 4, 6};
  for (int i = 1; i < 4; ++i) colours[i] = std::uint8_t((colours[i] + (secondPalette ? 1 : 0)) | bright);
  // The start address counts two-byte words.
  std::uint32_t start = std::uint32_t(v.startAddress()) * 2;
  for (int y = 0; y < 200; ++y) {
    std::uint32_t line = start + std::uint32_t((y & 1) * 0x2000 + (y >> 1) * 80);
    for (int x = 0; x < p.width; ++x) {
      if (p.width == 640) {
        std::uint8_t bit = (mem.InterleavedByte(line + std::uint32_t(x / 8)) >> (7 - x % 8)) & 1;
        SetPixel(p, x, y, bit, bit ? std::uint8_t(select & 0x0F) : 0);
      } else {
        std::uint8_t value = (mem.InterleavedByte(line + std::uint32_t(x / 4)) >> (6 - 2 * (x % 4))) & 3;
        SetPixel(p, x, y, value, colours[value]);
      }
    }
  }
}

// Hercules graphics: the CRTC's grid of characters 16 pixels wide, each
// character row's scan lines in banks 2000h apart; page 1 at 8000h.
void RenderHerculesGraphics(const VideoAdapter& v, Picture& p) {
  UseMonochromePalette(p);
  int columns = v.crtc(kCrtcHorizontalDisplayed);
  int rows = v.crtc(kCrtcVerticalDisplayed);
  int linesPerRow = (v.crtc(kCrtcMaxScanLine) & 0x1F) + 1;
  Allocate(p, columns * 16, rows * linesPerRow);
  std::uint32_t base = (v.herculesMode() & kHerculesModePage1) ? 0x8000 : 0;
  const VideoMemory& mem = v.memory();
  for (int y = 0; y < p.height; ++y) {
    std::uint32_t line = base + std::uint32_t((y % linesPerRow) * 0x2000 + (y / linesPerRow) * columns * 2);
    for (int x = 0; x < p.width; ++x) {
      std::uint8_t bit = (mem.InterleavedByte(line + std::uint32_t(x / 8)) >> (7 - x % 8)) & 1;
      SetPixel(p, x, y, bit, bit ? kMonoBright : kMonoBlack);
    }
  }
}

}  // namespace

// Compares colours after the palette, so differing indices can still match; `values` and
// `graphics` play no part. The size test also keeps the reads inside the other picture.
bool Picture::SameLook(const Picture& other) const {
  if (width != other.width || height != other.height) return false;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!(At(x, y) == other.At(x, y))) return false;
  return true;
}

Picture RenderScreen(Machine& m) {
  Picture p;
  VideoAdapter& v = m.video();
  p.graphics = v.ShowsGraphics();
  if (!p.graphics) {
    RenderText(m, p);
  } else if (v.isEgaOrVga()) {
    RenderEgaVgaGraphics(v, p);
  } else if (v.kind() == Adapter::Cga) {
    RenderCgaGraphics(v, p);
  } else {
    RenderHerculesGraphics(v, p);
  }
  return p;
}

}  // namespace pc
