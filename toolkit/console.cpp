// The text console over the kernel's text output.
#include "console.h"

#include <algorithm>

#include "bios.h"
#include "draw_text.h"
#include "drawing.h"
#include "kernel.h"
#include "keys.h"
#include "toolkit_state.h"

namespace toolkit {

namespace {

constexpr int kFrameRows = 24;  // the console scrolls rows 0 to 23; row 24 is left alone

struct Cursor {
  int row;
  int column;
};

Cursor ActiveCursor() {
  std::uint16_t cursor = BiosCursor(BiosByte(bda::kActivePage));
  return {cursor >> 8, cursor & 0xFF};
}

void MoveTo(Cursor c) { SetTextPosition(c.row, c.column); }

// Where the console's cursor goes after `written` characters from `c`, all
// on c's row: on along the row, else to the next row's start.
Cursor AdvancedPast(Cursor c, int written, int columns) {
  if (c.column + written < columns) {
    c.column += written;
  } else if (c.row < kFrameRows - 1) {
    c.row += 1;
    c.column = 0;
  } else {
    c.column = columns - 2;  // rows 23 and 24 never scroll from a character write
  }
  return c;
}

}  // namespace

void ConsolePutChar(std::uint8_t character) {
  CursorBatch batch;  // the hardware cursor is programmed once, where the character leaves it
  Cursor c = ActiveCursor();
  MoveTo(c);
  WriteCharRepeat(character, 1);
  MoveTo(AdvancedPast(c, 1, BiosWord(bda::kColumns)));
}

void ConsoleWrite(const std::uint8_t* text, int count) {
  const KernelState& k = Kernel();
  const int columns = BiosWord(bda::kColumns);
  Cursor c = ActiveCursor();
  // Where the kernel writes where the console's cursor is, each piece of
  // the text up to the row's end goes out as one run of cells.
  const bool runs = k.tableIndex == kTextIndex && k.drawPage == BiosByte(bda::kActivePage) &&
                    columns == k.textColumns && c.row < k.textRows && c.column < columns;
  if (!runs) {
    for (int i = 0; i < count; ++i) ConsolePutChar(text[i]);
    return;
  }
  CursorBatch batch;
  while (count > 0) {
    const int piece = std::min(count, columns - c.column);
    MoveTo(c);
    WriteChars(text, piece);
    text += piece;
    count -= piece;
    c = AdvancedPast(c, piece, columns);
    MoveTo(c);
  }
}

void ConsoleBlanks(int count) {
  for (int k = 0; k < count; ++k) ConsolePutChar(' ');
}

void ConsoleNewLine() {
  Cursor c = ActiveCursor();
  c.row += 1;
  c.column = 0;
  if (c.row >= kFrameRows) {
    std::uint8_t attribute = std::uint8_t(GetBackground() * 16 + GetForeground());
    VideoCall(0x0601, std::uint16_t(attribute << 8), 0x0000, std::uint16_t(((kFrameRows - 1) << 8) | 79));
    c.row = kFrameRows - 1;
  }
  MoveTo(c);
}

void ConsoleCursorRight() {
  Cursor c = ActiveCursor();
  if (++c.column >= 80) {
    c.column = 0;
    if (++c.row >= 25) c.row = 0;
  }
  MoveTo(c);
}

void ConsoleCursorLeft() {
  Cursor c = ActiveCursor();
  if (--c.column < 0) {
    c.column = 79;
    if (--c.row < 0) c.row = 24;
  }
  MoveTo(c);
}

void ConsoleClearScreen() {
  std::uint8_t mode = GetVideoMode();
  std::uint16_t colour = (mode >= 4 && mode <= 6) ? 0 : GetBackground();
  ClearScreen(colour);
  SetTextPosition(0, 0);
}

void ConsoleClearEol() {
  Cursor c = ActiveCursor();
  MoveTo(c);
  int count = BiosWord(bda::kColumns) - c.column;
  if (count > 0) {
    ConsoleHideCursor();
    WriteCharRepeat(' ', count);
    ConsoleNormalCursor();
  }
  MoveTo(c);
}

void ConsoleGotoRowCol(int row, int column) {
  if (row >= 25) row = 0;
  if (column >= 80) column = 0;
  SetTextPosition(row, column);
}

// The BIOS mode decides, not the kernel's: on a Hercules system the kernel's
// text mode 3 is BIOS mode 7 with its 14-line cells.
void ConsoleNormalCursor() {
  bool monochrome = (BiosByte(bda::kVideoMode) & 0x7F) == 7;
  VideoCall(0x0100, 0, monochrome ? 0x0C0D : 0x0607);
}

void ConsoleHideCursor() { VideoCall(0x0100, 0, 0x3F1F); }

void ConsoleSetForeground(std::uint16_t colour) { SetForeground(colour & 0x0F); }
void ConsoleSetBackground(std::uint16_t colour) { SetBackground(colour & 0x0F); }
std::uint16_t ConsoleGetForeground() { return GetForeground(); }
std::uint16_t ConsoleGetBackground() { return GetBackground(); }

void Beep() {
  pc::Regs r;
  r.ax = 0x0600;
  r.dx = 0x0007;
  CallInterrupt(0x21, r);
}

void RestoreTextMode() { VideoCall(0x0003); }

void ConsoleSetCodePage(std::uint8_t mode) { SetDisplayCodePage(mode); }

void SetConsoleOptions(std::uint16_t word) { TheToolkit().console.options = word; }
void AddConsoleOptions(std::uint16_t bits) { TheToolkit().console.options |= bits; }
void ClearConsoleOptions(std::uint16_t bits) { TheToolkit().console.options &= std::uint16_t(~bits); }

std::uint16_t IsHandleOpen(std::uint16_t handle) {
  pc::Regs r;
  r.ax = 0x4400;
  r.bx = handle;
  CallInterrupt(0x21, r);
  return r.carry() ? kFalse : kTrue;
}

void ToggleGraphicsCursor() {
  // Text modes show the hardware cursor; only graphics modes need the block.
  if (IsTextMode()) return;
  if (BiosByte(bda::kCursorType + 1) & 0x20) return;  // cursor switched off
  std::uint16_t oldMode = SetWriteMode(3);
  std::uint16_t oldForeground = SetForeground(7);
  std::uint8_t oldOptions = SetTextOptions(1);
  Cursor c = ActiveCursor();
  MoveTo(c);
  WriteCharRepeat(0xDB, 1);
  MoveTo(c);
  SetTextOptions(oldOptions);
  SetForeground(oldForeground);
  SetWriteMode(oldMode);
}

}  // namespace toolkit
