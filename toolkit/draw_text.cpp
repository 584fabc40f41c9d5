// Text output of the kernel in text modes: runs of cells from the text position.
#include "draw_text.h"

#include "bios.h"
#include "drawing.h"
#include "kernel.h"

namespace toolkit {

namespace {

// Writes one cell at the text position; with transparent glyphs only the
// foreground nibble of the attribute replaces the cell's.
void PutCell(const KernelState& k, int row, int column, std::uint8_t character, std::uint8_t attribute) {
  pc::Machine& m = Hardware();
  std::uint16_t off = std::uint16_t((row * k.textColumns + column) * 2);
  m.WriteByte(k.drawSegment, off, TranslateDisplayChar(character));
  std::uint8_t old = m.ReadByte(k.drawSegment, std::uint16_t(off + 1));
  if (k.textOptions & 1) attribute = std::uint8_t((old & 0xF0) | (attribute & 0x0F));
  m.WriteByte(k.drawSegment, std::uint16_t(off + 1), attribute);
}

// Writes cells from the text position; `next` gives the k-th cell and
// answers false where the text ends. The cursor stays on the last column.
template <typename Next>
int WriteTextRun(Next next) {
  KernelState& k = Kernel();
  if (k.tableIndex != kTextIndex) return 0;  // glyph output comes with the graphics routines
  int row = k.cursorRow;
  int column = k.cursorColumn;
  int written = 0;
  std::uint8_t character = 0, attribute = 0;
  while (next(written, character, attribute)) {
    PutCell(k, row, column, character, attribute);
    ++written;
    if (column + 1 >= k.textColumns) break;
    ++column;
  }
  SetTextPosition(row, column);
  return written;
}

}  // namespace

int WriteChars(const std::uint8_t* text, int count) {
  if (count <= 0) return 0;
  const std::uint8_t attribute = Kernel().textAttribute;
  return WriteTextRun([&](int i, std::uint8_t& c, std::uint8_t& a) {
    if (i >= count) return false;
    c = text[i];
    a = attribute;
    return true;
  });
}

// The kernel's repeated character: `count` cells of one character in the
// current colours, written like any other run of cells.
int WriteCharRepeat(std::uint8_t character, int count) {
  if (count <= 0) return 0;
  const std::uint8_t attribute = Kernel().textAttribute;
  return WriteTextRun([&](int i, std::uint8_t& c, std::uint8_t& a) {
    if (i >= count) return false;
    c = character;
    a = attribute;
    return true;
  });
}

int WriteCells(const std::uint8_t* pairs) {
  if (pairs[0] == 0) return 0;
  return WriteTextRun([&](int i, std::uint8_t& c, std::uint8_t& a) {
    c = pairs[2 * i];
    a = pairs[2 * i + 1];
    return c != 0;
  });
}

}  // namespace toolkit
