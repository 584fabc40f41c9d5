/*
 * Replays terminal output onto a grid of coloured cells. Both feeds decode their bytes to code
 * points and pass them singly to Process, whose state, parameter text and unfinished UTF-8 bytes
 * live in members, so a feed may end in the middle of a sequence. Process sends printable
 * characters to Put, control characters to Control and finished sequences to Sequence, which
 * leaves colours to Sgr. These share the cursor, the current attribute and the pending wrap; the
 * queries only read the cells.
 */
#include "ansi_screen.h"

#include <algorithm>
#include <stdexcept>

#include "cp866.h"

namespace tests {

namespace {

const char* ColourName(Colour c) {
  // The order must follow the Colour enumerators, whose value is the index.
  static const char* const kNames[] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
  return kNames[static_cast<int>(c)];
}

// Parameters of a CSI sequence; empty ones are -1.
std::vector<int> Params(std::string_view text) {
  std::vector<int> out;
  int value = -1;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      // The first digit replaces the -1, so an empty parameter stays distinct from a written 0:
      // "12;;5" gives 12, -1, 5.
      value = (value < 0 ? 0 : value * 10) + (ch - '0');
    } else if (ch == ';') {
      out.push_back(value);
      value = -1;
    }
  }
  // The last parameter has no semicolon behind it. Empty text therefore gives a single -1, which
  // Sgr takes as a reset.
  out.push_back(value);
  return out;
}

int Param(const std::vector<int>& params, std::size_t index, int missing) {
  // A written 0 is returned as 0, so callers that need at least 1 clamp the result themselves.
  if (index >= params.size() || params[index] < 0) return missing;
  return params[index];
}

}  // namespace

std::string Describe(const Attr& attr) {
  std::string out = attr.bold ? "bright " : "";
  out += ColourName(attr.fg);
  out += " on ";
  out += ColourName(attr.bg);
  return out;
}

AnsiScreen::AnsiScreen() : cells_(kRows * kCols) {}

// Row 2, column 3 is index 82. There is no range check here, so callers must keep the cursor
// within the grid.
Cell& AnsiScreen::CellAt(int row, int col) { return cells_[(row - 1) * kCols + (col - 1)]; }

const Cell& AnsiScreen::At(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) throw std::out_of_range("AnsiScreen::At");
  return cells_[(row - 1) * kCols + (col - 1)];
}

void AnsiScreen::FeedUtf8(std::string_view utf8) {
  std::string text = pendingUtf8_ + std::string(utf8);
  pendingUtf8_.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Keep an incomplete sequence at the end for the next feed.
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    // A stray continuation byte (0x80 to 0xBF) counts as one byte, so it never makes the feed wait
    // for more.
    std::size_t need = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (pos + need > text.size()) {
      pendingUtf8_ = text.substr(pos);
      return;
    }
    Process(cp866::DecodeUtf8(text, pos));
  }
}

void AnsiScreen::FeedCp866(std::string_view bytes) {
  for (char byte : bytes) Process(cp866::ToUnicode(static_cast<std::uint8_t>(byte)));
}

void AnsiScreen::Process(char32_t ch) {
  switch (state_) {
    case State::kText:
      if (ch == 0x1B) {
        state_ = State::kEscape;
      } else if (ch < 0x20 || ch == 0x7F) {
        Control(ch);
      } else {
        Put(ch);
      }
      return;
    case State::kEscape:
      if (ch == '[') {
        state_ = State::kCsi;
        params_.clear();
        return;
      }
      // Any other character after ESC is swallowed together with it.
      if (ch == '7') {
        savedRow_ = row_;
        savedCol_ = col_;
      } else if (ch == '8') {
        row_ = savedRow_;
        col_ = savedCol_;
        pendingWrap_ = false;
      }
      state_ = State::kText;
      return;
    case State::kCsi:
      // A byte from 0x40 to 0x7E ends the sequence; lower ones, such as digits, semicolons and
      // '?', are collected as parameters.
      if (ch >= 0x40 && ch <= 0x7E) {
        state_ = State::kText;
        Sequence(static_cast<char>(ch), params_);
      } else if (ch < 0x80) {
        params_ += static_cast<char>(ch);
      } else {
        state_ = State::kText;  // not a sequence after all
        Put(ch);
      }
      return;
  }
}

void AnsiScreen::Put(char32_t ch) {
  // The wrap waits for the next printable character, so filling row 24 up to column 80 does not
  // scroll yet, and a CR after column 80 stays on the same row.
  if (pendingWrap_) {
    pendingWrap_ = false;
    col_ = 1;
    LineFeed();
  }
  Cell& cell = CellAt(row_, col_);
  cell.ch = ch;
  cell.attr = attr_;
  if (col_ == kCols) {
    pendingWrap_ = true;
  } else {
    ++col_;
  }
}

void AnsiScreen::Control(char32_t ch) {
  switch (ch) {
    case '\r':
      col_ = 1;
      pendingWrap_ = false;
      break;
    case '\n':
      pendingWrap_ = false;
      LineFeed();
      break;
    case '\b':
      pendingWrap_ = false;
      if (col_ > 1) --col_;
      break;
    case 0x07:
      bells_.emplace_back(row_, col_);
      break;
    default:
      break;  // other controls show nothing on a terminal
  }
}

void AnsiScreen::LineFeed() {
  if (row_ < kRows) {
    ++row_;
    return;
  }
  // Rotating by one row moves rows 2 to 24 up and puts the old first row last, where it must be
  // blanked. The blanks take the current colour, not the default one.
  std::rotate(cells_.begin(), cells_.begin() + kCols, cells_.end());
  ClearCells(kRows, 1, kCols);
}

void AnsiScreen::ClearCells(int row, int fromCol, int toCol) {
  for (int col = fromCol; col <= toCol; ++col) CellAt(row, col) = Cell{U' ', attr_};
}

void AnsiScreen::Sequence(char final, std::string_view params) {
  // This must come before parsing: Params skips characters it does not know, so "?2" with final J
  // would otherwise clear the screen.
  if (!params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '=')) return;
  const std::vector<int> p = Params(params);
  switch (final) {
    case 'H':
    case 'f':
      row_ = std::clamp(Param(p, 0, 1), 1, kRows);
      col_ = std::clamp(Param(p, 1, 1), 1, kCols);
      pendingWrap_ = false;
      break;
    case 'A':
      // The inner max makes a written 0 move one row, the outer one stops at the edge: from row 5,
      // a count of 0 gives row 4 and a count of 9 gives row 1.
      row_ = std::max(1, row_ - std::max(1, Param(p, 0, 1)));
      pendingWrap_ = false;
      break;
    case 'B':
      row_ = std::min(kRows, row_ + std::max(1, Param(p, 0, 1)));
      pendingWrap_ = false;
      break;
    case 'C':
      col_ = std::min(kCols, col_ + std::max(1, Param(p, 0, 1)));
      pendingWrap_ = false;
      break;
    case 'D':
      col_ = std::max(1, col_ - std::max(1, Param(p, 0, 1)));
      pendingWrap_ = false;
      break;
    // Erasing leaves the cursor and a pending wrap alone. Modes 0 and 1 both include the cursor's
    // own cell.
    case 'J': {
      const int mode = Param(p, 0, 0);
      if (mode == 0) {
        ClearCells(row_, col_, kCols);
        for (int r = row_ + 1; r <= kRows; ++r) ClearCells(r, 1, kCols);
      } else if (mode == 1) {
        for (int r = 1; r < row_; ++r) ClearCells(r, 1, kCols);
        ClearCells(row_, 1, col_);
      } else {
        for (int r = 1; r <= kRows; ++r) ClearCells(r, 1, kCols);
      }
      break;
    }
    case 'K': {
      const int mode = Param(p, 0, 0);
      if (mode == 0)
        ClearCells(row_, col_, kCols);
      else if (mode == 1)
        ClearCells(row_, 1, col_);
      else
        ClearCells(row_, 1, kCols);
      break;
    }
    case 'm':
      Sgr(params);
      break;
    case 's':
      // The slot is shared with ESC 7 and 8. A pending wrap is not saved, and restoring drops it.
      savedRow_ = row_;
      savedCol_ = col_;
      break;
    case 'u':
      row_ = savedRow_;
      col_ = savedCol_;
      pendingWrap_ = false;
      break;
    default:
      break;
  }
}

void AnsiScreen::Sgr(std::string_view params) {
  // Codes apply from left to right on top of the current attribute: "0;1;41" resets, sets bold,
  // then the red background, giving bright white on red.
  for (int code : Params(params)) {
    if (code < 0) code = 0;
    if (code == 0) {
      attr_ = Attr{};
    } else if (code == 1) {
      attr_.bold = true;
    } else if (code == 22) {
      attr_.bold = false;
    } else if (code >= 30 && code <= 37) {
      attr_.fg = static_cast<Colour>(code - 30);
    } else if (code == 39) {
      attr_.fg = Colour::kWhite;
    } else if (code >= 40 && code <= 47) {
      attr_.bg = static_cast<Colour>(code - 40);
    } else if (code == 49) {
      attr_.bg = Colour::kBlack;
    } else if (code >= 90 && code <= 97) {
      // Brightness is kept in the bold flag, so 91 equals 31 with 1, and a later 22 dims it again.
      attr_.fg = static_cast<Colour>(code - 90);
      attr_.bold = true;
    } else if (code >= 100 && code <= 107) {
      // Attr has no bright background, so 101 is stored like 41.
      attr_.bg = static_cast<Colour>(code - 100);
    }
  }
}

std::string AnsiScreen::Text(int row, int col, int count) const {
  std::string out;
  for (int c = col; c < col + count && c <= kCols; ++c) cp866::AppendUtf8(out, At(row, c).ch);
  return out;
}

std::string AnsiScreen::Row(int row) const { return Text(row, 1, kCols); }

std::string AnsiScreen::TrimmedRow(int row) const {
  // A blank in any colour counts as trailing. A row of blanks brings last to 0 and gives an empty
  // string.
  int last = kCols;
  while (last >= 1 && At(row, last).ch == U' ') --last;
  return Text(row, 1, last);
}

std::string AnsiScreen::Dump() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) out += TrimmedRow(row) + "\n";
  return out;
}

bool AnsiScreen::UniformAttr(int row, int col, int count, const Attr& attr) const {
  for (int c = col; c < col + count; ++c) {
    // Cells past column 80 count as a mismatch, whereas Text cuts there; the column is tested
    // first because At would throw.
    if (c > kCols || !(At(row, c).attr == attr)) return false;
  }
  return true;
}

}  // namespace tests
