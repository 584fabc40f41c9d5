// The graphics kernel's state and its mode, colour, text-position and
// code-page operations. Everything the kernel knows lives in one
// KernelState; drawing and text output use it (drawing.h).
#pragma once

#include <array>
#include <cstdint>

#include "draw_family.h"
#include "pc/machine.h"
#include "pc/video_ports.h"

namespace toolkit {

// AdapterFlags bits.
constexpr std::uint16_t kAdapterMono = 0x01;
constexpr std::uint16_t kAdapterColour = 0x02;
constexpr std::uint16_t kAdapterEga = 0x04;
constexpr std::uint16_t kAdapterVga = 0x10;
constexpr std::uint16_t kAdapterHercules = 0x20;
constexpr std::uint16_t kAdapterFunction70 = 0x40;
constexpr std::uint16_t kAdapterUndetected = 0x00FF;

// DriverFamily values.
constexpr std::uint8_t kFamilyCga = 0;
constexpr std::uint8_t kFamilyPlanar = 1;
constexpr std::uint8_t kFamilyHercules = 3;
constexpr std::uint8_t kFamilyPcjr = 4;
constexpr std::uint8_t kFamilyText = 0xFF;

constexpr std::uint8_t kTextIndex = 0xFF;

// One row of the VideoModeTable.
struct VideoModeRow {
  std::uint8_t biosMode;
  std::uint16_t segment;
  std::uint16_t pageSize;
  std::uint8_t pages;
  std::uint8_t family;
  std::uint16_t width, height;
  std::uint8_t colours;
  std::uint16_t bytesPerLine;
  std::uint8_t bitsPerPixel;
  std::uint8_t planes;
};

// A range of glyphs: a table in memory and the codes it covers.
struct FontRange {
  pc::FarPtr table;
  std::uint8_t first = 0;
  std::uint8_t last = 0;
};

// The twelve words of GetFont and SetFont.
struct FontDescriptor {
  std::uint16_t range1Offset, range1Segment, range1First, range1Last;
  std::uint16_t range2Offset, range2Segment, range2First, range2Last;
  std::uint16_t glyphWidth, glyphHeight, bytesPerGlyph, textOptions;
};

// The pen of the line drawing operations.
struct Pen {
  std::uint16_t linePattern = 0xFFFF;
  std::uint16_t kind = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  pc::FarPtr pattern;
};

// The EGA/VGA register values that drawing restores.
struct SavedEgaRegisters {
  std::uint8_t setReset = 0x00;
  std::uint8_t enableSetReset = 0x00;
  std::uint8_t functionSelect = 0x00;  // the write mode in bits 3 and 4
  std::uint8_t readMapSelect = 0x00;
  std::uint8_t mode = 0x00;
  std::uint8_t colourDontCare = 0xFF;
  std::uint8_t bitMask = 0xFF;
  std::uint8_t mapMask = 0xFF;
  std::uint8_t colourPlaneEnable = 0x0F;
};

struct KernelState {
  // Mode and pages. Until the first mode set the kernel describes the
  // colour text screen the machine starts in.
  std::uint8_t mode = 0;  // BIOS mode set last; 0 after a failed set
  std::uint8_t tableIndex = kTextIndex;
  std::uint8_t pages = 8;
  std::uint8_t shownPage = 0, drawPage = 0, readPage = 0;
  std::uint16_t pageSize = 0x1000;
  std::uint16_t segment0 = 0xB800, drawSegment = 0xB800, readSegment = 0xB800;
  std::uint16_t crtcPort = pc::port::kColourCrtcIndex;

  // Geometry.
  std::uint16_t width = 0, height = 0;
  std::uint16_t bytesPerLine = 160;
  std::uint8_t bitsPerPixel = 1, planes = 1, colours = 16;
  std::uint8_t family = kFamilyText;

  // Clip window: left and top inclusive, right and bottom exclusive.
  std::uint16_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  std::uint16_t windowRight = 0, windowBottom = 0;

  // Text grid and text cursor.
  std::uint16_t textColumns = 80, textRows = 25;
  std::uint16_t glyphWidth = 8, glyphHeight = 8, bytesPerGlyph = 8;
  std::uint16_t bytesPerTextRow = 0;
  std::uint8_t cursorRow = 0, cursorColumn = 0;
  std::uint16_t cursorTextOffset = 0, cursorGraphicsOffset = 0;
  std::uint16_t cursorX = 0, cursorY = 0;  // pixel position of the cursor cell
  int cursorBatches = 0;                   // open CursorBatch scopes
  bool cursorPending = false;              // the CRTC cursor is behind the text position

  // Fonts: range 2 is tried before range 1. The start value is the ROM 8x8 font.
  FontRange range1{{0xF000, 0xFA6E}, 0x00, 0x7F};
  FontRange range2{};
  std::uint8_t textOptions = 0;  // bit 0: transparent glyphs

  // Colours.
  std::uint16_t foreground = 15, background = 0;
  std::uint8_t attribute = 0x0F;  // background * 16 + foreground
  std::array<std::uint8_t, 16> foregroundMap{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  std::array<std::uint8_t, 16> backgroundMap{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  std::uint8_t mappedForeground = 15, mappedBackground = 0;
  std::uint8_t foregroundPattern = 0xFF, backgroundPattern = 0x00;          // CGA/Hercules byte patterns
  std::uint8_t foregroundPatternHigh = 0xFF, backgroundPatternHigh = 0x00;  // PCjr second byte
  std::uint8_t textAttribute = 0x0F;  // mapped background * 16 + mapped foreground

  std::uint16_t writeMode = 0;  // 0 replace, 1 AND, 2 OR, 3 XOR

  // Adapter.
  std::uint16_t adapterFlags = kAdapterUndetected;
  std::uint16_t adapterClass = 0;
  std::uint16_t highestMode = 0;
  std::uint8_t displayCodePage = 0;

  Pen pen;
  SavedEgaRegisters egaRegisters;
  // The drawing routines of the mode's family, installed by the mode set.
  const RoutineSet* routines = &kNoRoutines;

  // Drawing: the current point of MoveTo and LineTo, and the extra source
  // stride of the next PutImageRows.
  std::int16_t currentX = 0, currentY = 0;
  std::uint16_t rowSkip = 0;
};

// VideoInfo, as GetVideoInfo fills it.
struct VideoInfo {
  std::uint16_t width, height, textColumns, textRows, colours, bitsPerPixel, pages;
  std::uint16_t biosMode, adapterFlags, adapterClass, memoryKb, driverFamily, textModeFlag, planes;
};

// The kernel's one state block.
KernelState& Kernel();

// The table index of a BIOS mode (FFh for the text set-up), for modes 0 to 12h.
std::uint8_t ModeTableIndex(std::uint8_t mode);
const VideoModeRow& ModeTableRow(std::uint8_t index);

void DetectAdapter();
int SetVideoMode(std::uint8_t mode);
int AdoptVideoMode(std::uint8_t mode);
std::uint8_t GetVideoMode();
void GetVideoInfo(VideoInfo& info);
bool IsTextMode();

void SetDisplayCodePage(std::uint8_t mode);
std::uint8_t TranslateDisplayChar(std::uint8_t code);

void SetCursorShape(std::uint16_t shape);
std::uint16_t GetCursorShape();

void GetFont(FontDescriptor& font);
void SetFont(const FontDescriptor& font);

// Pages: 0 on success, 1 for a page the mode does not have (taken modulo 8).
int SetShownPage(std::uint8_t page);
int SetDrawPage(std::uint8_t page);
int SetReadPage(std::uint8_t page);
int SetAllPages(std::uint8_t page);
void GetPages(std::uint16_t& readPage, std::uint16_t& drawPage, std::uint16_t& shownPage);

// The clip window (screen pixels; right and bottom exclusive).
void SetClipWindow(const std::uint16_t (&window)[4]);
void GetClipWindow(std::uint16_t (&window)[4]);
void ClipToWindow();
void ClipToScreen();
void SetClipLimits(std::uint16_t right, std::uint16_t bottom);

// Whether this adapter can show the BIOS mode (bit 7 ignored).
bool AdapterHasMode(const KernelState& k, std::uint8_t mode);

std::uint16_t SetForeground(std::uint16_t colour);
std::uint16_t SetBackground(std::uint16_t colour);
std::uint8_t SetColors(std::uint8_t attribute);
std::uint16_t GetForeground();
std::uint16_t GetBackground();
std::uint8_t GetColors();
void GetPalette(std::uint8_t (&maps)[32]);
void SetPalette(const std::uint8_t (&maps)[32]);

std::uint16_t SetWriteMode(std::uint16_t mode);
std::uint16_t GetWriteMode();
std::uint8_t SetTextOptions(std::uint8_t options);

int SetTextPosition(int row, int column);
void GetTextPosition(int& row, int& column);

// While one is open, moving the text position leaves the hardware cursor
// where it is; the last scope to close programs it once for where the text
// position then stands. Drawing a screen of cells moves the position for
// every cell, but nothing shows the cursor before the drawing is done.
class CursorBatch {
 public:
  CursorBatch();
  ~CursorBatch();
  CursorBatch(const CursorBatch&) = delete;
  CursorBatch& operator=(const CursorBatch&) = delete;
};

}  // namespace toolkit
