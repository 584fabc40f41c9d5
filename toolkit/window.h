// Windows: a descriptor of buffers shown in a rectangle of character cells,
// drawn as the descriptor's control flags ask, with a border, a shadow and
// the background under them saved and restored, in text and graphics modes.
#pragma once

#include <cstdint>

#include "window_style.h"

namespace toolkit {

// Window control flags.
constexpr std::uint16_t kWindowRestoreBackground = 0x8000;
constexpr std::uint16_t kWindowDrawBorder = 0x4000;
constexpr std::uint16_t kWindowSaveBackground = 0x2000;
constexpr std::uint16_t kWindowContents = 0x1000;
constexpr std::uint16_t kWindowSparseContents = 0x0800;
constexpr std::uint16_t kWindowClear = 0x0008;
constexpr std::uint16_t kWindowTitle = 0x0002;

struct WindowDescriptor {
  const std::uint8_t* characters = nullptr;  // lines of lineLength characters
  const std::uint8_t* attributes = nullptr;  // same shape; null: the text colours
  std::uint16_t firstColumn = 0;             // first buffer column shown
  std::uint16_t firstLine = 0;               // first buffer line shown
  std::uint16_t lineLength = 0;
  std::uint16_t lineCount = 0;
  std::uint16_t controlFlags = 0;
  std::uint8_t* savedBackground = nullptr;  // from SaveBackground; null when none
  std::uint16_t column = 0;
  std::uint16_t row = 0;
  std::uint16_t width = 0;  // of the contents, in cells
  std::uint16_t height = 0;
  const char* title = nullptr;  // CP866, zero-terminated (with kWindowTitle)
};

// The window's whole rectangle: contents + 2 for a border, + 1 row and
// + 2 columns for a shadow (one row below, two columns to the right).
int WindowTotalRows(const WindowStyle& style, int contentRows);
int WindowTotalColumns(const WindowStyle& style, int contentColumns);

// Draws the window as its control flags ask: the saved background put back
// (8000h), the background saved when none is (2000h), the border with its
// title (4000h), the contents (1000h, else sparsely 0800h), the whole area
// cleared (0008h). With both 8000h and 0008h the area is cleared before the
// background is put back, so what was restored stays. Returns 0, or -1
// when the background could not be saved (nothing drawn).
int DrawWindow(const WindowStyle& style, WindowDescriptor& window);

// Border and shadow of the rectangle as the style asks; a rectangle smaller
// than the minimum (border and shadow 4 x 5, border 3 x 3, shadow 2 x 3)
// gets nothing.
void DrawBorder(const WindowStyle& style, int row, int column, int rows, int columns, const char* title);

// The cells (text modes) or pixels (graphics modes) of a rectangle of cells;
// the rectangle is cut to the screen. SaveBackground: -1 without memory.
// RestoreBackground frees the buffer and clears the pointer; -1 when nothing
// is saved.
int SaveBackground(const WindowStyle& style, int row, int column, int rows, int columns,
                   std::uint8_t*& saved);
int RestoreBackground(const WindowStyle& style, int row, int column, int rows, int columns,
                      std::uint8_t*& saved);

// The rectangle in the text colours and the fill character (the style's
// with style flag 0004h, else a blank).
void ClearWindowArea(const WindowStyle& style, int row, int column, int rows, int columns);

// One cell at a screen position in an attribute, in text and graphics modes.
void WriteWindowCell(int row, int column, std::uint8_t character, std::uint8_t attribute);

constexpr std::uint8_t ColourAttribute(ColourPair pair) {
  return std::uint8_t((pair.background & 0x0F) << 4 | (pair.foreground & 0x0F));
}

}  // namespace toolkit
