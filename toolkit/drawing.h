// Drawing of the graphics kernel: clearing, points, pen lines, rectangles,
// ellipses, 1-bit patterns, images and page copies, on the draw page within
// the clip window, through the routine set of the mode's family; text
// output is in draw_text.h.
#pragma once

#include <cstdint>

#include "kernel.h"

namespace toolkit {

// Fills the whole draw page: in text modes with blanks in colour * 16 + 7,
// in graphics modes with the colour, replacing whatever the write mode.
void ClearScreen(std::uint16_t colour);

void DrawPoint(int x, int y);
std::uint16_t GetPoint(int x, int y);
void DrawHLine(int x, int y, int length);
void DrawVLine(int x, int y, int length);
void DrawLine(int x0, int y0, int x1, int y1);
void MoveTo(int x, int y);
void LineTo(int x, int y);
void DrawPenPoint(int x, int y);
void DrawRectangle(int x, int y, int width, int height);
void FillRectangle(int x, int y, int width, int height);
void DrawEllipse(int x, int y, int width, int height);
void FillEllipse(int x, int y, int width, int height);
void DrawPatternOpaque(int x, int y, int width, int height, const std::uint8_t* pattern);
void DrawPatternTransparent(int x, int y, int width, int height, const std::uint8_t* pattern);
void FillWithTile(int x, int y, int width, int height, int tileWidth, int tileHeight,
                  const std::uint8_t* tile);

void GetPen(Pen& pen);
void SetPen(const Pen& pen);
void SetLinePattern(std::uint16_t pattern);
std::uint16_t GetLinePattern();
void SetPenKind(std::uint16_t kind);
std::uint16_t GetPenKind();

std::uint8_t ReverseByteBits(std::uint8_t value);
std::uint16_t ReverseWordBits(std::uint16_t value);

// Images: a header of two 16-bit words (width, height), then the rows: in
// planar modes every plane from the highest down, each height rows of
// (width + 7) / 8 bytes; else height rows of (width x bits per pixel + 7) / 8.
void PutImage(int x, int y, const std::uint8_t* image);
void GetImage(int x, int y, int width, int height, std::uint8_t* buffer);
void PutImageRows(int x, int y, int width, int height, const std::uint8_t* rows);
void GetImageRows(int x, int y, int width, int height, std::uint8_t* buffer);
void SetRowSkip(std::uint16_t bytes);
std::uint32_t ImageSize(int width, int height);

void CopyPage(int destination, int source);
void ExchangePages(int a, int b);

// Copies `height` rows of `width` bits from bit x of row y of a 1-bit bitmap
// in memory (rows of `stride` bytes at base) into byte-aligned rows.
void ExtractBits(int x, int y, int width, int height, int stride, std::uint8_t* destination, pc::FarPtr base);

}  // namespace toolkit
