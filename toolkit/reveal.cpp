// Reveal effects: every effect is a list of pieces of the rectangle in its
// visiting order, drawn one by one from another page or from image slot 1.
// After each piece the keyboard is polled: Esc draws the pieces left at
// once, any other key is dropped. Each piece is drawn exactly once, so a
// write mode that combines (XOR above all) gives the same picture whether
// the effect ran to its end or was cut short by Esc.
#include "toolkit/reveal.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "toolkit/bios.h"
#include "toolkit/drawing.h"
#include "toolkit/kernel.h"
#include "toolkit/pictures.h"

namespace toolkit {

namespace {

using Piece = RevealPiece;

// The effects' pseudo-random numbers: only the visual order depends on them.
struct Random {
  std::uint32_t state;
  // The same seed gives the same sequence. Unsigned arithmetic makes the overflow of the product a
  // defined wrap.
  explicit Random(int seed) : state(std::uint32_t(seed) * 2654435761u + 1u) {}
  int Next() {
    state = state * 1103515245u + 12345u;
    // The result is 0 to 32767, never negative, so callers can take a remainder of it as an index.
    return int((state >> 16) & 0x7FFF);
  }
};

// A waiting key is read: true when it is Esc.
bool EscapeWaiting() {
  // Function 01h only looks and sets the zero flag when no key waits; function 00h removes the key
  // but would block on an empty buffer, so it runs only after the first has found one. 011Bh is
  // scan code 01h with ASCII 1Bh, Esc.
  pc::Regs r;
  r.set_ah(0x01);
  CallInterrupt(0x16, r);
  if (r.zero()) return false;
  pc::Regs read;
  read.set_ah(0x00);
  CallInterrupt(0x16, read);
  return read.ax == 0x011B;
}

// The rest of a line or column cut into pieces of `size` (the last one what is left).
int PieceCount(int length, int size) { return (length + size - 1) / size; }
// A length of 20 in pieces of 8 gives lengths 8, 8 and 4. The index has to be below PieceCount,
// else the result is zero or negative.
int PieceLength(int length, int size, int index) {
  int rest = length - index * size;
  return std::min(size, rest);
}

// The dissolve pattern: `lines` lines each of `cells` cells; visits by the
// type's start spread, line stride and cell stride.
template <typename Cell>
void Dissolve(int lines, int cells, int p, bool randomSpread, int kLine, int kCell, bool reverse, Cell cell) {
  // Both counts serve as divisors or table sizes below, so an empty pattern leaves here.
  if (lines <= 0 || cells <= 0) return;
  Random random(cells);
  std::vector<int> value(std::size_t(lines), 0);
  // One random stride replaces the caller's p for all lines; below, each line also draws its own
  // random starting cell.
  if (randomSpread) p = random.Next() % cells;
  for (int j = 0; j < lines; ++j)
    value[std::size_t(j)] = StripOrder(cells, p, randomSpread ? random.Next() : j, false);
  // Each pass draws one cell in every line. A line's counter runs through all its values once in
  // `cells` passes, and StripOrder maps them one to one, so no cell is missed or drawn twice.
  for (int pass = 0; pass < cells; ++pass)
    for (int i = 0; i < lines; ++i) {
      int o = StripOrder(lines, kLine, i, reverse);
      int& v = value[std::size_t(o)];
      // The counter moves before it is used, so the starting value comes last: from 2 with 5 cells
      // it goes 3, 4, 0, 1, 2.
      v = (v + 1) % cells;
      cell(o, StripOrder(cells, kCell, v, reverse));
    }
}

// Cells are 8 pixels wide and one line high. The low two bits of the type choose the strides, and
// types 4 to 7 repeat types 0 to 3 with the visiting order reversed.
std::vector<Piece> DissolveCellsPieces(int x, int y, int width, int height, int type) {
  std::vector<Piece> pieces;
  int c = PieceCount(width, 8);
  if (c <= 0 || height <= 0) return pieces;
  int p = 2, kLine = 1, kCell = 1;
  bool randomSpread = false;
  switch (type & 3) {
    case 1:
      p = c - 1;
      break;
    case 2:
      randomSpread = true, kCell = c / 4 + 1;
      break;
    case 3:
      randomSpread = true, kLine = 2, kCell = c - 1;
      break;
    default:
      break;
  }
  Dissolve(height, c, p, randomSpread, kLine, kCell, type >= 4, [&](int line, int v) {
    pieces.push_back({x + 8 * v, y + line, PieceLength(width, 8, v), 1});
  });
  return pieces;
}

// The same pattern turned on its side: the lines of Dissolve are pixel columns here, and its cells
// are strips 4 pixels high. The direction flag is the other way round from the cells, with types 0
// to 2 reversed.
std::vector<Piece> DissolveStripsPieces(int x, int y, int width, int height, int type) {
  std::vector<Piece> pieces;
  int d = PieceCount(height, 4);
  if (d <= 0 || width <= 0) return pieces;
  int p = 2, kLine = 1, kCell = 1;
  bool randomSpread = false;
  switch (type % 3) {
    case 1:
      randomSpread = true, kCell = d / 4 + 1;
      break;
    case 2:
      randomSpread = true, kLine = 2, kCell = d - 1;
      break;
    default:
      break;
  }
  Dissolve(width, d, p, randomSpread, kLine, kCell, type < 3, [&](int column, int v) {
    pieces.push_back({x + column, y + 4 * v, 1, PieceLength(height, 4, v)});
  });
  return pieces;
}

// The order of n rows (block rows, columns or lines) for step i by type:
// 0 from the centre outwards, 1 from the edges inwards, 2 even ones then
// odd ones, 3 the reverse of that.
int SweepOrder(int n, int i, int type) {
  // StripOrder alternates between the two halves, and the lower half is then mirrored. For n = 5
  // it gives 0, 3, 1, 4, 2, which becomes 2, 3, 1, 4, 0; type 1 walks that list backwards.
  if (type < 2) {
    int s = StripOrder(n, 1, i, type == 1);
    int half = (n + 1) / 2;
    return s < half ? half - s - 1 : s;
  }
  // For n = 5 the stride is 2 and the steps give 0, 2, 4, 1, 3.
  return StripOrder(n, n / 2, i, type == 3);
}

// Blocks are 4 by 4 pixels, trimmed at the right and bottom edges. With `byRows` the path runs
// along block rows taken in sweep order, otherwise along block columns.
std::vector<Piece> SnakePieces(int x, int y, int width, int height, int type, bool byRows) {
  std::vector<Piece> pieces;
  int rows = PieceCount(height, 4), columns = PieceCount(width, 4);
  if (rows <= 0 || columns <= 0) return pieces;
  int outer = byRows ? rows : columns, inner = byRows ? columns : rows;
  for (int i = 0; i < outer; ++i) {
    int t = SweepOrder(outer, i, type);
    for (int b = 0; b < inner; ++b) {
      // The direction depends on the position t, not on the step i: with 5 blocks, row 0 runs 0 to
      // 4 and row 1 runs 4 to 0.
      int u = t % 2 ? inner - 1 - b : b;
      int row = byRows ? t : u, column = byRows ? u : t;
      pieces.push_back(
          {x + 4 * column, y + 4 * row, PieceLength(width, 4, column), PieceLength(height, 4, row)});
    }
  }
  return pieces;
}

// Each piece spans the whole rectangle in one direction and is one pixel thick in the other.
std::vector<Piece> SweepPieces(int x, int y, int width, int height, int type, bool columns) {
  std::vector<Piece> pieces;
  if (width <= 0 || height <= 0) return pieces;
  int n = columns ? width : height;
  for (int i = 0; i < n; ++i) {
    int t = SweepOrder(n, i, type);
    pieces.push_back(columns ? Piece{x + t, y, 1, height} : Piece{x, y + t, width, 1});
  }
  return pieces;
}

// Draws the pieces in order; Esc draws the rest without polling.
void DrawPieces(const std::vector<Piece>& pieces, const std::function<void(const Piece&)>& draw) {
  bool polling = true;
  for (const Piece& piece : pieces) {
    draw(piece);
    // Once Esc is seen the keyboard is not read again, so keys pressed later stay in the BIOS
    // buffer for the program.
    if (polling && EscapeWaiting()) polling = false;
  }
}

// The source page must already be selected for reading, as FromPage and RevealAtOnce do; the rows
// pass through a buffer made for this one piece.
void CopyFromReadPage(const Piece& piece) {
  std::vector<std::uint8_t> buffer(ImageSize(piece.width, piece.height));
  GetImageRows(piece.x, piece.y, piece.width, piece.height, buffer.data());
  PutImageRows(piece.x, piece.y, piece.width, piece.height, buffer.data());
}

void FromPage(const std::vector<Piece>& pieces, std::uint8_t sourcePage) {
  if (pieces.empty()) return;
  SetReadPage(sourcePage);
  DrawPieces(pieces, CopyFromReadPage);
  // The read page always goes back to 0, not to what it was before the effect.
  SetReadPage(0);
}

// The rows of a piece cut out of slot 1, whose image stands at (x, y):
// every plane's rows, the highest plane first; outside the image 0.
std::vector<std::uint8_t> CutFromSlot(const SlotImage& image, int x, int y, const Piece& piece,
                                      int bitsPerPixel) {
  int planes = std::max(image.planes, 1);
  // The length of a stored row follows from the image's own depth, rounded up to whole bytes (10
  // pixels of 1 bit take 2), while the step from pixel to pixel below uses the depth passed in.
  int planeRow = (image.width * image.bitsPerPixel + 7) / 8;
  int bits = std::max(bitsPerPixel, 1);
  int pieceRow = (piece.width * bits + 7) / 8;
  std::vector<std::uint8_t> out(std::size_t(pieceRow) * std::size_t(piece.height) * std::size_t(planes), 0);
  for (int plane = 0; plane < planes; ++plane)
    for (int r = 0; r < piece.height; ++r) {
      int sy = piece.y - y + r;
      if (sy < 0 || sy >= image.height) continue;
      // The slot keeps the planes of one row side by side, while the output keeps all rows of one
      // plane together. With 2 planes of 4 bytes, row 3 of plane 1 is read at 3 * 8 + 4 = 28.
      const std::uint8_t* from = image.bits + std::size_t(sy) * std::size_t(planeRow * planes) +
                                 std::size_t(plane) * std::size_t(planeRow);
      std::uint8_t* to = out.data() + (std::size_t(plane) * std::size_t(piece.height) + std::size_t(r)) *
                                          std::size_t(pieceRow);
      // A piece may begin inside a byte, so bits are moved singly: 5 pixels into the image at 2
      // bits each is bit 10, which is byte 1, shift 5.
      int first = (piece.x - x) * bits;
      for (int b = 0; b < piece.width * bits; ++b) {
        int bit = first + b;
        // Skipped bits stay 0 from the buffer's initial fill. The limit is the whole stored row,
        // padding bits included.
        if (bit < 0 || bit >= planeRow * 8) continue;
        if ((from[bit / 8] >> (7 - bit % 8)) & 1) to[b / 8] = std::uint8_t(to[b / 8] | (0x80 >> (b % 8)));
      }
    }
  return out;
}

// A nonzero fill colour paints the pieces plain and needs no image in the slot. The result is the
// number of pieces, the same after Esc because the rest are still drawn, or 0 when there is
// neither colour nor image.
int FromSlot(const std::vector<Piece>& pieces, int x, int y, std::uint8_t fillColour, int bitsPerPixel) {
  SlotImage image = SlotOneImage();
  if (fillColour == 0 && image.bits == nullptr) return 0;
  std::uint16_t foreground = GetForeground();
  if (fillColour != 0) SetForeground(fillColour);
  DrawPieces(pieces, [&](const Piece& piece) {
    if (fillColour != 0) {
      FillRectangle(piece.x, piece.y, piece.width, piece.height);
    } else {
      std::vector<std::uint8_t> rows = CutFromSlot(image, x, y, piece, bitsPerPixel);
      PutImageRows(piece.x, piece.y, piece.width, piece.height, rows.data());
    }
  });
  // Only the fill path changed the foreground colour, so only it puts the old one back.
  if (fillColour != 0) SetForeground(foreground);
  return int(pieces.size());
}

}  // namespace

// Effects 1 to 30 map to a family and a type counted from 0 within it: effect 16 is the snake by
// columns with type 1. Other numbers give an empty list.
std::vector<RevealPiece> RevealPieces(int effect, int x, int y, int width, int height) {
  if (effect >= 1 && effect <= 8) return DissolveCellsPieces(x, y, width, height, effect - 1);
  if (effect >= 9 && effect <= 14) return DissolveStripsPieces(x, y, width, height, effect - 9);
  if (effect >= 15 && effect <= 18) return SnakePieces(x, y, width, height, effect - 15, false);
  if (effect >= 19 && effect <= 22) return SnakePieces(x, y, width, height, effect - 19, true);
  if (effect >= 23 && effect <= 26) return SweepPieces(x, y, width, height, effect - 23, true);
  if (effect >= 27 && effect <= 30) return SweepPieces(x, y, width, height, effect - 27, false);
  return {};
}

// Splits 0 to n - 1 into k + 1 strips and visits one position of each strip in turn: n = 5 with k
// = 2 gives 0, 2, 4, 1, 3. For a fixed n and k this is a permutation, on which drawing each piece
// exactly once rests.
int StripOrder(int n, int k, int i, bool reverse) {
  if (n <= 0) return 0;
  // With no usable stride the order is plain counting, and `reverse` has no effect.
  if (k == 0 || k >= n) return ((i % n) + n) % n;
  // Wraps any step into 0 to n - 1, negative ones too: -1 with n = 5 becomes 4.
  i = ((i % n) + n) % n;
  int e = k + 1, s = (n + k) / e;
  if (reverse) i = n - 1 - i;
  int r = n % e, q = i / e, m = i % e;
  int position = q + s * m;
  // When n does not divide evenly only the first r strips have s positions and the others one
  // fewer, so later strips start earlier. With n = 5 and k = 3, s is 2 and r is 1, and step 2
  // moves from 4 to 3.
  if (0 < r && r < m) position -= m - r;
  return position;
}

void DissolveCellsFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type) {
  FromPage(DissolveCellsPieces(x, y, width, height, type), sourcePage);
}
void DissolveStripsFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type) {
  FromPage(DissolveStripsPieces(x, y, width, height, type), sourcePage);
}
void SnakeColumnsFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type) {
  FromPage(SnakePieces(x, y, width, height, type, false), sourcePage);
}
void SnakeRowsFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type) {
  FromPage(SnakePieces(x, y, width, height, type, true), sourcePage);
}
void SweepColumnsFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type) {
  FromPage(SweepPieces(x, y, width, height, type, true), sourcePage);
}
void SweepLinesFromPage(int x, int y, int width, int height, std::uint8_t sourcePage, int type) {
  FromPage(SweepPieces(x, y, width, height, type, false), sourcePage);
}

// The slot forms take x and y also as the place of the image's top left corner, so pieces are cut
// relative to them.
int DissolveCellsFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                          int bitsPerPixel) {
  return FromSlot(DissolveCellsPieces(x, y, width, height, type), x, y, fillColour, bitsPerPixel);
}
int DissolveStripsFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                           int bitsPerPixel) {
  return FromSlot(DissolveStripsPieces(x, y, width, height, type), x, y, fillColour, bitsPerPixel);
}
int SnakeColumnsFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                         int bitsPerPixel) {
  return FromSlot(SnakePieces(x, y, width, height, type, false), x, y, fillColour, bitsPerPixel);
}
int SnakeRowsFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                      int bitsPerPixel) {
  return FromSlot(SnakePieces(x, y, width, height, type, true), x, y, fillColour, bitsPerPixel);
}
int SweepColumnsFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                         int bitsPerPixel) {
  return FromSlot(SweepPieces(x, y, width, height, type, true), x, y, fillColour, bitsPerPixel);
}
int SweepLinesFromSlot(int x, int y, int width, int height, int type, std::uint8_t fillColour,
                       int bitsPerPixel) {
  return FromSlot(SweepPieces(x, y, width, height, type, false), x, y, fillColour, bitsPerPixel);
}

// Copies line by line, so the buffer holds one line at a time, and does not poll the keyboard. The
// result is 1 even for an empty rectangle, where the read page is left alone.
int RevealAtOnce(int x, int y, int width, int height, std::uint8_t sourcePage) {
  if (width <= 0 || height <= 0) return 1;
  SetReadPage(sourcePage);
  for (int line = 0; line < height; ++line) CopyFromReadPage({x, y + line, width, 1});
  SetReadPage(0);
  return 1;
}

void RevealSlotAtOnce(int x, int y, int width, int height) {
  SlotImage image = SlotOneImage();
  if (image.bits == nullptr || width <= 0 || height <= 0) return;
  // The depth comes from the current mode here, while the effects from the slot get it from their
  // caller.
  int bits = Kernel().bitsPerPixel;
  for (int line = 0; line < height; ++line) {
    Piece piece{x, y + line, width, 1};
    std::vector<std::uint8_t> rows = CutFromSlot(image, x, y, piece, bits);
    PutImageRows(piece.x, piece.y, piece.width, 1, rows.data());
  }
}

}  // namespace toolkit
