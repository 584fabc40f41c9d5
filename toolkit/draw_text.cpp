// Text output of the kernel: runs of cells or glyphs from the text position.
#include "draw_text.h"

#include <algorithm>
#include <vector>

#include "bios.h"
#include "drawing.h"
#include "kernel.h"

namespace toolkit {

namespace {

// Writes one cell of the draw page; with transparent glyphs only the
// foreground nibble of the attribute replaces the cell's.
void PutCell(const KernelState& k, int row, int column, std::uint8_t character, std::uint8_t attribute) {
  pc::Machine& m = Hardware();
  std::uint16_t off = std::uint16_t((row * k.textColumns + column) * 2);
  m.WriteByte(k.drawSegment, off, TranslateDisplayChar(character));
  std::uint8_t old = m.ReadByte(k.drawSegment, std::uint16_t(off + 1));
  if (k.textOptions & 1) attribute = std::uint8_t((old & 0xF0) | (attribute & 0x0F));
  m.WriteByte(k.drawSegment, std::uint16_t(off + 1), attribute);
}

// The glyph of a (translated) character: range 2 first, then range 1;
// empty when neither covers it.
std::vector<std::uint8_t> GlyphOf(const KernelState& k, std::uint8_t code) {
  const FontRange* range = nullptr;
  if (k.range2.table.seg != 0 && code >= k.range2.first && code <= k.range2.last)
    range = &k.range2;
  else if (code >= k.range1.first && code <= k.range1.last)
    range = &k.range1;
  if (!range) return {};
  std::vector<std::uint8_t> glyph(k.bytesPerGlyph);
  std::uint32_t at = range->table.linear() + std::uint32_t((code - range->first) * k.bytesPerGlyph);
  for (std::size_t i = 0; i < glyph.size(); ++i) {
    std::uint32_t a = at + std::uint32_t(i);
    glyph[i] = Hardware().ReadByte(std::uint16_t(a >> 4), std::uint16_t(a & 0x0F));
  }
  return glyph;
}

// Draws a character's glyph at a cell; false when no glyph covers it.
bool DrawGlyph(KernelState& k, int row, int column, std::uint8_t character, bool transparent) {
  std::vector<std::uint8_t> glyph = GlyphOf(k, TranslateDisplayChar(character));
  if (glyph.empty()) return false;
  int x = column * k.glyphWidth, y = row * k.glyphHeight;
  const RoutineSet& r = *k.routines;
  if (transparent)
    r.patternTransparent(k, x, y, k.glyphWidth, k.glyphHeight, glyph.data());
  else if (k.glyphWidth == 8)
    r.glyphOpaque(k, x, y, glyph.data());
  else
    r.patternOpaque(k, x, y, k.glyphWidth, k.glyphHeight, glyph.data());
  return true;
}

enum class Cells { Write, Paint };

// Writes cells from the text position; `next` gives the i-th cell and
// answers false where the text ends. Writing stops at the last column, the
// cursor staying there; a character without a glyph takes no cell.
// Opaque cells of a text screen, written as PutCell would write them one
// by one: the cells' bytes go to memory in one run, and the last cell's
// attribute byte is read (loading the latches) and written as PutCell does.
template <typename Next>
int WriteOpaqueTextRun(KernelState& k, Next next) {
  pc::Machine& m = Hardware();
  int row = k.cursorRow;
  int column = k.cursorColumn;
  std::uint8_t bytes[2 * 256];
  int written = 0;
  std::uint8_t character = 0, attribute = 0;
  const bool translate = k.displayCodePage != 0;
  const int columns = k.textColumns;  // a local: the bytes' stores could alias the state
  for (int i = 0; written < 256 && next(i, character, attribute); ++i) {
    bytes[2 * written] = translate ? TranslateDisplayChar(character) : character;
    bytes[2 * written + 1] = attribute;
    ++written;
    if (column + 1 >= columns) break;
    ++column;
  }
  if (written > 0) {
    std::uint16_t first = std::uint16_t((row * k.textColumns + k.cursorColumn) * 2);
    std::uint16_t last = std::uint16_t(first + 2 * (written - 1) + 1);
    m.WriteBytes(k.drawSegment, first, bytes, std::size_t(2 * written - 1));
    m.ReadByte(k.drawSegment, last);
    m.WriteByte(k.drawSegment, last, bytes[2 * written - 1]);
  }
  SetTextPosition(row, column);
  return written;
}

template <typename Next>
int WriteTextRun(Next next, Cells how = Cells::Write) {
  KernelState& k = Kernel();
  bool graphics = k.tableIndex != kTextIndex;
  if (!graphics && how == Cells::Write && !(k.textOptions & 1) && k.textColumns <= 256)
    return WriteOpaqueTextRun(k, next);
  int row = k.cursorRow;
  int column = k.cursorColumn;
  int written = 0;
  std::uint8_t character = 0, attribute = 0;
  for (int i = 0; next(i, character, attribute); ++i) {
    if (graphics) {
      bool transparent = how == Cells::Paint || (k.textOptions & 1);
      if (!DrawGlyph(k, row, column, character, transparent)) continue;
    } else if (how == Cells::Paint) {
      std::uint16_t off = std::uint16_t((row * k.textColumns + column) * 2 + 1);
      Hardware().WriteByte(k.drawSegment, off, attribute);
    } else {
      PutCell(k, row, column, character, attribute);
    }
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

int WriteString(const std::uint8_t* text) {
  const std::uint8_t attribute = Kernel().textAttribute;
  return WriteTextRun([&](int i, std::uint8_t& c, std::uint8_t& a) {
    c = text[i];
    a = attribute;
    return c != 0;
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

// Whether pairs of cells go to the screen as WriteOpaquePairs writes them:
// a text screen without transparent glyphs or a code page to translate to.
bool OpaquePairs(const KernelState& k) {
  return k.tableIndex == kTextIndex && !(k.textOptions & 1) && k.textColumns <= 256 && k.displayCodePage == 0;
}

// Pairs of cells on a text screen without a code page to translate to, as
// WriteOpaqueTextRun writes them from row, start, taken straight from the
// caller's pairs. `count` is the number of pairs before the terminating
// one, when the caller knows it (else -1).
int WriteOpaquePairs(KernelState& k, int row, int start, const std::uint8_t* pairs, int count) {
  pc::Machine& m = Hardware();
  const int columns = k.textColumns;
  const int limit = std::min(256, columns - start);
  int written = 0;
  if (count >= 0)
    written = std::min(count, limit);
  else
    while (written < limit && pairs[2 * written] != 0) ++written;
  // The text position stays on the last column once a cell was written there.
  const int column = written == columns - start ? columns - 1 : start + written;
  if (written > 0) {
    std::uint16_t first = std::uint16_t((row * columns + start) * 2);
    std::uint16_t last = std::uint16_t(first + 2 * (written - 1) + 1);
    m.WriteBytes(k.drawSegment, first, pairs, std::size_t(2 * written - 1));
    m.ReadByte(k.drawSegment, last);
    m.WriteByte(k.drawSegment, last, pairs[2 * written - 1]);
  }
  SetTextPosition(row, column);
  return written;
}

int WriteCells(const std::uint8_t* pairs) {
  if (pairs[0] == 0) return 0;
  KernelState& k = Kernel();
  if (OpaquePairs(k)) return WriteOpaquePairs(k, k.cursorRow, k.cursorColumn, pairs, -1);
  if (k.tableIndex == kTextIndex) {
    return WriteTextRun([&](int i, std::uint8_t& c, std::uint8_t& a) {
      c = pairs[2 * i];
      a = pairs[2 * i + 1];
      return c != 0;
    });
  }
  // Graphics: each pair's attribute gives the colours of its glyph.
  std::uint8_t colours = GetColors();
  int written = WriteTextRun([&](int i, std::uint8_t& c, std::uint8_t& a) {
    c = pairs[2 * i];
    a = pairs[2 * i + 1];
    if (c != 0) SetColors(a);
    return c != 0;
  });
  SetColors(colours);
  return written;
}

int WriteCells(const std::uint8_t* pairs, int count) {
  if (count <= 0) return 0;
  KernelState& k = Kernel();
  if (OpaquePairs(k)) return WriteOpaquePairs(k, k.cursorRow, k.cursorColumn, pairs, count);
  std::vector<std::uint8_t> terminated(pairs, pairs + 2 * count);
  terminated.insert(terminated.end(), {0, 0});
  return WriteCells(terminated.data());
}

int WriteCellsAt(int row, int column, const std::uint8_t* pairs, int count) {
  KernelState& k = Kernel();
  const bool onScreen = row >= 0 && column >= 0 && row < k.textRows && column < k.textColumns;
  // Opaque pairs set the text position once, where the cells leave it: the
  // position set before them would be set anew before anything reads it.
  if (onScreen && count > 0 && OpaquePairs(k)) return WriteOpaquePairs(k, row, column, pairs, count);
  if (SetTextPosition(row, column) != 0) return 0;
  return WriteCells(pairs, count);
}

bool StoreCells(int row, int column, const std::uint8_t* pairs, int count) {
  const KernelState& k = Kernel();
  if (!OpaquePairs(k) || row < 0 || column < 0 || row >= k.textRows || column >= k.textColumns) return false;
  // Stored at once only while the adapter takes the bytes as they are: with a
  // write mode or bit mask that mixes in the latches, the cells are written
  // the general way, which loads them as it goes.
  if (!Hardware().video().graphicsDevice().PassesCpuByte(0x0F)) return false;
  const int stored = std::min({count, 256, k.textColumns - column});
  if (stored <= 0) return true;
  Hardware().WriteBytes(k.drawSegment, std::uint16_t((row * k.textColumns + column) * 2), pairs,
                        std::size_t(2 * stored));
  return true;
}

int PaintCells(std::uint8_t character, int count) {
  if (count <= 0) return 0;
  const std::uint8_t attribute = Kernel().textAttribute;
  return WriteTextRun(
      [&](int i, std::uint8_t& c, std::uint8_t& a) {
        if (i >= count) return false;
        c = character;
        a = attribute;
        return true;
      },
      Cells::Paint);
}

void XorCharAtCursor(std::uint8_t character) {
  if (IsTextMode()) return;
  int row, column;
  GetTextPosition(row, column);
  std::uint16_t mode = SetWriteMode(3);
  std::uint16_t foreground = SetForeground(7);
  std::uint8_t options = SetTextOptions(1);
  WriteCharRepeat(character, 1);
  SetTextOptions(options);
  SetForeground(foreground);
  SetWriteMode(mode);
  SetTextPosition(row, column);
}

void SaveTextRect(int row, int column, int rows, int columns, std::uint8_t* buffer) {
  const KernelState& k = Kernel();
  if (rows <= 0 || columns <= 0) return;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      std::uint16_t off = std::uint16_t(((row + r) * k.textColumns + column + c) * 2);
      *buffer++ = Hardware().ReadByte(k.readSegment, off);
      *buffer++ = Hardware().ReadByte(k.readSegment, std::uint16_t(off + 1));
    }
}

void RestoreTextRect(int row, int column, int rows, int columns, const std::uint8_t* buffer) {
  const KernelState& k = Kernel();
  if (rows <= 0 || columns <= 0) return;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      std::uint16_t off = std::uint16_t(((row + r) * k.textColumns + column + c) * 2);
      Hardware().WriteByte(k.drawSegment, off, *buffer++);
      Hardware().WriteByte(k.drawSegment, std::uint16_t(off + 1), *buffer++);
    }
}

void FillTextRect(int row, int column, int rows, int columns, std::uint8_t character) {
  const KernelState& k = Kernel();
  if (rows <= 0 || columns <= 0) return;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      std::uint16_t off = std::uint16_t(((row + r) * k.textColumns + column + c) * 2);
      Hardware().WriteByte(k.drawSegment, off, character);
      Hardware().WriteByte(k.drawSegment, std::uint16_t(off + 1), k.textAttribute);
    }
}

}  // namespace toolkit
