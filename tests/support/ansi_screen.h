// A model of the terminal that the calculation programs write to: it takes
// their captured output (text with ANSI escape sequences) and keeps 24 rows
// of 80 cells, each with a character and a colour, so a test can ask what a
// student would see.
//
//   AnsiScreen screen;
//   screen.FeedCp866(console.output());          // or FeedUtf8(stdoutText)
//   EXPECT_EQ(screen.Text(24, 10, 18), " - OШИБKA BBOДA - ");
//   EXPECT_TRUE(screen.UniformAttr(24, 10, 18, kBrightWhiteOnRed));
//   EXPECT_EQ(screen.BellCount(), 1);
//
// Rows and columns count from 1. What it understands:
//   printable characters   written at the cursor in the current colour; the
//                          cursor advances; writing past column 80 wraps to
//                          the next row (xterm's deferred wrap), below row 24
//                          the screen scrolls up
//   CR, LF, BS, BEL        column 1; next row (scrolling); one column left;
//                          counted as a bell (and its cursor position kept)
//   ESC [ r ; c H  (or f)  cursor to row r, column c (missing = 1, clamped)
//   ESC [ n A/B/C/D        cursor up/down/right/left
//   ESC [ n J              0: to the end of the screen, 1: from the start,
//                          2 (and 3): the whole screen; in the current colour
//   ESC [ n K              0: to the end of the line, 1: from the start of
//                          the line, 2: the whole line; in the current colour
//   ESC [ ... m            0 reset (white on black), 1 bold (bright), 22 not
//                          bold, 30-37 / 40-47 colours, 39 / 49 defaults,
//                          90-97 / 100-107 bright colours
//   ESC [ s / u, ESC 7/8   save and restore the cursor
// Other sequences (and ESC [ ? ... private modes) are consumed and ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tests {

enum class Colour : std::uint8_t { kBlack, kRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kWhite };

struct Attr {
  Colour fg = Colour::kWhite;
  Colour bg = Colour::kBlack;
  bool bold = false;  // bright foreground
  bool operator==(const Attr&) const = default;
};

// The four colours of the calculation programs.
inline constexpr Attr kWhiteOnBlack{Colour::kWhite, Colour::kBlack, false};
inline constexpr Attr kBrightWhiteOnBlue{Colour::kWhite, Colour::kBlue, true};
inline constexpr Attr kBrightWhiteOnGreen{Colour::kWhite, Colour::kGreen, true};
inline constexpr Attr kBrightWhiteOnRed{Colour::kWhite, Colour::kRed, true};

// "bright white on red" and the like, for test messages.
std::string Describe(const Attr& attr);

struct Cell {
  char32_t ch = U' ';
  Attr attr;
};

class AnsiScreen {
 public:
  static constexpr int kRows = 24;
  static constexpr int kCols = 80;

  AnsiScreen();

  // Feeds UTF-8 output (what the programs write to a terminal).
  void FeedUtf8(std::string_view utf8);
  // Feeds CP866 output (what CALC_ENCODING=cp866 or a ScriptedConsole gives).
  void FeedCp866(std::string_view bytes);

  // `count` characters of `row` from `col`, as UTF-8 (cut at column 80).
  std::string Text(int row, int col, int count) const;
  // The whole row, 80 characters, as UTF-8.
  std::string Row(int row) const;
  // The row without trailing blanks.
  std::string TrimmedRow(int row) const;
  // All 24 rows, trailing blanks removed, each ending in '\n'.
  std::string Dump() const;

  const Cell& At(int row, int col) const;
  Attr AttrAt(int row, int col) const { return At(row, col).attr; }
  // True when the `count` cells from (row, col) all have `attr`.
  bool UniformAttr(int row, int col, int count, const Attr& attr) const;

  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  Attr CurrentAttr() const { return attr_; }
  int BellCount() const { return static_cast<int>(bells_.size()); }
  // Where the cursor stood at each bell: {row, col}.
  const std::vector<std::pair<int, int>>& Bells() const { return bells_; }

 private:
  void Process(char32_t ch);
  void Put(char32_t ch);
  void Control(char32_t ch);
  void Sequence(char final, std::string_view params);
  void Sgr(std::string_view params);
  void LineFeed();
  void ClearCells(int row, int fromCol, int toCol);
  Cell& CellAt(int row, int col);

  std::vector<Cell> cells_;
  int row_ = 1;
  int col_ = 1;
  bool pendingWrap_ = false;
  int savedRow_ = 1;
  int savedCol_ = 1;
  Attr attr_;
  std::vector<std::pair<int, int>> bells_;
  // Parser state between feeds (a sequence may be split across records).
  enum class State { kText, kEscape, kCsi } state_ = State::kText;
  std::string params_;
  std::string pendingUtf8_;
};

}  // namespace tests
