// Drawing a window's contents.
#include "window.h"

#include "draw_text.h"
#include "kernel.h"

namespace toolkit {

namespace {

// The cell of the buffers at a window position, or false outside them.
bool BufferCell(const WindowStyle& style, const WindowDescriptor& w, int line, int column, std::uint8_t& character,
                std::uint8_t& attribute) {
  int l = w.firstLine + line;
  int c = w.firstColumn + column;
  if (l >= w.lineCount || c >= w.lineLength) return false;
  std::size_t at = std::size_t(l) * w.lineLength + std::size_t(c);
  character = w.characters[at];
  attribute = w.attributes != nullptr ? w.attributes[at]
                                      : std::uint8_t(style.text.background << 4 | (style.text.foreground & 0x0F));
  return true;
}

void WriteCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  if (SetTextPosition(row, column) != 0) return;
  const std::uint8_t pair[4] = {character, attribute, 0, 0};
  WriteCells(pair);
}

// Every cell of the contents; where the buffers end, blanks in the text colours.
void WriteContents(const WindowStyle& style, const WindowDescriptor& w, int inset) {
  const std::uint8_t textAttribute = std::uint8_t(style.text.background << 4 | (style.text.foreground & 0x0F));
  for (int line = 0; line < w.height; ++line) {
    for (int column = 0; column < w.width; ++column) {
      std::uint8_t character = ' ', attribute = textAttribute;
      BufferCell(style, w, line, column, character, attribute);
      WriteCell(w.row + inset + line, w.column + inset + column, character, attribute);
    }
  }
}

// The same cells, passing over NUL characters and blanks on the text
// background, so that the screen under them stays; nothing is padded.
void WriteSparseContents(const WindowStyle& style, const WindowDescriptor& w, int inset) {
  for (int line = 0; line < w.height; ++line) {
    for (int column = 0; column < w.width; ++column) {
      std::uint8_t character = 0, attribute = 0;
      if (!BufferCell(style, w, line, column, character, attribute)) continue;
      if (character == 0) continue;
      if (character == ' ' && (attribute >> 4) == style.text.background) continue;
      WriteCell(w.row + inset + line, w.column + inset + column, character, attribute);
    }
  }
}

}  // namespace

int DrawWindow(const WindowStyle& style, WindowDescriptor& window) {
  // The contents lie inside the border when one is drawn.
  const int inset = (window.controlFlags & kWindowDrawBorder) ? 1 : 0;
  CursorBatch batch;
  if (window.controlFlags & kWindowContents) {
    WriteContents(style, window, inset);
  } else if (window.controlFlags & kWindowSparseContents) {
    WriteSparseContents(style, window, inset);
  }
  return 0;
}

}  // namespace toolkit
