// Video adapters, modes and the kernel state.
#include "kernel.h"

#include "bios.h"
#include "pc/video_ports.h"
#include "registers.h"
#include "toolkit_state.h"

namespace toolkit {

namespace {

// The index gives the row of kModeTable for a BIOS mode, and FFh equals kTextIndex, which sends
// the mode to SetUpText. Mode 0Dh, for example, gives 3, and row 3 is the one that begins with
// 0Dh. The rows are not in mode order, so a row moved in one table must be moved in the other.
constexpr std::uint8_t kModeIndex[19] = {
    0xFF, 0xFF, 0xFF, 0xFF,  // 0-3 text
    0,    1,    2,           // 4-6 CGA
    0xFF, 0xFF,              // 7, 8 text set-up
    8,    9,                 // 9, 0Ah PCjr/Tandy
    7,                       // 0Bh Hercules
    0xFF,                    // 0Ch text set-up
    3,    4,    5,    6,     // 0Dh-10h EGA
    10,   11,                // 11h, 12h VGA
};

// The fields follow VideoModeRow: mode, segment, page size in bytes, pages, family, width, height,
// colours, bytes per line, bits per pixel, planes. On the planar rows the last two split a pixel
// across planes, so a line of 640 pixels takes 80 bytes in each plane.
constexpr VideoModeRow kModeTable[12] = {
    {0x04, 0xB800, 0x4000, 1, kFamilyCga, 320, 200, 4, 80, 2, 1},
    {0x05, 0xB800, 0x4000, 1, kFamilyCga, 320, 200, 4, 80, 2, 1},
    {0x06, 0xB800, 0x4000, 1, kFamilyCga, 640, 200, 2, 80, 1, 1},
    {0x0D, 0xA000, 0x2000, 8, kFamilyPlanar, 320, 200, 16, 40, 1, 4},
    {0x0E, 0xA000, 0x4000, 4, kFamilyPlanar, 640, 200, 16, 80, 1, 4},
    {0x0F, 0xA000, 0x8000, 2, kFamilyPlanar, 640, 350, 4, 80, 1, 2},
    {0x10, 0xA000, 0x8000, 2, kFamilyPlanar, 640, 350, 16, 80, 1, 4},
    {0x0B, 0xB000, 0x8000, 2, kFamilyHercules, 720, 348, 2, 90, 1, 1},
    {0x09, 0xB800, 0x8000, 1, kFamilyPcjr, 320, 200, 16, 160, 4, 1},
    {0x0A, 0xB800, 0x8000, 1, kFamilyPcjr, 640, 200, 4, 160, 2, 1},
    {0x11, 0xA000, 0x8000, 2, kFamilyPlanar, 640, 480, 4, 80, 1, 2},
    {0x12, 0xA000, 0x8000, 2, kFamilyPlanar, 640, 480, 16, 80, 1, 4},
};

// The CRTC parameter sets of the Hercules graphics modes: registers 0 to 15,
// then the mode control byte.
constexpr std::uint8_t kHerculesSets[2][17] = {
    {0x36, 0x28, 0x2E, 0x08, 0x7F, 0x02, 0x64, 0x72, 0x02, 0x02, 0, 0, 0, 0, 0, 0, 0x0A},
    {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0, 0, 0, 0, 0, 0, 0x0A},
};

// Display code-page tables for the source codes B0h to DFh.
constexpr std::uint8_t kCodePageTable1[48] = {
    0x9D, 0x9C, 0x9B, 0xA5, 0xA7, 0x83, 0x84, 0x85, 0x86, 0x97, 0x95, 0x91, 0x92, 0x8B, 0x8C, 0xA1,
    0xA3, 0xA8, 0xA6, 0xA9, 0xA4, 0xAA, 0x8D, 0x8E, 0x93, 0x90, 0x98, 0x96, 0x99, 0x94, 0x9A, 0x80,
    0x81, 0x82, 0x87, 0x88, 0x89, 0x8A, 0x8F, 0x9E, 0x9F, 0xA2, 0xA0, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
};
// Many codes become 20h here and show as a space, so this translation cannot be undone.
constexpr std::uint8_t kCodePageTable2[48] = {
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0x20, 0x20, 0x20, 0x20, 0xC6, 0xC7, 0xD7, 0xD8, 0x20, 0x20, 0xCF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0x20, 0x20, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
};

// The comparison must come first: kAdapterUndetected is FFh, which has the Hercules bit set, and
// would otherwise pass for a Hercules card.
bool IsHerculesSystem(const KernelState& k) {
  return k.adapterFlags != kAdapterUndetected && (k.adapterFlags & kAdapterHercules);
}

// Guarded like IsHerculesSystem, because FFh also contains the EGA and VGA bits.
bool IsEgaSystem(const KernelState& k) {
  return k.adapterFlags != kAdapterUndetected && (k.adapterFlags & (kAdapterEga | kAdapterVga));
}

// The byte patterns of the CGA, Hercules and PCjr families for a mapped colour.
void PreparePatterns(KernelState& k) {
  // Both bytes start at zero and stay so for the planar and text families, which get no pattern
  // here.
  auto pattern = [&](std::uint8_t c, std::uint8_t& low, std::uint8_t& high) {
    low = high = 0;
    if (k.family == kFamilyCga || k.family == kFamilyHercules) {
      // With two colours bit 0 fills the whole byte. With four, multiplying by 55h repeats the
      // two-bit pixel four times: colour 2 gives AAh.
      if (k.colours == 2)
        low = (c & 1) ? 0xFF : 0x00;
      else
        low = std::uint8_t((c & 3) * 0x55);
      high = low;
    } else if (k.family == kFamilyPcjr) {
      // Four-colour PCjr pixels have bit 0 in one byte and bit 1 in the next, so colour 2 gives
      // 00h and FFh. With 16 colours a byte holds two pixels, and colour 5 gives 55h.
      if (k.colours == 4) {
        low = (c & 1) ? 0xFF : 0x00;
        high = (c & 2) ? 0xFF : 0x00;
      } else {
        low = high = std::uint8_t((c & 0x0F) * 0x11);
      }
    }
  };
  pattern(k.mappedForeground, k.foregroundPattern, k.foregroundPatternHigh);
  pattern(k.mappedBackground, k.backgroundPattern, k.backgroundPatternHigh);
}

// Brings the derived colour fields up to date. It has to run after a change to a colour, a map,
// the family or the number of colours, since the patterns depend on them all. The two attribute
// bytes differ: textAttribute holds the mapped colours, attribute the colours as they were set.
// Foreground 14 on background 1 gives attribute 1Eh.
void RecomputeColours(KernelState& k) {
  k.mappedForeground = k.foregroundMap[k.foreground & 0x0F] & 0x0F;
  k.mappedBackground = k.backgroundMap[k.background & 0x0F] & 0x0F;
  PreparePatterns(k);
  k.textAttribute = std::uint8_t(k.mappedBackground * 16 + k.mappedForeground);
  k.attribute = std::uint8_t(k.background * 16 + k.foreground);
}

// The CRTC counts cells of the mode's own row width, 40 in modes 0 and 1.
void ProgramCursor(const KernelState& k) {
  // The BIOS page start is in bytes and a cell takes two, hence the division. Row 2, column 5 on
  // 80 columns with page start 1000h gives 165 + 2048 = 2213, or 08A5h.
  std::uint16_t pos =
      std::uint16_t(k.cursorRow * k.textColumns + k.cursorColumn + BiosWord(bda::kPageStart) / 2);
  // One word write serves two ports: the low byte selects the CRTC register at the index port, and
  // the high byte goes to the data port after it.
  Hardware().OutWord(k.crtcPort, std::uint16_t((pos & 0xFF00) | pc::kCrtcCursorHigh));
  Hardware().OutWord(k.crtcPort, std::uint16_t((pos << 8) | pc::kCrtcCursorLow));
}

// Derives the memory offsets from the cursor row and column. In text mode the offset counts two
// bytes for a cell and the graphics fields keep their old values. In graphics modes glyph size,
// family and bytes per line must already be set.
void ComputeCursorOffsets(KernelState& k) {
  if (k.tableIndex == kTextIndex) {
    k.cursorTextOffset = std::uint16_t((k.cursorRow * k.textColumns + k.cursorColumn) * 2);
    return;
  }
  k.cursorX = std::uint16_t(k.cursorColumn * k.glyphWidth);
  k.cursorY = std::uint16_t(k.cursorRow * k.glyphHeight);
  switch (k.family) {
    case kFamilyPlanar:
      k.cursorGraphicsOffset = std::uint16_t(k.cursorY * k.bytesPerLine);
      break;
    case kFamilyCga:
      k.cursorGraphicsOffset = std::uint16_t(k.cursorY / 2 * k.bytesPerLine);
      break;
    default:
      k.cursorGraphicsOffset = std::uint16_t(k.cursorY / 4 * k.bytesPerLine);
      break;
  }
}

// Sets a Hercules graphics mode directly through the ports, with set as the row of kHerculesSets.
// It returns -1 before touching the hardware when the BIOS does not report the monochrome CRTC
// port.
int ProgramHercules(int set) {
  pc::Machine& m = Hardware();
  if (BiosWord(bda::kCrtcPort) != pc::port::kMonoCrtcIndex) return -1;
  m.Out(pc::port::kHerculesConfiguration, 0x03);
  // Zero in the mode control register turns the display off while memory is cleared and the CRTC
  // is reprogrammed.
  m.Out(pc::port::kHerculesModeControl, 0x00);
  // Clears 32 KB, the 8000h bytes of one page. The counter is wider than 16 bits and is cut down
  // just for the address.
  for (std::uint32_t off = 0; off <= 0x7FFF; ++off) m.WriteByte(0xB000, std::uint16_t(off), 0);
  // No BIOS call sets this mode, so the BIOS data area is brought into line by hand. Later code
  // here reads the page start, the active page and the cursor table from it.
  for (int page = 0; page < 8; ++page) SetBiosWord(std::uint16_t(bda::kCursorTable + 2 * page), 0);
  SetBiosWord(bda::kColumns, 80);
  SetBiosWord(bda::kPageLength, 0x4000);
  SetBiosWord(bda::kPageStart, 0);
  SetBiosByte(bda::kActivePage, 0);
  for (int reg = 0; reg < 16; ++reg) {
    m.Out(pc::port::kMonoCrtcIndex, std::uint8_t(reg));
    m.Out(pc::port::kMonoCrtcData, kHerculesSets[set][reg]);
  }
  // The last byte of the set is the mode control value. It goes out after the CRTC registers, so
  // the display does not come on with a half-programmed CRTC.
  m.Out(pc::port::kHerculesModeControl, kHerculesSets[set][16]);
  return 0;
}

// Fills the state for a text screen, with page 0 for all three pages and the cursor at the top
// left. It leaves the colours and font ranges as they are, and the mode number to SetOrAdoptMode.
void SetUpText(KernelState& k, std::uint8_t m) {
  k.tableIndex = kTextIndex;
  k.shownPage = k.drawPage = k.readPage = 0;
  k.colours = 16;
  k.textRows = 25;
  k.cursorRow = k.cursorColumn = 0;
  k.cursorTextOffset = 0;
  k.family = kFamilyText;
  k.pageSize = 0x1000;
  // In 80-column modes without an EGA or VGA, four pages of 1000h bytes fill the 16 KB of a CGA.
  k.pages = (!IsEgaSystem(k) && m >= 2) ? 4 : 8;
  if (m <= 1) {
    k.bytesPerLine = 80;
    k.textColumns = 40;
  } else {
    k.bytesPerLine = 160;
    k.textColumns = 80;
  }
  // Mode 7 lives at B000h on every adapter that has it; the other text modes at B800h.
  k.segment0 = m == 7 ? 0xB000 : 0xB800;
  // A Hercules system shows text at B000h whatever the mode number, so this overrides the B800h
  // just chosen for mode 3. It must precede the copy into the draw and read segments.
  if (IsHerculesSystem(k)) {
    k.segment0 = 0xB000;
    k.pages = 1;
  }
  k.drawSegment = k.readSegment = k.segment0;
  k.crtcPort = BiosWord(bda::kCrtcPort);
  k.routines = &NoRoutines();
}

// Points the font ranges at ROM glyphs and sets the glyph size, from which SetUpGraphics then
// works out the text grid.
void SetUpFonts(KernelState& k, std::uint8_t m) {
  k.glyphWidth = 8;
  if (IsEgaSystem(k)) {
    // The selector picks a glyph height to suit the screen: 3 is the 8x8 font for 200 lines, 2 the
    // 8x14 font for 350 lines, 6 the 8x16 font for 480 lines. That gives 25, 25 and 30 text rows.
    std::uint8_t which = 3;
    if (m == 0x0F || m == 0x10) which = 2;
    if (m == 0x11 || m == 0x12) which = 6;
    pc::Regs r;
    r.ax = 0x1130;
    r.set_bh(which);
    CallInterrupt(0x10, r);
    k.range1 = {{r.es, r.bp}, 0x00, 0xFF};
    k.range2 = {};
    // The BIOS returns the glyph height in CX. Glyphs are 8 pixels wide, one byte a line, so the
    // same number is also the glyph's size in bytes.
    k.glyphHeight = r.cx;
    k.bytesPerGlyph = r.cx;
  } else {
    k.range1 = {{0xF000, 0xFA6E}, 0x00, 0x7F};
    k.range2 = {};
    // The ROM table covers codes 0 to 7Fh. The upper half is found through interrupt vector 1Fh,
    // at address 1Fh * 4 = 7Ch; a zero segment there means no table is loaded.
    std::uint16_t off = Hardware().ReadWord(0, 0x7C);
    std::uint16_t seg = Hardware().ReadWord(0, 0x7E);
    if (seg != 0) k.range2 = {{seg, off}, 0x80, 0xFF};
    k.glyphHeight = 8;
    k.bytesPerGlyph = 8;
  }
}

// The family's routines; on EGA/VGA the saved register values go into the
// graphics controller, the sequencer and the attribute controller.
void InstallRoutines(KernelState& k) {
  switch (k.family) {
    case kFamilyPlanar:
      k.routines = &PlanarRoutines();
      RestoreEgaRegisters(k);
      SetAttributeRegister(pc::AttributeController::kColourPlaneEnable, k.egaRegisters.colourPlaneEnable);
      break;
    case kFamilyCga:
    case kFamilyHercules:
      k.routines = &InterleavedRoutines();
      break;
    default:
      k.routines = &NoRoutines();
      break;
  }
}

// Fills the state from a table row. The order matters: the glyph size is needed for the text grid
// and the cursor offsets, and family and colours for the colour patterns. The drawing routines go
// in last, when the rest is complete.
int SetUpGraphics(KernelState& k, std::uint8_t m, std::uint8_t index) {
  const VideoModeRow& row = kModeTable[index];
  // The card is programmed before the state changes, so a refusal leaves the geometry of the
  // previous mode. Mode 0Bh uses parameter set 1, modes 4 to 6 use set 0.
  if (IsHerculesSystem(k) && ProgramHercules(m == 0x0B ? 1 : 0) != 0) return -1;
  k.tableIndex = index;
  k.shownPage = k.drawPage = k.readPage = 0;
  k.cursorRow = k.cursorColumn = 0;
  k.segment0 = IsHerculesSystem(k) ? 0xB000 : row.segment;
  k.drawSegment = k.readSegment = k.segment0;
  k.pageSize = row.pageSize;
  k.width = row.width;
  k.height = row.height;
  k.clipLeft = k.clipTop = 0;
  // Both the active limits and the stored window start as the full screen, so ClipToWindow has no
  // effect until SetClipWindow has been called.
  k.clipRight = k.windowRight = row.width;
  k.clipBottom = k.windowBottom = row.height;
  k.bytesPerLine = row.bytesPerLine;
  k.pages = row.pages;
  k.family = row.family;
  k.colours = row.colours;
  k.bitsPerPixel = row.bitsPerPixel;
  k.planes = row.planes;
  k.crtcPort = BiosWord(bda::kCrtcPort);
  SetUpFonts(k, m);
  k.bytesPerTextRow = std::uint16_t(k.glyphHeight * k.bytesPerLine);
  // A partial cell at the edge is dropped: the 348 lines of mode 0Bh with 8-line glyphs give 43
  // rows.
  k.textColumns = std::uint16_t(k.width / k.glyphWidth);
  k.textRows = std::uint16_t(k.height / k.glyphHeight);
  ComputeCursorOffsets(k);
  RecomputeColours(k);
  InstallRoutines(k);
  return 0;
}

// The common path of SetVideoMode and AdoptVideoMode. It checks the mode, brings the BIOS into
// agreement, then sets up text or graphics. With switchBios false no BIOS mode call is made and
// the state is fitted to a screen already set. Bit 7 asks the BIOS to keep video memory; it goes
// into the call but is stripped for the checks and tables. A failure returns -1 with mode 0.
int SetOrAdoptMode(std::uint8_t mode, bool switchBios) {
  KernelState& k = Kernel();
  // Must precede the range check, because highestMode is 0 until the adapter is known.
  if (k.adapterFlags == kAdapterUndetected) DetectAdapter();
  std::uint8_t m = mode & 0x7F;
  auto fail = [&]() {
    k.mode = 0;
    return -1;
  };
  if (m > k.highestMode || !AdapterHasMode(k, m)) return fail();
  bool hercules = IsHerculesSystem(k);
  // The BIOS is not asked for these graphics modes on a Hercules. Its mode byte is just recorded
  // here, and ProgramHercules does the real switch from SetUpGraphics.
  if (hercules && (m == 4 || m == 5 || m == 6 || m == 0x0B)) {
    SetBiosByte(bda::kVideoMode, m);
  } else if (hercules && m == 3 && switchBios) {
    // Colour text mode 3 runs as monochrome mode 7 on a Hercules. Bit 7 is carried over, so 83h
    // becomes 87h.
    VideoCall(std::uint16_t(0x0007 | (mode & 0x80)));
  } else {
    if (switchBios) VideoCall(mode);
    std::uint8_t bios = BiosByte(bda::kVideoMode);
    if (bios & 0x80) SetBiosByte(bda::kVideoMode, bios & 0x7F);
    // A mode the BIOS did not take cannot be shown: nothing is set up for it.
    bool taken = (bios & 0x7F) == m || (hercules && m == 3);
    // When adopting on other adapters a mismatch is tolerated and the caller's mode number is
    // followed.
    if (!taken && (switchBios || hercules)) return fail();
  }
  std::uint8_t index = ModeTableIndex(m);
  if (index == kTextIndex) {
    SetUpText(k, m);
  } else if (SetUpGraphics(k, m, index) != 0) {
    return fail();
  }
  k.mode = m;
  return 0;
}

}  // namespace

KernelState& Kernel() { return TheToolkit().kernel; }

// Tests the most capable adapter first, because VGA flags also contain the EGA bit and would stop
// at the EGA's shorter list. Detection must have run: the undetected value FFh has the VGA bit and
// would be answered as a VGA.
bool AdapterHasMode(const KernelState& k, std::uint8_t mode) {
  std::uint8_t m = mode & 0x7F;
  std::uint16_t f = k.adapterFlags;
  if (f & kAdapterVga) return m <= 7 || (m >= 0x0D && m <= 0x12);
  if (f & kAdapterEga) return m <= 7 || (m >= 0x0D && m <= 0x10);
  if (f & kAdapterHercules) return m == 3 || m == 7 || (m >= 4 && m <= 6) || m == 0x0B;
  if (f & kAdapterMono) return m == 7;
  if (m <= 6) return true;
  return (f & kAdapterFunction70) && (m == 9 || m == 0x0A);
}

// Modes past the table count as text, which keeps the array access in range.
std::uint8_t ModeTableIndex(std::uint8_t mode) { return mode < 19 ? kModeIndex[mode] : kTextIndex; }
// The index must be below 12. kTextIndex has no row, so callers have to rule out text modes first.
const VideoModeRow& ModeTableRow(std::uint8_t index) { return kModeTable[index]; }

bool IsTextMode() { return Kernel().tableIndex == kTextIndex; }

// Asks for the newest adapter first and stops at the first that answers. highestMode is just a
// rough upper limit: an EGA also gets 12h, and AdapterHasMode then refuses 11h and 12h.
void DetectAdapter() {
  KernelState& k = Kernel();
  pc::Regs r = VideoCall(0x1A00);
  // A BIOS that supports function 1Ah returns 1Ah in AL, which is taken as the sign of a VGA.
  if (r.al() == 0x1A) {
    k.adapterFlags = kAdapterVga | kAdapterEga | kAdapterColour;
    k.adapterClass = 3;
    k.highestMode = 0x12;
    return;
  }
  r = VideoCall(0x1200, 0x0010);
  // An EGA BIOS returns its memory size, 0 to 3, in BL. Without one BL keeps the 10h of the call,
  // and the mask lets that fail.
  if ((r.bl() & 0xFC) == 0) {
    k.adapterFlags = kAdapterEga | kAdapterColour;
    k.adapterClass = 3;
    k.highestMode = 0x12;
    return;
  }
  pc::Regs eq;
  CallInterrupt(0x11, eq);
  bool herculesCrtc = BiosWord(bda::kCrtcPort) == pc::port::kMonoCrtcIndex && BiosByte(bda::kVideoMode) == 7;
  k.highestMode = 0x0B;
  // Bits 4 and 5 of the equipment word are both set for a monochrome display.
  if ((eq.ax & 0x30) == 0x30) {
    k.adapterFlags = kAdapterMono;
    k.adapterClass = 1;
    if (herculesCrtc) k.adapterFlags |= kAdapterHercules;
    return;
  }
  k.adapterFlags = kAdapterColour;
  k.adapterClass = 2;
  if (herculesCrtc) k.adapterFlags |= kAdapterHercules;
  // BX and CX go in equal; if they come back different, function 70h exists, and AdapterHasMode
  // then admits modes 9 and 0Ah.
  r = VideoCall(0x7000, 0, 0);
  if (r.bx != r.cx) k.adapterFlags |= kAdapterFunction70;
}

int SetVideoMode(std::uint8_t mode) { return SetOrAdoptMode(mode, true); }
int AdoptVideoMode(std::uint8_t mode) { return SetOrAdoptMode(mode, false); }

// On a Hercules the kernel's own number is reported, since mode 3 really runs as BIOS mode 7.
// After a failed set that number is 0 and the BIOS is asked instead.
std::uint8_t GetVideoMode() {
  const KernelState& k = Kernel();
  if (IsHerculesSystem(k) && k.mode != 0) return k.mode;
  return VideoCall(0x0F00).al() & 0x7F;
}

void GetVideoInfo(VideoInfo& info) {
  KernelState& k = Kernel();
  if (k.adapterFlags == kAdapterUndetected) DetectAdapter();
  bool text = k.tableIndex == kTextIndex;
  info.width = k.width;
  info.height = k.height;
  info.textColumns = k.textColumns;
  info.textRows = k.textRows;
  info.colours = k.colours;
  info.bitsPerPixel = k.bitsPerPixel;
  info.pages = k.pages;
  info.biosMode = GetVideoMode();
  info.adapterFlags = k.adapterFlags;
  info.adapterClass = k.adapterClass;
  info.memoryKb = 16;
  // The low two bits of BL count 64 KB blocks less one: 3 means 256 KB.
  if (IsEgaSystem(k)) info.memoryKb = std::uint16_t(64 * ((VideoCall(0x1200, 0x0010).bl() & 3) + 1));
  info.driverFamily = text ? 255 : k.family;
  info.textModeFlag = text ? 255 : 0;
  info.planes = k.planes;
}

void SetDisplayCodePage(std::uint8_t mode) { Kernel().displayCodePage = mode; }

// Maps a character code to its place in the display's font; codes outside the tested ranges pass
// unchanged. In page 1 the ranges 80h to AFh and B0h to DFh change places: 80h becomes B0h, while
// B0h goes through the table to 9Dh. In page 2 codes E0h to EFh move down by 30h, so E0h becomes
// B0h.
std::uint8_t TranslateDisplayChar(std::uint8_t code) {
  switch (Kernel().displayCodePage) {
    case 1:
      if (code >= 0x80 && code <= 0xAF) return std::uint8_t(code + 0x30);
      if (code >= 0xB0 && code <= 0xDF) return kCodePageTable1[code - 0xB0];
      return code;
    case 2:
      if (code >= 0xB0 && code <= 0xDF) return kCodePageTable2[code - 0xB0];
      if (code >= 0xE0 && code <= 0xEF) return std::uint8_t(code - 0x30);
      return code;
    default:
      return code;
  }
}

void SetCursorShape(std::uint16_t shape) { VideoCall(0x0100, 0, shape); }

std::uint16_t GetCursorShape() {
  return VideoCall(0x0300, std::uint16_t(BiosByte(bda::kActivePage) << 8)).cx;
}

void GetFont(FontDescriptor& font) {
  const KernelState& k = Kernel();
  font = {k.range1.table.off, k.range1.table.seg, k.range1.first,  k.range1.last,
          k.range2.table.off, k.range2.table.seg, k.range2.first,  k.range2.last,
          k.glyphWidth,       k.glyphHeight,      k.bytesPerGlyph, k.textOptions};
}

// Values wrap at 16, so 17 sets colour 1. The old colour is returned unmapped and can be passed
// back to restore it.
std::uint16_t SetForeground(std::uint16_t colour) {
  KernelState& k = Kernel();
  std::uint16_t old = k.foreground;
  k.foreground = colour % 16;
  RecomputeColours(k);
  return old;
}

std::uint16_t SetBackground(std::uint16_t colour) {
  KernelState& k = Kernel();
  std::uint16_t old = k.background;
  k.background = colour % 16;
  RecomputeColours(k);
  return old;
}

// Sets both colours at once: 1Eh gives foreground 14 and background 1.
std::uint8_t SetColors(std::uint8_t attribute) {
  KernelState& k = Kernel();
  std::uint8_t old = k.attribute;
  k.foreground = attribute & 0x0F;
  k.background = attribute >> 4;
  RecomputeColours(k);
  return old;
}

// The CGA family shows two bits of colour at most, so a stored 15 is reported as 3. The stored
// value is unchanged, and SetForeground still returns 15 as the old colour.
std::uint16_t GetForeground() {
  const KernelState& k = Kernel();
  return k.family == kFamilyCga ? k.foreground % 4 : k.foreground;
}

std::uint16_t GetBackground() {
  const KernelState& k = Kernel();
  return k.family == kFamilyCga ? k.background % 4 : k.background;
}

std::uint8_t GetColors() { return Kernel().attribute; }

void GetPalette(std::uint8_t (&maps)[32]) {
  const KernelState& k = Kernel();
  for (int i = 0; i < 16; ++i) {
    maps[i] = k.foregroundMap[i];
    maps[16 + i] = k.backgroundMap[i];
  }
}

// The first 16 bytes map the foreground, the last 16 the background. The current colours are
// mapped again at once, so the next output uses the new maps.
void SetPalette(const std::uint8_t (&maps)[32]) {
  KernelState& k = Kernel();
  for (int i = 0; i < 16; ++i) {
    k.foregroundMap[i] = maps[i];
    k.backgroundMap[i] = maps[16 + i];
  }
  RecomputeColours(k);
}

std::uint16_t SetWriteMode(std::uint16_t mode) {
  KernelState& k = Kernel();
  std::uint16_t old = k.writeMode;
  k.writeMode = mode % 4;
  // The mode is also kept in bits 3 and 4 of the saved function select value, so XOR, mode 3,
  // gives 18h. Nothing is sent to the hardware here.
  k.egaRegisters.functionSelect = std::uint8_t((k.egaRegisters.functionSelect & ~0x18) | (k.writeMode << 3));
  return old;
}

std::uint16_t GetWriteMode() { return Kernel().writeMode; }

std::uint8_t SetTextOptions(std::uint8_t options) {
  KernelState& k = Kernel();
  std::uint8_t old = k.textOptions;
  k.textOptions = options;
  return old;
}

// Moves the text position on the draw page. A position outside the grid returns 1 and changes
// nothing.
int SetTextPosition(int row, int column) {
  KernelState& k = Kernel();
  if (row < 0 || column < 0 || row >= k.textRows || column >= k.textColumns) return 1;
  k.cursorRow = std::uint8_t(row);
  k.cursorColumn = std::uint8_t(column);
  ComputeCursorOffsets(k);
  // The BIOS entry for the draw page holds the row in the high byte and the column in the low one,
  // so row 2, column 5 is 0205h. ShowPage takes the cursor from here when the page is shown.
  SetBiosWord(std::uint16_t(bda::kCursorTable + 2 * (k.drawPage & 7)), std::uint16_t((row << 8) | column));
  // The hardware cursor follows just when the page being drawn is the one on screen. Within a
  // CursorBatch the move is noted for later.
  if (k.tableIndex == kTextIndex && k.drawPage == k.shownPage) {
    if (k.cursorBatches > 0)
      k.cursorPending = true;
    else
      ProgramCursor(k);
  }
  return 0;
}

CursorBatch::CursorBatch() { ++Kernel().cursorBatches; }

// Scopes may be nested; the count must fall to zero before the CRTC is touched. Mode and pages are
// checked again, since they may have changed while the scope was open.
CursorBatch::~CursorBatch() {
  KernelState& k = Kernel();
  if (--k.cursorBatches > 0 || !k.cursorPending) return;
  k.cursorPending = false;
  if (k.tableIndex == kTextIndex && k.drawPage == k.shownPage) ProgramCursor(k);
}

void GetTextPosition(int& row, int& column) {
  row = Kernel().cursorRow;
  column = Kernel().cursorColumn;
}

// Installs both glyph ranges and replaces zero sizes with defaults. A zero bytesPerGlyph is worked
// out from whole bytes a line: 12 by 16 pixels gives 2 * 16 = 32.
void SetFont(const FontDescriptor& font) {
  KernelState& k = Kernel();
  k.range1 = {
      {font.range1Segment, font.range1Offset}, std::uint8_t(font.range1First), std::uint8_t(font.range1Last)};
  k.range2 = {
      {font.range2Segment, font.range2Offset}, std::uint8_t(font.range2First), std::uint8_t(font.range2Last)};
  k.glyphWidth = font.glyphWidth ? font.glyphWidth : 8;
  k.glyphHeight = font.glyphHeight ? font.glyphHeight : 8;
  k.bytesPerGlyph =
      font.bytesPerGlyph ? font.bytesPerGlyph : std::uint16_t((k.glyphWidth + 7) / 8 * k.glyphHeight);
  k.textOptions = std::uint8_t(font.textOptions);
  // The text screen's grid belongs to the mode, so the font sizes change it in graphics modes
  // alone.
  if (k.tableIndex == kTextIndex) return;
  k.bytesPerTextRow = std::uint16_t(k.glyphHeight * k.bytesPerLine);
  k.textColumns = std::uint16_t(k.width / k.glyphWidth);
  k.textRows = std::uint16_t(k.height / k.glyphHeight);
  ComputeCursorOffsets(k);
}

namespace {

// A segment step is 16 bytes, so page 1 of 4000h bytes after B800h starts at BC00h.
std::uint16_t PageSegmentOf(const KernelState& k, std::uint8_t page) {
  return std::uint16_t(k.segment0 + page * (k.pageSize / 16));
}

// The CRTC start address of a page: in words on the text screens.
void ProgramStartAddress(const KernelState& k, std::uint8_t page) {
  // The start address is in bytes within the plane or buffer. Text page 1 begins at 1000h bytes,
  // which the halving below turns into word 800h.
  std::uint16_t start = std::uint16_t(page * k.pageSize);
  if (k.tableIndex == kTextIndex) start = std::uint16_t(start / 2);
  Hardware().OutWord(k.crtcPort, std::uint16_t((start & 0xFF00) | pc::kCrtcStartHigh));
  Hardware().OutWord(k.crtcPort, std::uint16_t((start << 8) | pc::kCrtcStartLow));
}

void ShowPage(KernelState& k, std::uint8_t page) {
  k.shownPage = page;
  ProgramStartAddress(k, page);
  if (k.tableIndex != kTextIndex) return;
  std::uint16_t cursor = BiosCursor(page);
  // The page's own start is used instead of the BIOS page start, which follows the draw page and
  // may belong to another page.
  std::uint16_t pos = std::uint16_t((cursor >> 8) * k.textColumns + (cursor & 0xFF) + page * k.pageSize / 2);
  Hardware().OutWord(k.crtcPort, std::uint16_t((pos & 0xFF00) | pc::kCrtcCursorHigh));
  Hardware().OutWord(k.crtcPort, std::uint16_t((pos << 8) | pc::kCrtcCursorLow));
}

// Takes up the cursor position the BIOS holds for this page, so each page keeps its own. The BIOS
// page start and active page are moved too, because ProgramCursor and GetCursorShape read them.
void DrawOnPage(KernelState& k, std::uint8_t page) {
  pc::Regs r = VideoCall(0x0300, std::uint16_t(page << 8));
  k.drawPage = page;
  k.drawSegment = PageSegmentOf(k, page);
  k.cursorRow = r.dh();
  k.cursorColumn = r.dl();
  ComputeCursorOffsets(k);
  SetBiosWord(bda::kPageStart, std::uint16_t(page * k.pageSize));
  SetBiosByte(bda::kActivePage, page);
}

void ReadFromPage(KernelState& k, std::uint8_t page) {
  k.readPage = page;
  k.readSegment = PageSegmentOf(k, page);
}

}  // namespace

namespace {

// The page a call means (modulo 8), or -1 when the mode does not have it.
int PageOf(const KernelState& k, std::uint8_t page) {
  page %= 8;
  return page < k.pages ? page : -1;
}

}  // namespace

int SetShownPage(std::uint8_t page) {
  KernelState& k = Kernel();
  int p = PageOf(k, page);
  if (p < 0) return 1;
  ShowPage(k, std::uint8_t(p));
  return 0;
}

int SetDrawPage(std::uint8_t page) {
  KernelState& k = Kernel();
  int p = PageOf(k, page);
  if (p < 0) return 1;
  DrawOnPage(k, std::uint8_t(p));
  return 0;
}

// Graphics modes only.
int SetReadPage(std::uint8_t page) {
  KernelState& k = Kernel();
  int p = PageOf(k, page);
  if (p < 0 || k.tableIndex == kTextIndex) return 1;
  ReadFromPage(k, std::uint8_t(p));
  return 0;
}

// Sets the three pages together after one check, so a refused page changes none of them. Unlike
// SetReadPage it also accepts text modes.
int SetAllPages(std::uint8_t page) {
  KernelState& k = Kernel();
  int p = PageOf(k, page);
  if (p < 0) return 1;
  DrawOnPage(k, std::uint8_t(p));
  ReadFromPage(k, std::uint8_t(p));
  ShowPage(k, std::uint8_t(p));
  return 0;
}

void GetPages(std::uint16_t& readPage, std::uint16_t& drawPage, std::uint16_t& shownPage) {
  const KernelState& k = Kernel();
  readPage = k.readPage;
  drawPage = k.drawPage;
  shownPage = k.shownPage;
}

// Left and top take effect at once, but right and bottom are just stored. Drawing limits change
// when ClipToWindow copies them.
void SetClipWindow(const std::uint16_t (&window)[4]) {
  KernelState& k = Kernel();
  k.clipLeft = window[0];
  k.clipTop = window[1];
  k.windowRight = window[2];
  k.windowBottom = window[3];
}

void GetClipWindow(std::uint16_t (&window)[4]) {
  const KernelState& k = Kernel();
  window[0] = k.clipLeft;
  window[1] = k.clipTop;
  window[2] = k.windowRight;
  window[3] = k.windowBottom;
}

void ClipToWindow() {
  KernelState& k = Kernel();
  k.clipRight = k.windowRight;
  k.clipBottom = k.windowBottom;
}

// Widens the right and bottom limits alone. Left, top and the stored window stay, so ClipToWindow
// can bring the window back.
void ClipToScreen() {
  KernelState& k = Kernel();
  k.clipRight = k.width;
  k.clipBottom = k.height;
}

void SetClipLimits(std::uint16_t right, std::uint16_t bottom) {
  KernelState& k = Kernel();
  k.clipRight = right;
  k.clipBottom = bottom;
}

}  // namespace toolkit
