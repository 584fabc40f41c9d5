// Text output and clearing of the graphics kernel.
#include "drawing.h"

#include "bios.h"
#include "kernel.h"

namespace toolkit {

namespace {

// The cell attribute a character gets: the text attribute, or with
// transparent glyphs only its foreground nibble over the cell's background.
std::uint8_t CellAttribute(const KernelState& k, std::uint8_t old) {
  if (k.textOptions & 1) return std::uint8_t((old & 0xF0) | (k.textAttribute & 0x0F));
  return k.textAttribute;
}

int WriteTextCells(KernelState& k, std::uint8_t character, int count) {
  pc::Machine& m = Hardware();
  std::uint8_t code = TranslateDisplayChar(character);
  int written = 0;
  int row = k.cursorRow;
  int column = k.cursorColumn;
  while (written < count) {
    std::uint16_t off = std::uint16_t((row * k.textColumns + column) * 2);
    m.WriteByte(k.drawSegment, off, code);
    m.WriteByte(k.drawSegment, std::uint16_t(off + 1), CellAttribute(k, m.ReadByte(k.drawSegment, std::uint16_t(off + 1))));
    ++written;
    if (column + 1 >= k.textColumns) break;  // the cursor stays on the last column
    ++column;
  }
  SetTextPosition(row, column);
  return written;
}

}  // namespace

void ClearScreen(std::uint16_t colour) {
  KernelState& k = Kernel();
  if (k.tableIndex != kTextIndex) return;  // graphics pages are cleared by the drawing routines
  pc::Machine& m = Hardware();
  std::uint8_t attribute = std::uint8_t((colour << 4) | 7);
  for (std::uint32_t off = 0; off + 1 < k.pageSize; off += 2) {
    m.WriteByte(k.drawSegment, std::uint16_t(off), ' ');
    m.WriteByte(k.drawSegment, std::uint16_t(off + 1), attribute);
  }
}

int WriteCharRepeat(std::uint8_t character, int count) {
  if (count <= 0) return 0;
  KernelState& k = Kernel();
  if (k.tableIndex != kTextIndex) return 0;  // glyph output comes with the graphics routines
  return WriteTextCells(k, character, count);
}

}  // namespace toolkit
