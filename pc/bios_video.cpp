// BIOS video services (interrupt 10h) for the text modes, and the adapter
// identification calls the toolkit's detection relies on.
#include <cstdio>
#include <vector>

#include "bios_data.h"
#include "fonts.h"
#include "services.h"
#include "video_ports.h"

namespace pc {

namespace {

std::uint8_t Bda(Machine& m, std::uint16_t off) { return m.ReadByte(kBiosDataSeg, off); }
std::uint16_t BdaWord(Machine& m, std::uint16_t off) { return m.ReadWord(kBiosDataSeg, off); }
void SetBda(Machine& m, std::uint16_t off, std::uint8_t v) { m.WriteByte(kBiosDataSeg, off, v); }
void SetBdaWord(Machine& m, std::uint16_t off, std::uint16_t v) { m.WriteWord(kBiosDataSeg, off, v); }

bool IsTextMode(std::uint8_t mode) { return mode <= 3 || mode == 7; }

// Each mode accepted here has a row in kModes, so once this check has passed, ParametersOf finds
// the mode itself and does not use its fallback.
bool ModeSupported(Adapter a, std::uint8_t mode) {
  switch (a) {
    case Adapter::Vga:
      return mode <= 7 || (mode >= 0x0D && mode <= 0x13);
    case Adapter::Ega:
      return mode <= 7 || (mode >= 0x0D && mode <= 0x10);
    case Adapter::Cga:
      return mode <= 6;
    case Adapter::Hercules:
    case Adapter::Mono:
      return mode == 7;
  }
  return false;
}

// What the BIOS programs for a mode: the geometry it reports and the
// registers that make the EGA/VGA show it.
struct ModeParameters {
  std::uint8_t mode;
  bool text;
  std::uint16_t columns, rows;  // text cells
  // Text rows of the table hold 0, because the cell height depends on the adapter;
  // SetVideoModeBios chooses it and passes it to ProgramEgaVga.
  std::uint16_t charHeight;     // graphics modes: the font the BIOS uses
  // Text rows leave lines at 0 as well; ProgramEgaVga computes it from rows and cell height.
  std::uint16_t width, lines;   // pixels (text: columns x 8, rows x cell height)
  std::uint16_t pageLength;
  // Written to the CRTC offset register unchanged. In the text modes it is half the column count,
  // 40 for 80 columns.
  std::uint8_t lineWords;                      // CRTC offset
  std::uint8_t clocking, mapMask, memoryMode;  // sequencer
  std::uint8_t gcMode, gcMisc;                 // graphics controller
  std::uint8_t attrMode;                       // attribute mode control
  std::uint8_t crtcMode;                       // CRTC mode control
};

// The row for mode 3 must stay at index 3, since ParametersOf falls back to it by position. Mode
// numbers jump from 07h to 0Dh, so later rows cannot be indexed by mode and are searched for.
constexpr ModeParameters kModes[] = {
    {0x00, true, 40, 25, 0, 320, 0, 0x0800, 20, 0x08, 0x03, 0x02, 0x10, 0x0E, 0x08, 0xA3},
    {0x01, true, 40, 25, 0, 320, 0, 0x0800, 20, 0x08, 0x03, 0x02, 0x10, 0x0E, 0x08, 0xA3},
    {0x02, true, 80, 25, 0, 640, 0, 0x1000, 40, 0x00, 0x03, 0x02, 0x10, 0x0E, 0x08, 0xA3},
    {0x03, true, 80, 25, 0, 640, 0, 0x1000, 40, 0x00, 0x03, 0x02, 0x10, 0x0E, 0x08, 0xA3},
    {0x04, false, 40, 25, 8, 320, 200, 0x4000, 40, 0x09, 0x03, 0x02, 0x30, 0x0F, 0x01, 0xA2},
    {0x05, false, 40, 25, 8, 320, 200, 0x4000, 40, 0x09, 0x03, 0x02, 0x30, 0x0F, 0x01, 0xA2},
    {0x06, false, 80, 25, 8, 640, 200, 0x4000, 40, 0x01, 0x03, 0x02, 0x10, 0x0F, 0x01, 0xC2},
    {0x07, true, 80, 25, 0, 640, 0, 0x1000, 40, 0x00, 0x03, 0x02, 0x10, 0x0A, 0x08, 0xA3},
    {0x0D, false, 40, 25, 8, 320, 200, 0x2000, 20, 0x09, 0x0F, 0x06, 0x00, 0x05, 0x01, 0xE3},
    {0x0E, false, 80, 25, 8, 640, 200, 0x4000, 40, 0x01, 0x0F, 0x06, 0x00, 0x05, 0x01, 0xE3},
    {0x0F, false, 80, 25, 14, 640, 350, 0x8000, 40, 0x01, 0x0F, 0x06, 0x00, 0x05, 0x01, 0xE3},
    {0x10, false, 80, 25, 14, 640, 350, 0x8000, 40, 0x01, 0x0F, 0x06, 0x00, 0x05, 0x01, 0xE3},
    {0x11, false, 80, 30, 16, 640, 480, 0xA000, 40, 0x01, 0x0F, 0x06, 0x00, 0x05, 0x01, 0xE3},
    {0x12, false, 80, 30, 16, 640, 480, 0xA000, 40, 0x01, 0x0F, 0x06, 0x00, 0x05, 0x01, 0xE3},
    {0x13, false, 40, 25, 8, 320, 200, 0xFA00, 40, 0x01, 0x0F, 0x0E, 0x40, 0x05, 0x41, 0xA3},
};

const ModeParameters& ParametersOf(std::uint8_t mode) {
  for (const ModeParameters& p : kModes)
    if (p.mode == mode) return p;
  return kModes[3];
}

// The attribute controller's palette for a mode (6-bit EGA colours).
void LoadPalette(AttributeController& ac, std::uint8_t mode) {
  static constexpr std::uint8_t kStandard[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  static constexpr std::uint8_t kMonochromeGraphics[16] = {0x00, 0x08, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00,
                                                           0x00, 0x08, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00};
  static constexpr std::uint8_t kMonochromeText[16] = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
                                                       0x10, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18};
  static constexpr std::uint8_t kCgaColour[4] = {0x00, 0x3B, 0x3D, 0x3F};  // cyan, magenta, white
  // Each entry starts with the standard colour, and a mode with its own set replaces it. The tests
  // exclude one another, so their order does not matter.
  for (std::uint8_t i = 0; i < 16; ++i) {
    std::uint8_t c = kStandard[i];
    if (mode == 0x0F) c = kMonochromeGraphics[i];
    if (mode == 0x07) c = kMonochromeText[i];
    // Four colours repeat over the sixteen entries, so entry 5 gets the same colour as entry 1.
    if (mode == 0x04 || mode == 0x05) c = kCgaColour[i & 3];
    if (mode == 0x06 || mode == 0x11) c = i == 0 ? 0x00 : 0x3F;
    ac.Set(std::uint8_t(AttributeController::kPalette0 + i), c);
  }
}

void ProgramEgaVga(Machine& m, const ModeParameters& p, std::uint16_t charHeight) {
  VideoAdapter& v = m.video();
  Sequencer& seq = v.sequencerDevice();
  seq.Set(Sequencer::kClockingMode, p.clocking);
  seq.Set(Sequencer::kMapMask, p.mapMask);
  seq.Set(Sequencer::kMemoryMode, p.memoryMode);
  GraphicsController& gc = v.graphicsDevice();
  // Resetting first brings the registers not set below, such as bit mask and rotate, back to their
  // reset state; done later it would wipe the two values that follow.
  gc.Reset();
  gc.Set(GraphicsController::kMode, p.gcMode);
  gc.Set(GraphicsController::kMiscellaneous, p.gcMisc);
  AttributeController& ac = v.attributeDevice();
  LoadPalette(ac, p.mode);
  ac.Set(AttributeController::kModeControl, p.attrMode);
  // Mode 0Fh displays planes 0 and 2 alone; the other modes enable all four.
  ac.Set(AttributeController::kColourPlaneEnable, p.mode == 0x0F ? 0x05 : 0x0F);
  Crtc& crtc = v.crtcDevice();
  std::uint16_t lines = p.text ? std::uint16_t(p.rows * charHeight) : p.lines;
  // The last line number is split over two registers. With 25 rows of 16 lines, end is 399 or
  // 0x18F: 0x8F goes to the display end register, and bit 8 lands in bit 1 of the overflow
  // register, giving 0x02. Bit 9 would land in bit 6.
  std::uint16_t end = std::uint16_t(lines - 1);
  crtc.Set(kCrtcHorizontalDisplayed, std::uint8_t(p.columns - 1));
  crtc.Set(kCrtcVerticalDisplayEnd, std::uint8_t(end));
  crtc.Set(kCrtcOverflow, std::uint8_t(((end >> 8) & 1) << 1 | ((end >> 9) & 1) << 6));
  // The register holds the height less one, 15 for a 16-line cell. Graphics modes get 0, one scan
  // line per row of memory.
  crtc.Set(kCrtcMaxScanLine, std::uint8_t(p.text ? charHeight - 1 : 0));
  crtc.Set(kCrtcOffset, p.lineWords);
  crtc.Set(kCrtcModeControl, p.crtcMode);
}

// The CGA's mode control and colour select, and the 6845's character grid.
void ProgramCga(Machine& m, std::uint8_t mode) {
  static const std::uint8_t kModeControl[7] = {0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E};
  VideoAdapter& v = m.video();
  // The table ends at mode 6, so mode must not exceed that. SetVideoModeBios ensures it by
  // checking ModeSupported before it calls here.
  v.SetCgaMode(kModeControl[mode]);
  v.SetCgaColour(mode == 6 ? 0x3F : 0x30);
  const ModeParameters& p = ParametersOf(mode);
  // Graphics modes are described to the 6845 as 40 characters by 100 rows of two scan lines, 200
  // lines in all. Text reaches the same 200 with 25 rows of eight.
  v.SetCrtc(kCrtcHorizontalDisplayed, std::uint8_t(mode >= 4 ? 40 : p.columns));
  v.SetCrtc(kCrtcVerticalDisplayed, std::uint8_t(mode >= 4 ? 100 : 25));
  v.SetCrtc(kCrtcMaxScanLine, std::uint8_t(mode >= 4 ? 1 : 7));
}

// The monochrome adapter's text screen; on a Hercules card text mode again.
void ProgramMonochrome(Machine& m) {
  VideoAdapter& v = m.video();
  if (v.kind() == Adapter::Hercules) {
    // The value has the graphics bit 0x02 clear, so ShowsGraphics turns false after a program has
    // left the card in graphics.
    v.Out(port::kHerculesModeControl, 0x28);  // text, video on, blink
  }
  v.SetCrtc(kCrtcHorizontalDisplayed, 80);
  v.SetCrtc(kCrtcVerticalDisplayed, 25);
  v.SetCrtc(kCrtcMaxScanLine, 13);
}

std::uint16_t TextSegment(std::uint8_t mode) { return mode == 7 ? 0xB000 : 0xB800; }

struct Geometry {
  std::uint16_t columns;
  std::uint16_t rows;
};

Geometry TextGeometry(Machine& m) {
  std::uint16_t columns = BdaWord(m, bda::kColumns);
  // The column count lies in memory that programs can write. Forcing it into 1 to 80 keeps the
  // division in WriteCharRepeat from meeting a zero.
  if (columns == 0 || columns > 80) columns = 80;
  return {columns, 25};
}

// On the CGA both text sizes fill the same 16 KB: eight pages of 0x0800 bytes at 40 columns, or
// four of 0x1000 at 80. The result bounds SetActivePage and sets how much a mode set clears.
int PageCount(Machine& m, std::uint8_t mode) {
  if (mode == 7) return m.adapter() == Adapter::Mono ? 1 : 8;
  if (mode >= 2 && m.adapter() == Adapter::Cga) return 4;
  return 8;
}

// Byte offset of a cell within the text segment. In mode 3, page 1, row 2, column 5 gives 0x1000 +
// (2 * 80 + 5) * 2 = 0x114A; the character is there and its attribute in the next byte.
std::uint32_t CellAddress(Machine& m, std::uint8_t page, int row, int col) {
  Geometry g = TextGeometry(m);
  return std::uint32_t(page) * BdaWord(m, bda::kPageLength) + std::uint32_t(row * g.columns + col) * 2;
}

// A negative attr leaves the cell's attribute byte as it is, which teletype output and function
// 0Ah rely on.
void PutCell(Machine& m, std::uint8_t page, int row, int col, std::uint8_t ch, int attr) {
  std::uint16_t seg = TextSegment(Bda(m, bda::kVideoMode));
  std::uint32_t at = CellAddress(m, page, row, col);
  m.WriteByte(seg, std::uint16_t(at), ch);
  if (attr >= 0) m.WriteByte(seg, std::uint16_t(at + 1), std::uint8_t(attr));
}

std::uint16_t GetCell(Machine& m, std::uint8_t page, int row, int col) {
  std::uint16_t seg = TextSegment(Bda(m, bda::kVideoMode));
  return m.ReadWord(seg, std::uint16_t(CellAddress(m, page, row, col)));
}

struct Cursor {
  int row, col;
};

Cursor GetCursor(Machine& m, std::uint8_t page) {
  // The data area has eight cursor slots, so the page is masked to stay inside the table. The high
  // byte is the row and the low byte the column.
  std::uint16_t w = BdaWord(m, std::uint16_t(bda::kCursorTable + 2 * (page & 7)));
  return {w >> 8, w & 0xFF};
}

void UpdateHardwareCursor(Machine& m) {
  std::uint8_t page = Bda(m, bda::kActivePage);
  Cursor c = GetCursor(m, page);
  // The CRTC counts character cells while the page start is kept in bytes, hence the halving. Page
  // 1 of mode 3 at row 2, column 5 gives 0x800 + 165 = 0x8A5. Active page and page start must be
  // up to date in the data area before this runs.
  std::uint16_t at = std::uint16_t(BdaWord(m, bda::kPageStart) / 2 + c.row * TextGeometry(m).columns + c.col);
  m.video().SetCrtc(kCrtcCursorHigh, std::uint8_t(at >> 8));
  m.video().SetCrtc(kCrtcCursorLow, std::uint8_t(at));
}

void SetCursor(Machine& m, std::uint8_t page, int row, int col) {
  page &= 7;
  SetBdaWord(m, std::uint16_t(bda::kCursorTable + 2 * page), std::uint16_t((row & 0xFF) << 8 | (col & 0xFF)));
  // Moving the cursor of a hidden page changes just its table entry; the hardware cursor picks it
  // up when SetActivePage shows that page.
  if (page == Bda(m, bda::kActivePage)) UpdateHardwareCursor(m);
}

void SetCursorShape(Machine& m, std::uint16_t shape) {
  SetBdaWord(m, bda::kCursorType, shape);
  m.video().SetCrtc(kCrtcCursorStart, std::uint8_t(shape >> 8));
  m.video().SetCrtc(kCrtcCursorEnd, std::uint8_t(shape));
}

void SetActivePage(Machine& m, std::uint8_t page) {
  std::uint8_t mode = Bda(m, bda::kVideoMode);
  if (page >= PageCount(m, mode)) return;
  std::uint16_t start = std::uint16_t(page * BdaWord(m, bda::kPageLength));
  SetBda(m, bda::kActivePage, page);
  SetBdaWord(m, bda::kPageStart, start);
  // Text start addresses count cells of two bytes, so byte offset 0x1000 becomes 0x800. In the
  // planar modes the offset is already an address within each plane and goes in unchanged.
  std::uint16_t words = IsTextMode(mode) ? start / 2 : start;
  m.video().SetCrtc(kCrtcStartHigh, std::uint8_t(words >> 8));
  m.video().SetCrtc(kCrtcStartLow, std::uint8_t(words));
  UpdateHardwareCursor(m);
}

// Moves the window's lines up (or down) by `lines`; the freed lines get
// blanks in `attr`. 0 lines, or more than the window holds, clears it.
void ScrollWindow(Machine& m, bool up, int lines, std::uint8_t attr, int top, int left, int bottom,
                  int right) {
  Geometry g = TextGeometry(m);
  // Corners are inclusive, and callers may pass ones beyond the screen, such as 255; they are cut
  // to the last column and row. A window that is empty after that is left alone.
  if (right >= g.columns) right = g.columns - 1;
  if (bottom >= g.rows) bottom = g.rows - 1;
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = height;
  std::uint8_t page = Bda(m, bda::kActivePage);
  std::uint16_t seg = TextSegment(Bda(m, bda::kVideoMode));
  // Rows are visited in the direction that reads each source before it is overwritten. Scrolling
  // rows 0 to 24 up by one copies row 1 to 0, then 2 to 1, and so on; row 24 would come from 25,
  // past the bottom, and is blanked. Scrolling down runs from the bottom for the same reason.
  for (int i = 0; i < height; ++i) {
    int row = up ? top + i : bottom - i;
    int from = up ? row + lines : row - lines;
    bool blank = up ? from > bottom : from < top;
    for (int col = left; col <= right; ++col) {
      std::uint16_t cell = blank ? std::uint16_t(attr << 8 | ' ') : GetCell(m, page, from, col);
      m.WriteWord(seg, std::uint16_t(CellAddress(m, page, row, col)), cell);
    }
  }
}

// Scrolls a window of character cells in a graphics mode: the scan lines of
// the cells move, the freed cells get the fill BH (a colour on EGA/VGA
// planes, the byte itself in the CGA layout), as the BIOS does it.
void ScrollGraphicsWindow(Machine& m, bool up, int lines, std::uint8_t fill, int top, int left, int bottom,
                          int right) {
  std::uint8_t mode = Bda(m, bda::kVideoMode);
  const ModeParameters& p = ParametersOf(mode);
  bool cgaLayout = mode >= 4 && mode <= 6;
  int columns = p.columns, rows = p.rows;
  if (right >= columns) right = columns - 1;
  if (bottom >= rows) bottom = rows - 1;
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = height;
  // EGA and VGA cells take the height stored in the data area at the mode set; the CGA layout has
  // 8-line cells.
  int cellLines = cgaLayout ? 8 : (m.video().isEgaOrVga() ? BdaWord(m, bda::kCharHeight) : 8);
  // Modes 4 and 5 use two bits per pixel, so an eight-pixel cell is two bytes wide; the other
  // layouts handled here need one.
  int bytesPerCell = (mode == 4 || mode == 5) ? 2 : 1;
  int bytesPerLine = cgaLayout ? 80 : columns;
  std::uint16_t seg = cgaLayout ? 0xB800 : 0xA000;
  std::uint32_t pageStart = cgaLayout ? 0 : BdaWord(m, bda::kPageStart);
  auto lineAt = [&](int y) -> std::uint32_t {
    if (cgaLayout) return std::uint32_t((y & 1) * 0x2000 + (y >> 1) * bytesPerLine);
    return pageStart + std::uint32_t(y * bytesPerLine);
  };
  GraphicsController& gc = m.video().graphicsDevice();
  Sequencer& seq = m.video().sequencerDevice();
  // These registers belong to the running program, which may be in the middle of drawing; they are
  // put back after the last row.
  std::uint8_t savedMode = gc.Get(GraphicsController::kMode),
               savedMask = gc.Get(GraphicsController::kBitMask);
  std::uint8_t savedRotate = gc.Get(GraphicsController::kDataRotate), savedMap = seq.Get(Sequencer::kMapMask);
  bool planar = !cgaLayout;
  if (planar) {
    // Every plane and every bit must be open, with no rotation or logical operation, or the fill
    // and the copy would reach only part of each cell.
    seq.Set(Sequencer::kMapMask, 0x0F);
    gc.Set(GraphicsController::kBitMask, 0xFF);
    gc.Set(GraphicsController::kDataRotate, 0x00);
  }
  // Same row order as in ScrollWindow, so that overlapping source rows are read before they are
  // overwritten.
  for (int i = 0; i < height; ++i) {
    int row = up ? top + i : bottom - i;
    int from = up ? row + lines : row - lines;
    bool blank = up ? from > bottom : from < top;
    for (int line = 0; line < cellLines; ++line) {
      std::uint32_t dst = lineAt(row * cellLines + line) + std::uint32_t(left * bytesPerCell);
      std::uint32_t src = blank ? 0 : lineAt(from * cellLines + line) + std::uint32_t(left * bytesPerCell);
      for (int b = 0; b < (right - left + 1) * bytesPerCell; ++b) {
        if (blank) {
          if (planar) gc.Set(GraphicsController::kMode, 0x02);  // the fill colour into every plane
          // In write mode 2 the low four bits of fill choose the planes: 0x05 sets all eight
          // pixels in planes 0 and 2 and clears them in 1 and 3. In the CGA layout the byte is
          // stored as it is.
          m.WriteByte(seg, std::uint16_t(dst + b), fill);
        } else {
          if (planar) gc.Set(GraphicsController::kMode, 0x01);  // through the latches
          // In write mode 1 this read matters for loading the latches with all four planes; the
          // write then stores the latches and ignores v. No other video read may come between the
          // two. In the CGA layout v itself is the data copied.
          std::uint8_t v = m.ReadByte(seg, std::uint16_t(src + b));
          m.WriteByte(seg, std::uint16_t(dst + b), v);
        }
      }
    }
  }
  if (planar) {
    gc.Set(GraphicsController::kMode, savedMode);
    gc.Set(GraphicsController::kBitMask, savedMask);
    gc.Set(GraphicsController::kDataRotate, savedRotate);
    seq.Set(Sequencer::kMapMask, savedMap);
  }
}

bool IsGraphicsModeOfThisAdapter(Machine& m) {
  std::uint8_t mode = Bda(m, bda::kVideoMode);
  if (IsTextMode(mode) || !ModeSupported(m.adapter(), mode)) return false;
  // Mode 13h has one byte per pixel and does not fit the cell widths of ScrollGraphicsWindow, so
  // it is refused here and VideoService reports it through InTextMode.
  return mode != 0x13;
}

bool InTextMode(Machine& m, const char* service) {
  if (IsTextMode(Bda(m, bda::kVideoMode))) return true;
  m.Unemulated(std::string("video service ") + service + " in a graphics mode");
  return false;
}

void WriteCharRepeat(Machine& m, std::uint8_t page, std::uint8_t ch, int attr, std::uint16_t count) {
  Geometry g = TextGeometry(m);
  Cursor c = GetCursor(m, page);
  int cell = c.row * g.columns + c.col;
  int cells = g.columns * g.rows;
  // Runs on into the following rows but stops at the end of the screen, without scrolling or
  // moving the cursor. At row 24, column 78 of 80, the first cell is 1998 of 2000, so a count of
  // 10 writes two.
  for (int i = 0; i < count && cell < cells; ++i, ++cell)
    PutCell(m, page, cell / g.columns, cell % g.columns, ch, attr);
}

// Where a font lies and how many bytes each of its glyphs takes. CX gives
// the requested font's glyph size, so a caller can use the table even
// before it switches to the mode the font is meant for.
void FontInformation(Machine& m, Regs& r) {
  if (!m.fontProblem().empty()) m.Warn("pc: the ROM fonts are blank: " + m.fontProblem() + " (see PC_FONTS)");
  FarPtr p{};
  std::uint16_t height = 8;
  switch (r.bh()) {
    case 0:
      // Vectors 1Fh and 43h point to font tables, not to code. A vector holds the offset in its
      // first word and the segment in the second.
      p = {m.ReadWord(0, 0x1F * 4 + 2), m.ReadWord(0, 0x1F * 4)};
      break;
    case 1:
      p = {m.ReadWord(0, 0x43 * 4 + 2), m.ReadWord(0, 0x43 * 4)};
      break;
    case 2:
    case 5:
      p = kFont8x14;
      height = 14;
      break;
    case 3:
      p = kFont8x8;
      break;
    case 4:
      p = kFont8x8Upper;
      break;
    case 6:
    case 7:
      p = kFont8x16;
      height = 16;
      break;
    default:
      m.Unemulated("font information BH=" + std::to_string(r.bh()));
      return;
  }
  r.es = p.seg;
  r.bp = p.off;
  r.cx = height;
  r.set_dl(Bda(m, bda::kRows));
}

}  // namespace

void SetVideoModeBios(Machine& m, std::uint8_t modeByte) {
  std::uint8_t mode = modeByte & 0x7F;
  // Bit 7 of the mode byte asks for video memory to be kept: 0x83 is mode 3 without clearing.
  bool keep = modeByte & 0x80;
  Adapter a = m.adapter();
  if (!ModeSupported(a, mode)) return;  // the BIOS ignores a mode it lacks
  const ModeParameters& p = ParametersOf(mode);
  bool text = p.text;
  bool ega = m.video().isEgaOrVga();
  std::uint16_t charHeight = p.charHeight;
  // With 25 rows, these cell heights give 400 lines on a VGA, 350 on an EGA and 200 on a CGA.
  if (text && mode != 7) charHeight = a == Adapter::Vga ? 16 : a == Adapter::Ega ? 14 : 8;
  if (mode == 7) charHeight = a == Adapter::Vga ? 16 : 14;
  static const std::uint8_t kModeControl[8] = {0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E, 0x29};

  SetBda(m, bda::kVideoMode, mode);
  SetBdaWord(m, bda::kColumns, p.columns);
  SetBdaWord(m, bda::kPageLength, p.pageLength);
  SetBdaWord(m, bda::kPageStart, 0);
  for (int page = 0; page < 8; ++page) SetBdaWord(m, std::uint16_t(bda::kCursorTable + 2 * page), 0);
  SetBda(m, bda::kActivePage, 0);
  std::uint16_t crtcPort = mode == 7 ? port::kMonoCrtcIndex : port::kColourCrtcIndex;
  SetBdaWord(m, bda::kCrtcPort, crtcPort);
  m.video().SetCrtcPort(crtcPort);
  // The table covers modes 0 to 7; a higher mode leaves the stored byte as it was.
  if (mode < 8) SetBda(m, bda::kModeControl, kModeControl[mode]);
  SetBda(m, bda::kPalette, mode == 6 ? 0x3F : 0x30);
  if (ega) {
    SetBda(m, bda::kRows, std::uint8_t(p.rows - 1));
    SetBdaWord(m, bda::kCharHeight, charHeight);
    // Function 0Fh later reads bit 7 back, to report whether the last mode set kept the memory.
    SetBda(m, bda::kEgaInfo, std::uint8_t(0x60 | (keep ? 0x80 : 0)));
    SetBda(m, bda::kVgaFlags, a == Adapter::Vga ? 0x11 : 0x00);
    ProgramEgaVga(m, p, charHeight);
  } else if (a == Adapter::Cga) {
    ProgramCga(m, mode);
  } else {
    ProgramMonochrome(m);
  }
  // Clears the run of registers from display start to cursor address, so the hardware agrees with
  // the page start and cursor positions zeroed in the data area above.
  for (std::uint8_t r = kCrtcStartHigh; r <= kCrtcCursorLow; ++r) m.video().SetCrtc(r, 0);
  SetCursorShape(m, mode == 7 ? 0x0B0C : 0x0607);

  // Keeping memory skips just the clearing; registers and data area have been set up afresh by
  // now.
  if (keep) return;
  if (text) {
    std::uint16_t seg = TextSegment(mode);
    std::uint32_t bytes = std::uint32_t(PageCount(m, mode)) * p.pageLength;
    // Fills the text pages with spaces in attribute 07h. Mode 3 on a VGA has eight pages of 0x1000
    // bytes, so 0x4000 words are written.
    m.FillWords(seg, 0, 0x0720, bytes / 2);
  } else {
    bool cgaLayout = mode >= 4 && mode <= 6;
    std::uint16_t seg = cgaLayout ? 0xB800 : 0xA000;
    // Planar modes are cleared through the map mask, which ProgramEgaVga has opened to all planes,
    // so the clearing has to follow the register setup. 0x8000 words cover the whole 64 KB
    // segment.
    m.FillWords(seg, 0, 0, cgaLayout ? 0x2000 : 0x8000);
  }
}

void TeletypeOutput(Machine& m, std::uint8_t ch) {
  if (ch == 0x07) {  // the bell sounds in every mode
    m.Beep();
    return;
  }
  if (!InTextMode(m, "teletype output")) return;
  std::uint8_t page = Bda(m, bda::kActivePage);
  Geometry g = TextGeometry(m);
  Cursor c = GetCursor(m, page);
  switch (ch) {
    case 0x08:
      // Backspace only moves the cursor: it erases nothing and stops at column 0 instead of going
      // to the row above.
      if (c.col > 0) --c.col;
      break;
    case 0x0D:
      c.col = 0;
      break;
    case 0x0A:
      ++c.row;
      break;
    default:
      PutCell(m, page, c.row, c.col, ch, -1);
      // The wrap happens as soon as the last column is written. The row may then be one past the
      // screen, which the scroll below corrects before the cursor is stored.
      if (++c.col >= g.columns) {
        c.col = 0;
        ++c.row;
      }
      break;
  }
  if (c.row >= g.rows) {
    // The new line takes the attribute of the cell the cursor is on.
    std::uint8_t attr = std::uint8_t(GetCell(m, page, g.rows - 1, c.col) >> 8);
    ScrollWindow(m, true, 1, attr, 0, 0, g.rows - 1, g.columns - 1);
    c.row = g.rows - 1;
  }
  SetCursor(m, page, c.row, c.col);
}

void VideoService(Machine& m, Regs& r) {
  switch (r.ah()) {
    case 0x00:
      SetVideoModeBios(m, r.al());
      break;
    case 0x01:
      SetCursorShape(m, r.cx);
      break;
    case 0x02:
      SetCursor(m, r.bh(), r.dh(), r.dl());
      break;
    case 0x03: {
      Cursor c = GetCursor(m, r.bh());
      r.set_dh(std::uint8_t(c.row));
      r.set_dl(std::uint8_t(c.col));
      r.cx = BdaWord(m, bda::kCursorType);
      break;
    }
    case 0x05:
      SetActivePage(m, r.al());
      break;
    case 0x06:
    case 0x07:
      // Graphics is tested first because InTextMode reports an unemulated service when it fails,
      // and a graphics scroll that can be done must not be reported.
      if (IsGraphicsModeOfThisAdapter(m))
        ScrollGraphicsWindow(m, r.ah() == 0x06, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
      else if (InTextMode(m, "scroll window"))
        ScrollWindow(m, r.ah() == 0x06, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl());
      break;
    case 0x08:
      if (InTextMode(m, "read character")) {
        Cursor c = GetCursor(m, r.bh());
        r.ax = GetCell(m, r.bh() & 7, c.row, c.col);
      }
      break;
    case 0x09:
      if (InTextMode(m, "write character and attribute"))
        WriteCharRepeat(m, r.bh() & 7, r.al(), r.bl(), r.cx);
      break;
    case 0x0A:
      if (InTextMode(m, "write character")) WriteCharRepeat(m, r.bh() & 7, r.al(), -1, r.cx);
      break;
    case 0x0E:
      TeletypeOutput(m, r.al());
      break;
    case 0x0F:
      // Mode 3 set with its memory kept is reported as 0x83, the same byte that was passed to
      // function 00h.
      r.set_al(std::uint8_t(Bda(m, bda::kVideoMode) | (Bda(m, bda::kEgaInfo) & 0x80)));
      r.set_ah(std::uint8_t(BdaWord(m, bda::kColumns)));
      r.set_bh(Bda(m, bda::kActivePage));
      break;
    case 0x11:
      if (!m.video().isEgaOrVga()) break;  // no such service on the older adapters
      if (r.al() == 0x30)
        FontInformation(m, r);
      else
        m.Unemulated("video service 11h/" + std::to_string(r.al()));
      break;
    case 0x12:
      if (!m.video().isEgaOrVga()) break;
      if (r.bl() == 0x10) {
        r.set_bh(0);  // colour display
        r.set_bl(3);  // 256 KB
        r.set_ch(0);
        r.set_cl(Bda(m, bda::kEgaSwitches));
      } else {
        m.Unemulated("video service 12h with BL=" + std::to_string(r.bl()));
      }
      break;
    case 0x1A:
      // On other adapters AL stays as the caller set it; since 1Ah in AL is the sign that the call
      // exists, detection code concludes there is no VGA.
      if (m.adapter() != Adapter::Vga) break;
      if (r.al() == 0x00) {
        r.set_al(0x1A);
        r.set_bl(0x08);  // VGA with a colour display
        r.set_bh(0x00);
      } else {
        r.set_al(0x1A);
      }
      break;
    case 0x70:
      break;  // not a Tandy BIOS: nothing answers
    default: {
      char what[48];
      std::snprintf(what, sizeof what, "video service %02Xh", r.ah());
      m.Unemulated(what);
    }
  }
}

}  // namespace pc
