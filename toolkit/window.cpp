// Windows: borders, shadows, saved backgrounds and contents.
#include "window.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "draw_text.h"
#include "drawing.h"
#include "kernel.h"

namespace toolkit {

namespace {

// Draws windows from character cells on text and graphics screens and keeps what lay under them.
// DrawWindow drives the rest: it works out the whole rectangle from contents, border and shadow,
// then restores or saves the background, draws the border, writes the contents or clears, as the
// control flags ask. Border and clearing write single cells, while contents pass through
// CellWriter, which joins neighbours into runs. SaveBackground allocates the buffer held in the
// descriptor and RestoreBackground frees it, so both must get the same rectangle in the same
// screen mode.
bool HasBorder(const WindowStyle& s) { return s.styleFlags & kStyleBorder; }
bool HasShadow(const WindowStyle& s) { return s.styleFlags & kStyleShadow; }

std::uint8_t FillCharacter(const WindowStyle& s) {
  return (s.styleFlags & kStyleOwnCharacters) ? s.fillCharacter : ' ';
}
std::uint8_t ShadowCharacter(const WindowStyle& s) {
  return (s.styleFlags & kStyleOwnCharacters) ? s.shadowCharacter : ' ';
}

// The line characters: corners top left, top right, bottom left, bottom
// right, the horizontal and the vertical line.
struct BorderCharacters {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// The single line wins when both border bits are set. With neither, the border is made of the fill
// character, which is a blank unless the style brings its own characters.
BorderCharacters BorderOf(const WindowStyle& s) {
  if (s.styleFlags & kStyleSingleBorder) return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
  if (s.styleFlags & kStyleDoubleBorder) return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
  std::uint8_t own = FillCharacter(s);
  return {own, own, own, own, own, own};
}

// The screen's size in cells, from the style's screen fields (25 x 80 when
// they were never filled).
int ScreenRows(const WindowStyle& s) { return s.textRows ? s.textRows : 25; }
int ScreenColumns(const WindowStyle& s) { return s.textColumns ? s.textColumns : 80; }

// The rectangle cut to the screen; false when nothing of it is on the screen.
bool CutToScreen(const WindowStyle& s, int row, int column, int& rows, int& columns) {
  // A start above or left of the screen refuses the whole rectangle; only the right and bottom are
  // cut. Ten rows from row 20 of 25 become 5.
  if (row < 0 || column < 0) return false;
  rows = std::min(rows, ScreenRows(s) - row);
  columns = std::min(columns, ScreenColumns(s) - column);
  return rows > 0 && columns > 0;
}

void ShadowCell(const WindowStyle& s, int row, int column) {
  const std::uint8_t attribute = ColourAttribute(s.shadow);
  if (!(s.styleFlags & kStyleRecolourShadow)) {
    WriteWindowCell(row, column, ShadowCharacter(s), attribute);
  } else if (IsTextMode()) {
    if (SetTextPosition(row, column) != 0) return;
    std::uint8_t old = SetColors(attribute);
    PaintCells(' ', 1);
    SetColors(old);
  } else {
    // A graphics screen gets a shade character in the shadow colours instead of a recoloured cell.
    WriteWindowCell(row, column, 0xB1, attribute);
  }
}

// The cell of the buffers at a window position, or false outside them.
bool BufferCell(const WindowStyle& style, const WindowDescriptor& w, int line, int column,
                std::uint8_t& character, std::uint8_t& attribute) {
  int l = w.firstLine + line;
  int c = w.firstColumn + column;
  // On false the outputs keep the caller's values, which WriteContents relies on for its padding.
  if (w.characters == nullptr || l >= w.lineCount || c >= w.lineLength) return false;
  std::size_t at = std::size_t(l) * w.lineLength + std::size_t(c);
  character = w.characters[at];
  attribute = w.attributes != nullptr ? w.attributes[at] : ColourAttribute(style.text);
  return true;
}

// Cells written one after another, gathered on a text screen into runs of
// neighbours in a row, each written at once: the screen and the text
// position end as they would cell by cell. (A graphics screen passes over
// a character without a glyph, so there each cell is placed on its own.)
class CellWriter {
 public:
  // The choice is made once, so the screen mode must not change while a writer is alive.
  CellWriter() : runs_(Kernel().tableIndex == kTextIndex) {}
  ~CellWriter() { Flush(); }
  // A copy would hold the same pending run and write it a second time.
  CellWriter(const CellWriter&) = delete;
  CellWriter& operator=(const CellWriter&) = delete;

  void Put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    // A NUL character stays out of the runs, whose list ends in zeros. The pending run is flushed
    // first to keep the order of writing.
    if (!runs_ || character == 0) {
      Flush();
      WriteWindowCell(row, column, character, attribute);
      return;
    }
    // A run at column 10 holding 4 cells can only go on at column 14 of the same row; any other
    // place starts a new one.
    if (count_ > 0 && (row != row_ || column != column_ + count_)) Flush();
    if (count_ == 0) {
      row_ = row;
      column_ = column;
    }
    pairs_[2 * count_] = character;
    pairs_[2 * count_ + 1] = attribute;
    // Flushing at 128 cells leaves the last two of the 258 bytes free for the closing zeros.
    if (++count_ == kLongest) Flush();
  }

  void Flush() {
    if (count_ == 0) return;
    pairs_[2 * count_] = pairs_[2 * count_ + 1] = 0;
    count_ = 0;
    if (SetTextPosition(row_, column_) == 0) WriteCells(pairs_);
  }

 private:
  static constexpr int kLongest = 128;
  bool runs_;
  int row_ = 0, column_ = 0, count_ = 0;
  std::uint8_t pairs_[2 * kLongest + 2] = {};
};

// Every cell of the contents; where the buffers end, blanks in the text colours.
void WriteContents(const WindowStyle& style, const WindowDescriptor& w, int inset) {
  const std::uint8_t textAttribute = ColourAttribute(style.text);
  CellWriter cells;
  for (int line = 0; line < w.height; ++line) {
    for (int column = 0; column < w.width; ++column) {
      std::uint8_t character = ' ', attribute = textAttribute;
      // The result can be ignored: outside the buffers the blank and the text colours set above
      // stay.
      BufferCell(style, w, line, column, character, attribute);
      cells.Put(w.row + inset + line, w.column + inset + column, character, attribute);
    }
  }
}

// The same cells, passing over NUL characters and blanks on the text
// background, so that the screen under them stays; nothing is padded.
void WriteSparseContents(const WindowStyle& style, const WindowDescriptor& w, int inset) {
  // Each line's cells that lie inside the buffers, read straight from them.
  const int columns = std::min<int>(w.width, int(w.lineLength) - int(w.firstColumn));
  // A first column at or past the line's end gives zero or less, as 80 - 90 = -10, and nothing is
  // shown. With lineLength 80, firstColumn 70 and width 20, ten columns are left.
  if (w.characters == nullptr || columns <= 0) return;
  const std::uint8_t textAttribute = ColourAttribute(style.text);
  CellWriter cells;
  for (int line = 0; line < w.height; ++line) {
    const int l = w.firstLine + line;
    if (l >= w.lineCount) continue;
    const std::size_t start = std::size_t(l) * w.lineLength + w.firstColumn;
    const std::uint8_t* characters = w.characters + start;
    const std::uint8_t* attributes = w.attributes != nullptr ? w.attributes + start : nullptr;
    for (int column = 0; column < columns; ++column) {
      const std::uint8_t character = characters[column];
      if (character == 0) continue;
      const std::uint8_t attribute = attributes != nullptr ? attributes[column] : textAttribute;
      // The high half of the attribute is the background. On text background 1 a blank in 0x17 is
      // passed over, but one in 0x27 is drawn because its colour would show.
      if (character == ' ' && (attribute >> 4) == style.text.background) continue;
      // Passed-over cells need no flush here: the gap in the columns makes Put start a new run.
      cells.Put(w.row + inset + line, w.column + inset + column, character, attribute);
    }
  }
}

}  // namespace

void WriteWindowCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  if (SetTextPosition(row, column) != 0) return;
  // The two zeros after the pair end the list for WriteCells.
  const std::uint8_t pair[4] = {character, attribute, 0, 0};
  WriteCells(pair);
}

int WindowTotalRows(const WindowStyle& style, int contentRows) {
  return contentRows + (HasBorder(style) ? 2 : 0) + (HasShadow(style) ? 1 : 0);
}

// With border and shadow, contents of 10 rows by 20 columns take 13 by 24 cells.
int WindowTotalColumns(const WindowStyle& style, int contentColumns) {
  return contentColumns + (HasBorder(style) ? 2 : 0) + (HasShadow(style) ? 2 : 0);
}

void DrawBorder(const WindowStyle& style, int row, int column, int rows, int columns, const char* title) {
  const bool border = HasBorder(style), shadow = HasShadow(style);
  // The minimum leaves one inner cell: 1 + 2 + 1 rows and 1 + 2 + 2 columns.
  if (border && shadow && (rows < 4 || columns < 5)) return;
  if (border && !shadow && (rows < 3 || columns < 3)) return;
  if (!border && shadow && (rows < 2 || columns < 3)) return;
  if (!border && !shadow) return;
  const int inner = columns - (border ? 2 : 0) - (shadow ? 2 : 0);
  const int boxRows = rows - (shadow ? 1 : 0);  // the border's rows
  // Mode 0 makes the cells replace what is there, whatever mode the caller had set; that mode is
  // put back at the end.
  const std::uint16_t oldMode = SetWriteMode(0);
  const std::uint8_t borderAttribute = ColourAttribute(style.border);
  const std::uint8_t textAttribute = ColourAttribute(style.text);
  const BorderCharacters line = BorderOf(style);
  const int boxColumns = inner + (border ? 2 : 0);
  for (int r = 0; r < boxRows; ++r) {
    const bool top = r == 0, bottom = r == boxRows - 1;
    // Without a border the cells of the box are left alone and only the shadow is drawn.
    if (border) {
      if (top || bottom) {
        WriteWindowCell(row + r, column, top ? line.topLeft : line.bottomLeft, borderAttribute);
        const std::size_t titleLength = top && title ? std::strlen(title) : 0;
        for (int c = 0; c < inner; ++c) {
          // The title starts right after the corner and is cut at the inner width; line characters
          // fill the rest. Four letters over an inner width of 10 are followed by six of them.
          std::uint8_t ch = std::size_t(c) < titleLength ? std::uint8_t(title[c]) : line.horizontal;
          WriteWindowCell(row + r, column + 1 + c, ch, borderAttribute);
        }
        WriteWindowCell(row + r, column + 1 + inner, top ? line.topRight : line.bottomRight, borderAttribute);
      } else {
        WriteWindowCell(row + r, column, line.vertical, borderAttribute);
        if (style.styleFlags & kStyleFillInterior)
          for (int c = 0; c < inner; ++c) WriteWindowCell(row + r, column + 1 + c, ' ', textAttribute);
        WriteWindowCell(row + r, column + 1 + inner, line.vertical, borderAttribute);
      }
    }
    // The right strip starts one row down, so the shadow looks shifted from the box.
    if (shadow && !top) {
      ShadowCell(style, row + r, column + boxColumns);
      ShadowCell(style, row + r, column + boxColumns + 1);
    }
  }
  // The bottom strip starts two columns in and is as long as the box, so it ends below the right
  // strip: a box 22 wide at column 0 has its strip in columns 22 and 23 and the bottom shadow in 2
  // to 23.
  if (shadow)
    for (int c = 0; c < boxColumns; ++c) ShadowCell(style, row + boxRows, column + 2 + c);
  SetWriteMode(oldMode);
}

int SaveBackground(const WindowStyle& style, int row, int column, int rows, int columns,
                   std::uint8_t*& saved) {
  // A rectangle off the screen is no error: the pointer stays as it was and 0 is returned.
  if (!CutToScreen(style, row, column, rows, columns)) return 0;
  if (IsTextMode()) {
    // Each text cell takes two bytes.
    saved = new (std::nothrow) std::uint8_t[std::size_t(rows) * std::size_t(columns) * 2];
    if (saved == nullptr) return -1;
    SaveTextRect(row, column, rows, columns, saved);
    return 0;
  }
  // The pixel size depends on the style's cell size, so InitScreenInfo must have filled it for the
  // current mode.
  const int width = columns * style.cellWidth, height = rows * style.cellHeight;
  saved = new (std::nothrow) std::uint8_t[ImageSize(width, height)];
  if (saved == nullptr) return -1;
  GetImage(column * style.cellWidth, row * style.cellHeight, width, height, saved);
  return 0;
}

int RestoreBackground(const WindowStyle& style, int row, int column, int rows, int columns,
                      std::uint8_t*& saved) {
  if (saved == nullptr) return -1;
  // The same cut as in SaveBackground makes the rectangle match the buffer's contents.
  if (CutToScreen(style, row, column, rows, columns)) {
    if (IsTextMode()) {
      RestoreTextRect(row, column, rows, columns, saved);
    } else {
      const std::uint16_t oldMode = SetWriteMode(0);
      PutImage(column * style.cellWidth, row * style.cellHeight, saved);
      SetWriteMode(oldMode);
    }
  }
  // The buffer goes even when nothing was on the screen to put back. The null pointer lets
  // DrawWindow save again.
  delete[] saved;
  saved = nullptr;
  return 0;
}

void ClearWindowArea(const WindowStyle& style, int row, int column, int rows, int columns) {
  if (!CutToScreen(style, row, column, rows, columns)) return;
  const std::uint8_t attribute = ColourAttribute(style.text), fill = FillCharacter(style);
  const std::uint16_t oldMode = SetWriteMode(0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) WriteWindowCell(row + r, column + c, fill, attribute);
  SetWriteMode(oldMode);
}

int DrawWindow(const WindowStyle& style, WindowDescriptor& window) {
  CursorBatch batch;
  const std::uint16_t flags = window.controlFlags;
  // The totals follow the style and not the control flags, so a later call that only restores gets
  // the same rectangle as the call that saved.
  const int rows = WindowTotalRows(style, window.height), columns = WindowTotalColumns(style, window.width);
  if (flags & kWindowRestoreBackground) {
    if (flags & kWindowClear) ClearWindowArea(style, window.row, window.column, rows, columns);
    RestoreBackground(style, window.row, window.column, rows, columns, window.savedBackground);
  }
  // Restoring comes first and empties the pointer, so with both flags a new background is taken
  // from the restored screen. A buffer still held is kept, since saving again would store the
  // window itself.
  if ((flags & kWindowSaveBackground) && window.savedBackground == nullptr) {
    if (SaveBackground(style, window.row, window.column, rows, columns, window.savedBackground) != 0)
      return -1;
  }
  if (flags & kWindowDrawBorder)
    DrawBorder(style, window.row, window.column, rows, columns,
               (flags & kWindowTitle) ? window.title : nullptr);
  // The contents lie inside the border when one is drawn.
  const int inset = (flags & kWindowDrawBorder) && HasBorder(style) ? 1 : 0;
  if (flags & kWindowContents) {
    WriteContents(style, window, inset);
  } else if (flags & kWindowSparseContents) {
    WriteSparseContents(style, window, inset);
  }
  // Without a restore the clearing comes last and covers whatever this call has drawn.
  if ((flags & kWindowClear) && !(flags & kWindowRestoreBackground))
    ClearWindowArea(style, window.row, window.column, rows, columns);
  return 0;
}

}  // namespace toolkit
