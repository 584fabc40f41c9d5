// Reveal effects: a frame's picture appears piece by piece, in six
// patterns, each in a page form (copied from another video page to the draw
// page) and a slot form (drawn from the unpacked image of image slot 1, or
// filled with a colour). Esc during an effect shows the rest at once.
#pragma once

#include <cstdint>
#include <vector>

namespace toolkit {

// The visiting permutation of every effect: position i of n with stride k.
int StripOrder(int n, int k, int i, bool reverse);

// One piece an effect draws, and the pieces of effect 1 to 30 over a
// rectangle in the order they are drawn.
struct RevealPiece {
  int x, y, width, height;
};
std::vector<RevealPiece> RevealPieces(int effect, int x, int y, int width, int height);

// Page forms: (x, y, width, height, source page, type).
void DissolveCellsFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type);
void DissolveStripsFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type);
void SnakeColumnsFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type);
void SnakeRowsFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type);
void SweepColumnsFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type);
void SweepLinesFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type);

// Slot forms: (x, y, width, height, type, fill colour, bits per pixel); a
// fill colour other than 0 fills each piece instead of copying it. They
// return a count that callers ignore.
int DissolveCellsFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                          int bitsPerPixel);
int DissolveStripsFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                           int bitsPerPixel);
int SnakeColumnsFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                         int bitsPerPixel);
int SnakeRowsFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                      int bitsPerPixel);
int SweepColumnsFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                         int bitsPerPixel);
int SweepLinesFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                       int bitsPerPixel);

// Copies the rectangle line by line from the source page to the draw page;
// 0 when no buffer was available.
int RevealAtOnce(int x, int y, int width, int height, std::uint8_t sourcePage);
// Puts the whole image of slot 1 at (x, y); nothing when the slot is empty.
void RevealSlotAtOnce(int x, int y, int width, int height);

}  // namespace toolkit
