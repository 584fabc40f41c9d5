// Text output of the graphics kernel at the kernel's text position: in text
// modes into the draw page's cells, in graphics modes as glyphs of the
// kernel's fonts through the routine set.
#pragma once

#include <cstdint>

namespace toolkit {

// Writes the character count times from the text position on, stopping at
// the last column; returns the number written.
int WriteCharRepeat(std::uint8_t character, int count);

// Writes `count` characters in the current text attribute from the text
// position on, stopping at the last column; returns the number written.
int WriteChars(const std::uint8_t* text, int count);

// Writes a zero-terminated text; returns the number written.
int WriteString(const std::uint8_t* text);

// Writes (character, attribute) pairs up to a pair whose character is 0,
// each cell in its own attribute, stopping at the last column; returns the
// number written.
int WriteCells(const std::uint8_t* pairs);
// The same for `count` pairs, none with character 0, without the terminating pair.
int WriteCells(const std::uint8_t* pairs, int count);
// SetTextPosition(row, column), then WriteCells(pairs, count); nothing is
// written where the position is off the screen.
int WriteCellsAt(int row, int column, const std::uint8_t* pairs, int count);
// The bytes of `count` pairs (none with character 0) stored from row,
// column on as one run of memory writes, up to the row's end: where the
// adapter stores the CPU's bytes unchanged, the cells WriteCellsAt leaves,
// without its read-back of the last cell (the latches) and without moving
// the text position. False, with nothing stored, where cells are not
// written as opaque pairs (transparent glyphs, a code page, graphics), the
// position is off the screen or the adapter mixes its latches into the bytes
// written (a write mode or bit mask other than the text modes').
bool StoreCells(int row, int column, const std::uint8_t* pairs, int count);

// Text modes: the next `count` cells take the text attribute and keep their
// characters. Graphics modes: the character's 1 bits, `count` times.
int PaintCells(std::uint8_t character, int count);

// Graphics modes: the character once in XOR with colour 7, transparently;
// write mode, colours, text options and the text position stay.
void XorCharAtCursor(std::uint8_t character);

// Rectangles of cells (text modes): (character, attribute) pairs row after row.
void SaveTextRect(int row, int column, int rows, int columns, std::uint8_t* buffer);
void RestoreTextRect(int row, int column, int rows, int columns, const std::uint8_t* buffer);
void FillTextRect(int row, int column, int rows, int columns, std::uint8_t character);

}  // namespace toolkit
