// Frame rendering and markup.
#include "frame_render.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "frame_pictures.h"
#include "frame_script.h"
#include "markup_commands.h"
#include "toolkit/console.h"
#include "toolkit/draw_text.h"
#include "toolkit/kernel.h"
#include "toolkit/window.h"

namespace shell {

namespace {

constexpr char kFieldKinds[] = "CDHIOPRUprs";
constexpr int kCommandJump = 22;    // a token beginning with '#'
constexpr int kCommandViewer = 43;  // a token beginning with '+'

std::uint8_t FrameAttribute(const CourseSlot& slot) { return slot.header.colour(); }

// One character-and-attribute cell at a screen position; code 0 shows as a blank.
void WriteCellAt(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  toolkit::ConsoleGotoRowCol(row, column);
  const std::uint8_t pair[4] = {character == 0 ? std::uint8_t(' ') : character, attribute, 0, 0};
  toolkit::WriteCells(pair);
}

void PutCharAt(int row, int column, std::uint8_t character) {
  toolkit::ConsoleGotoRowCol(row, column);
  toolkit::ConsolePutChar(character);
}

bool IsFieldKind(std::uint8_t c) {
  return c != 0 && std::string_view(kFieldKinds).find(char(c)) != std::string_view::npos;
}

int TrimmedTokenLength(const MarkupState& state) {
  int length = state.tokenLength;
  while (length > 0 && state.token[std::size_t(length - 1)] == ' ') --length;
  return length;
}

// One marker token at column p of the line loop.
void ParseToken(MarkupState& state) {
  const int p = state.inputColumn;
  int q = 0;
  for (int c = p + 1; c <= kFrameColumns; ++c) {
    if (state.source[std::size_t(c - 1)] == state.markerChar) {
      q = c;
      break;
    }
  }
  if (q == 0) {  // unclosed: the rest of the line as written
    while (state.inputColumn <= kFrameColumns && state.outputColumn <= kFrameColumns) {
      CopyMarkupChar(state, state.source[std::size_t(state.inputColumn - 1)]);
    }
    return;
  }
  state.tokenStart = p;
  state.tokenEnd = q;
  state.token.fill(' ');
  state.tokenLength = q - p - 1;
  std::copy(state.source.begin() + p, state.source.begin() + (q - 1), state.token.begin());

  const std::uint8_t first = state.tokenLength > 0 ? state.token[0] : std::uint8_t(' ');
  int number = 0, length = 0;
  if (state.tokenLength > 0 && (first == '#' || first == '+')) {
    state.footprint = TrimmedTokenLength(state);
    std::copy(state.token.begin() + 1, state.token.end(), state.token.begin());
    state.token[state.token.size() - 1] = ' ';
    --state.tokenLength;
    FrameCommand(state, first == '#' ? kCommandJump : kCommandViewer);
  } else if (LookupCommandWord(*state.slot, state.token.data(), state.tokenLength, number, length)) {
    state.footprint = length;
    FrameCommand(state, number);
  } else if (state.tokenLength > 0 && IsFieldKind(first) && state.fieldsOn) {
    CloseInputSlotRun(state);
    AddMarker(state, p - 1, state.row, state.tokenLength, first);
    for (int k = 0; k < state.tokenLength + 2 && state.outputColumn <= kFrameColumns; ++k) {
      state.output[std::size_t(state.outputColumn - 1)] = 0;
      ++state.outputColumn;
    }
    state.inputColumn = q + 1;
  } else {
    CopyTokenLiterally(state);
  }
}

// A character through the attribute-switch characters: the k-th switch
// clears state bit 1, toggles bit k + 1 and shows as a blank, in the old
// colours when the bit goes on and in the new ones when it goes off. `put`
// writes a character in the console colours.
template <typename Put>
void SwitchChar(CourseSlot& slot, std::uint8_t character, Put put) {
  if (slot.settings != nullptr) {
    for (int k = 1; k <= 4; ++k) {
      if (character != std::uint8_t(slot.settings->attributeSwitches[std::size_t(k - 1)])) continue;
      const std::uint8_t bit = std::uint8_t(1 << (k + 1));
      slot.textAttributeFlags = std::uint8_t(slot.textAttributeFlags & ~kAttrStartupColours);
      slot.textAttributeFlags ^= bit;
      const bool inverse = k == 4;
      if (slot.textAttributeFlags & bit) {
        put(' ');
        SetTextColours(slot, inverse);
      } else {
        SetTextColours(slot, inverse);
        put(' ');
      }
      return;
    }
  }
  put(character);
}

// Where WalkFrameRow sends a row: to the screen.
struct ScreenRow {
  int row;
  void Skip(int column) const { toolkit::ConsoleGotoRowCol(row, column); }
  void Blanks(int from, int to) const {
    for (int k = from; k < to; ++k) PutCharAt(row, k, ' ');
  }
  void Switched(CourseSlot& slot, int column, std::uint8_t character) const {
    toolkit::ConsoleGotoRowCol(row, column);
    WriteSwitchedChar(slot, character);
  }
  void Cell(int column, std::uint8_t character, std::uint8_t attribute) const {
    WriteCellAt(row, column, character, attribute);
  }
};

// Where WalkFrameRow sends a row of a composed frame: the image already holds
// the row's characters in their colour-plane colours, so the switched
// characters change the image and its attributes, and the blanks that the
// window layer would pass over are noted to be painted after it.
struct ComposedRow {
  std::uint8_t* image;  // the row's 80 cells
  std::uint8_t* attributes;
  std::uint8_t* painted;  // the row's cells of the painted blanks; none: nothing is noted
  std::uint8_t* paintColours;
  std::uint8_t frameAttribute;
  void Skip(int) const {}
  void Blanks(int from, int to) const {
    for (int k = from; k < to; ++k) Paint(k, frameAttribute);
  }
  void Paint(int column, std::uint8_t attribute) const {
    if (painted == nullptr) return;
    painted[column] = 1;
    paintColours[column] = attribute;
  }
  void Switched(CourseSlot& slot, int column, std::uint8_t character) const {
    SwitchChar(slot, character, [&](std::uint8_t c) {
      const std::uint8_t attribute =
          std::uint8_t(toolkit::ConsoleGetBackground() << 4 | (toolkit::ConsoleGetForeground() & 0x0F));
      image[column] = c;
      attributes[column] = attribute;
      if (c == ' ' || c == 0) Paint(column, attribute);
    });
  }
  void Cell(int column, std::uint8_t character, std::uint8_t attribute) const {
    if (character == 0) Paint(column, attribute);
  }
};

// Sets the frame's colours unless they are set and nothing changed them since.
void SetFrameColoursOnce(const CourseSlot& slot, bool& frameColoursSet) {
  if (!frameColoursSet) SetFrameColours(slot);
  frameColoursSet = true;
}

// What the walk below does with a composed row that has no switched
// characters: the frame's colours set, and the blanks noted, which are the
// field cells (code 0 in `cells`) and the gaps of fewer than four blanks
// between the row's first and last characters.
void ComposedBlanks(CourseSlot& slot, const std::array<std::uint8_t, 80>& cells,
                    const std::uint8_t* rowColours, const ComposedRow& sink, bool& frameColoursSet) {
  SetFrameColoursOnce(slot, frameColoursSet);
  if (sink.painted == nullptr) return;
  // A blank lies in a gap of four or more when one of the four windows of
  // four cells that hold it is all blank. A border of three blanks either
  // side makes the gaps before the first character and after the last one
  // such gaps. The windows are worked out for every cell without branches,
  // so that the compiler does many cells at once.
  constexpr int kBorder = 3;
  std::uint8_t blank[kBorder + kFrameColumns + kBorder];
  std::memset(blank, 1, sizeof blank);
  for (int c = 0; c < kFrameColumns; ++c) blank[kBorder + c] = cells[std::size_t(c)] == ' ';
  std::uint8_t window[kFrameColumns + kBorder];  // window[s + 3]: cells s to s + 3 all blank
  for (int i = 0; i < kFrameColumns + kBorder; ++i)
    window[i] = std::uint8_t(blank[i] & blank[i + 1] & blank[i + 2] & blank[i + 3]);
  std::uint8_t painted[kFrameColumns], colours[kFrameColumns];
  for (int c = 0; c < kFrameColumns; ++c) {
    const std::uint8_t longGap = std::uint8_t(window[c] | window[c + 1] | window[c + 2] | window[c + 3]);
    const std::uint8_t field = cells[std::size_t(c)] == 0;
    const std::uint8_t m = std::uint8_t(-field);  // FFh for a field cell
    painted[c] = std::uint8_t(field | (blank[kBorder + c] & (longGap ^ 1)));
    colours[c] = std::uint8_t((m & rowColours[c]) | (~m & sink.frameAttribute));
  }
  std::memcpy(sink.painted, painted, sizeof painted);
  std::memcpy(sink.paintColours, colours, sizeof colours);
}

// One row of the frame, as WriteFrameRow describes it, to a sink.
// `frameColoursSet` tells that the console colours are the frame's and that
// nothing changed them since they were set; the walk keeps it up to date.
// Returns the column after the row's last character that is not a blank on
// the frame's background (0: none): nothing after it is written.
template <typename Sink>
int WalkFrameRow(CourseSlot& slot, int row, const std::array<std::uint8_t, 80>& output,
                 const std::array<std::uint8_t, 80>& switchMarks, const Sink& sink, bool& frameColoursSet) {
  const ColourPlane& colours = *slot.colourPlane;
  const int frameBackground = FrameAttribute(slot) >> 4;
  const std::uint8_t background = std::uint8_t(frameBackground);
  std::array<std::uint8_t, 80> cells;
  const std::uint8_t* rowColours = colours.data() + row * kFrameColumns;
  for (int c = 0; c < kFrameColumns; ++c) {
    // Without branches, so that the compiler does many cells at once.
    const std::uint8_t character = output[std::size_t(c)];
    const int field = (character == ' ') & (std::uint8_t(rowColours[c] >> 4) != background);
    cells[std::size_t(c)] = std::uint8_t(character & (field - 1));
  }
  // The row's last character: eight blanks at a time, then one at a time.
  int last = kFrameColumns - 1;
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020ull;
  for (std::uint64_t eight; last >= 7; last -= 8) {
    std::memcpy(&eight, cells.data() + (last - 7), 8);
    if (eight != kEightBlanks) break;
  }
  while (last >= 0 && cells[std::size_t(last)] == ' ') --last;
  if (last < 0) return 0;
  if constexpr (std::is_same_v<Sink, ComposedRow>) {
    if (std::memchr(switchMarks.data(), '*', std::size_t(last + 1)) == nullptr) {
      ComposedBlanks(slot, cells, rowColours, sink, frameColoursSet);
      return last + 1;
    }
  }

  bool written = false;  // a character of the row has been written
  // The frame's colours are set and no switched character changed them
  // since: setting them again would change nothing.
  bool& frameColours = frameColoursSet;
  auto setFrameColours = [&] { SetFrameColoursOnce(slot, frameColours); };
  int c = 0;
  while (c <= last) {
    if (cells[std::size_t(c)] == ' ') {
      int end = c;
      while (end <= last && cells[std::size_t(end)] == ' ') ++end;
      const int run = end - c;
      if (!written || run >= 4) {
        setFrameColours();
        sink.Skip(end);
      } else if (switchMarks[std::size_t(end)] == '*') {
        for (int k = c; k < end; ++k) sink.Switched(slot, k, ' ');
        frameColours = false;
      } else {
        setFrameColours();
        sink.Blanks(c, end);
      }
      c = end;
      continue;
    }
    if (switchMarks[std::size_t(c)] == '*') {
      sink.Switched(slot, c, cells[std::size_t(c)]);
      frameColours = false;
    } else {
      sink.Cell(c, cells[std::size_t(c)], colours[std::size_t(row * kFrameColumns + c)]);
    }
    written = true;
    ++c;
  }
  setFrameColours();
  return last + 1;
}

void ParseRow(MarkupState& state) {
  CourseSlot& slot = *state.slot;
  std::copy_n(slot.textPlane->begin() + state.row * kFrameColumns, kFrameColumns, state.source.begin());
  state.output.fill(' ');
  state.switchMarks.fill(' ');
  state.inputColumn = 1;
  state.outputColumn = 1;
  state.runStart = 0;
  state.runLength = 0;
  const bool markup = state.markerChar != 0;
  auto columnsLeft = [&] {
    return state.inputColumn <= kFrameColumns && state.outputColumn <= kFrameColumns && state.markupContinues;
  };
  while (columnsLeft()) {
    CopyMarkupText(state, markup);
    if (!columnsLeft()) break;
    ParseToken(state);
  }
  CloseInputSlotRun(state);

  if (state.compose) {
    std::uint8_t* line = state.image + state.row * kFrameColumns;
    if (state.markupContinues) {
      std::copy(state.output.begin(), state.output.end(), line);
      if (state.imageColours != nullptr) {
        const int at = state.row * kFrameColumns;
        PaintedBlanks* blanks = state.imageBlanks;
        ComposedRow composed{line, state.imageColours->data() + at,
                             blanks != nullptr ? blanks->painted.data() + at : nullptr,
                             blanks != nullptr ? blanks->colours.data() + at : nullptr, FrameAttribute(slot)};
        const int end =
            WalkFrameRow(slot, state.row, state.output, state.switchMarks, composed, state.frameColoursSet);
        if (blanks != nullptr) blanks->rowEnds[std::size_t(state.row)] = std::uint8_t(end);
      }
    } else {
      std::fill_n(line, kFrameColumns, std::uint8_t(' '));
    }
  } else if (state.markupContinues) {
    WalkFrameRow(slot, state.row, state.output, state.switchMarks, ScreenRow{state.row},
                 state.frameColoursSet);
  }
}

// The line characters of a box: corners, top and bottom, sides.
struct BoxCharacters {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
  bool corners;
};

BoxCharacters BoxCharactersFor(std::uint8_t line) {
  switch (line) {
    case '=':
      return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, true};
    case '-':
      return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, true};
    case '_':
    case '!':
      return {line, line, line, line, line, '|', false};
    default:
      return {line, line, line, line, line, line, true};
  }
}

void DrawBox(CourseSlot& slot, int top, int left, int bottom, int right, std::uint8_t line) {
  if (line == ' ') {
    slot.textAttributeFlags |= kAttrStartupColours;
    SetTextColours(slot);
  }
  const BoxCharacters b = BoxCharactersFor(line);
  if (b.corners) {
    PutCharAt(top, left, b.topLeft);
    for (int c = left + 1; c <= right - 1; ++c) PutCharAt(top, c, b.horizontal);
    PutCharAt(top, right, b.topRight);
    for (int r = top + 1; r <= bottom - 1; ++r) {
      PutCharAt(r, left, b.vertical);
      PutCharAt(r, right, b.vertical);
    }
    PutCharAt(bottom, left, b.bottomLeft);
    PutCharAt(bottom, right, b.bottomRight);
  } else {
    for (int c = left; c <= right; ++c) PutCharAt(top, c, b.horizontal);
    for (int r = top + 1; r <= bottom; ++r) {
      PutCharAt(r, left, b.vertical);
      PutCharAt(r, right, b.vertical);
    }
  }
  for (int c = left + 1; c <= right - 1; ++c) PutCharAt(bottom, c, b.horizontal);
  if (line == ' ') {
    slot.textAttributeFlags |= kAttrStartupColours;
    SetTextColours(slot);
  }
}

// The state a frame starts from: no calculator, no text-area progress, no
// pending jump frame; the cursor hidden.
void StartFrame(CourseSlot& slot) {
  toolkit::ConsoleHideCursor();
  slot.calculatorKind = 0;
  slot.areaResume = 0;
  slot.areaRun = 0;
  slot.areaFound = 1;
  slot.pendingFrame = 0;
}

// Loads the frame unless a caller did; a frame without planes gets a blank
// text plane and a colour plane of its attribute.
void LoadFrameToShow(CourseSlot& slot) {
  if (slot.frameLoaded == 0) LoadFrame(slot);
  if (!slot.textPlane) {
    slot.textPlane = std::make_unique<TextPlane>();
    slot.textPlane->fill(' ');
  }
  if (!slot.colourPlane) {
    slot.colourPlane = std::make_unique<ColourPlane>();
    slot.colourPlane->fill(FrameAttribute(slot));
  }
}

// The markup's marker and input-slot characters: the first characters of
// name-list entries 1 and 2. Both come from a vocabulary of two entries at
// least; with fewer no markup is recognised.
void SetMarkupCharacters(const CourseSlot& slot, MarkupState& state) {
  std::array<std::uint8_t, 16> name{};
  int length = 0;
  if (GetNameListEntry(slot, 2, name, length)) {
    state.inputSlotChar = length > 0 ? name[0] : 0;
    GetNameListEntry(slot, 1, name, length);
    state.markerChar = length > 0 ? name[0] : 0;
  }
}

// The frame's video mode and, with alternate pages, the page drawn on: page
// 0 for a frame with a picture, else the page not drawn last.
void SetFramePage(CourseSlot& slot, const FrameHeader& header) {
  SetFrameVideoMode(slot, header);
  if (slot.videoPage >= 0) {
    slot.videoPage = header.hasPicture() ? 0 : std::int16_t(slot.videoPage == 0 ? 1 : 0);
    toolkit::SetDrawPage(std::uint8_t(slot.videoPage));
  }
}

// Cells of a text screen that a later write of cells follows: where the
// adapter stores the CPU's bytes unchanged, only the cells' bytes count (the
// later write's read-back loads the latches, and it moves the text
// position), so they are stored as they are.
void WriteCellsBefore(int row, int column, const std::uint8_t* pairs, int count) {
  if (!toolkit::StoreCells(row, column, pairs, count)) toolkit::WriteCellsAt(row, column, pairs, count);
}

// A run of cells gathered from a frame row, written where it begins: before
// others, or as the last write.
struct CellRun {
  int row = 0, column = 0, count = 0;
  std::uint8_t pairs[2 * kFrameColumns];

  void Add(int r, int c, std::uint8_t character, std::uint8_t attribute) {
    if (count > 0 && (r != row || c != column + count)) Write(false);
    if (count == 0) row = r, column = c;
    pairs[2 * count] = character;
    pairs[2 * count + 1] = attribute;
    ++count;
  }
  void Write(bool last) {
    if (count == 0) return;
    if (last)
      toolkit::WriteCellsAt(row, column, pairs, count);
    else
      WriteCellsBefore(row, column, pairs, count);
    count = 0;
  }
};

// A composed frame on an 80-column text screen, as WriteFrameImage and the
// blanks after it leave it, with far fewer writes: every cell those two
// would write, stored at once for each run of a row, except the cells of
// their last run of cells, which is then written as they write it, so the
// adapter's latches and the text position end the same too. False where
// the screen is not such a screen.
bool WriteComposedTextFrame(const CourseSlot& slot, const std::vector<std::uint8_t>& image,
                            const ColourPlane& imageColours, const PaintedBlanks& blanks) {
  const toolkit::KernelState& k = toolkit::Kernel();
  if (!toolkit::IsTextMode() || k.textColumns != kFrameColumns || k.textRows < kFrameRows ||
      (k.textOptions & 1))
    return false;
  toolkit::WindowStyle style;
  GetWindowStyle(style);  // as WriteFrameImage takes it
  const std::uint8_t background = FrameAttribute(slot) >> 4;
  // What the window layer writes of a cell (it passes over blanks on the
  // frame's background, a field's cell being a blank), and the blanks.
  auto character = [&](int cell) {
    return image[std::size_t(cell)] == 0 ? std::uint8_t(' ') : image[std::size_t(cell)];
  };
  auto fromImage = [&](int cell) {
    return !(character(cell) == ' ' && (imageColours[std::size_t(cell)] >> 4) == background);
  };
  auto blank = [&](int cell) { return blanks.painted[std::size_t(cell)] != 0; };

  // The last run: the last run of blanks, else the window layer's last.
  int lastCell = kPlaneCells - 1;
  for (std::uint64_t eight; lastCell >= 7; lastCell -= 8) {  // eight cells without a blank at a time
    std::memcpy(&eight, blanks.painted.data() + (lastCell - 7), 8);
    if (eight != 0) break;
  }
  while (lastCell >= 0 && !blank(lastCell)) --lastCell;
  const bool lastIsBlank = lastCell >= 0;
  if (!lastIsBlank) {
    lastCell = kPlaneCells - 1;
    while (lastCell >= 0 && !fromImage(lastCell)) --lastCell;
    if (lastCell < 0) return true;  // nothing is written
  }
  const int lastEnd = lastCell + 1;
  int lastFirst = lastCell;
  while (lastFirst % kFrameColumns > 0 && (lastIsBlank ? blank(lastFirst - 1) : fromImage(lastFirst - 1)))
    --lastFirst;

  // Every cell as it stands before the last run, as a character and
  // attribute pair, and whether it is written: a painted blank, else what
  // the window layer writes. Without branches, so that the compiler does
  // many cells at once.
  // A row's cells are worked out up to its end, rounded up to whole pieces
  // of sixteen; the rest of `written` is not read.
  std::uint8_t pairs[2 * kPlaneCells];
  std::uint8_t written[kPlaneCells];
  auto rowEnd = [&](int row) { return int(blanks.rowEnds[std::size_t(row)]); };
  for (int row = 0; row < kFrameRows; ++row) {
    const int at = row * kFrameColumns;
    const int end = std::min((rowEnd(row) + 15) / 16 * 16, kFrameColumns);
    for (int cell = at; cell < at + end; ++cell) {
      const std::uint8_t raw = image[std::size_t(cell)];
      const std::uint8_t c = std::uint8_t(raw | (-int(raw == 0) & ' '));
      const std::uint8_t a = imageColours[std::size_t(cell)];
      const std::uint8_t isBlank = blanks.painted[std::size_t(cell)];
      const std::uint8_t m = std::uint8_t(-isBlank);  // FFh for a blank
      pairs[2 * cell] = std::uint8_t((m & ' ') | (~m & c));
      pairs[2 * cell + 1] = std::uint8_t((m & blanks.colours[std::size_t(cell)]) | (~m & a));
      written[cell] = std::uint8_t(isBlank | (c != ' ') | (std::uint8_t(a >> 4) != background));
    }
  }
  // The runs of written cells of a row from `from` to `to`, each at once.
  auto writeCells = [&](int row, int from, int to) {
    const std::uint8_t* rowWritten = written + row * kFrameColumns;
    const std::uint8_t* rowPairs = pairs + 2 * row * kFrameColumns;
    int column = from;
    while (column < to) {
      if (!rowWritten[column]) {
        ++column;
        // Cells not written, eight at a time.
        for (std::uint64_t eight; column + 8 <= to; column += 8) {
          std::memcpy(&eight, rowWritten + column, 8);
          if (eight != 0) break;
        }
        continue;
      }
      const int first = column;
      const void* gap = std::memchr(rowWritten + first, 0, std::size_t(to - first));
      const int end = gap != nullptr ? int(static_cast<const std::uint8_t*>(gap) - rowWritten) : to;
      WriteCellsBefore(row, first, rowPairs + 2 * first, end - first);
      column = end;
    }
  };
  CellRun run;
  const int lastRow = lastFirst / kFrameColumns;
  for (int row = 0; row < kFrameRows; ++row) {
    if (row != lastRow) {
      writeCells(row, 0, rowEnd(row));
      continue;
    }
    const int from = lastFirst % kFrameColumns, to = lastCell % kFrameColumns + 1;
    writeCells(row, 0, std::min(from, rowEnd(row)));
    // The last run's cells that an earlier write gave their value: the
    // window layer's under a last run of blanks.
    for (int column = from; column < to; ++column) {
      const int cell = row * kFrameColumns + column;
      if (lastIsBlank && fromImage(cell))
        run.Add(row, column, character(cell), imageColours[std::size_t(cell)]);
      else
        run.Write(false);
    }
    run.Write(false);
    writeCells(row, to, std::max(to, rowEnd(row)));
  }
  for (int c = lastFirst; c < lastEnd; ++c) {
    if (lastIsBlank)
      run.Add(lastRow, c % kFrameColumns, ' ', blanks.colours[std::size_t(c)]);
    else
      run.Add(lastRow, c % kFrameColumns, character(c), imageColours[std::size_t(c)]);
  }
  run.Write(true);
  return true;
}

// A composed frame to the screen in one operation, then the blanks that a
// frame written row by row paints, so both ways give one screen.
void WriteComposedFrame(const CourseSlot& slot, const std::vector<std::uint8_t>& image,
                        const ColourPlane& imageColours, const PaintedBlanks& blanks) {
  toolkit::CursorBatch batch;
  if (WriteComposedTextFrame(slot, image, imageColours, blanks)) return;
  WriteFrameImage(imageColours, image.data(), FrameAttribute(slot) & 0x0F, FrameAttribute(slot) >> 4);
  for (int cell = 0; cell < kPlaneCells; ++cell) {
    if (!blanks.painted[std::size_t(cell)]) continue;
    WriteCellAt(cell / kFrameColumns, cell % kFrameColumns, ' ', blanks.colours[std::size_t(cell)]);
  }
}

// The frame's text plane on the screen: the screen cleared (or the cursor
// home), the markup parsed and written row by row or composed in memory, the
// boxes drawn and the frame script run. False when the script failed: the
// picture is then not revealed.
bool ShowTextPlane(CourseSlot& slot, MarkupState& state, bool clearScreen) {
  if (clearScreen) {
    toolkit::ConsoleClearScreen();
  } else {
    toolkit::ConsoleGotoRowCol(0, 0);
  }
  std::vector<std::uint8_t> image;
  ColourPlane imageColours;
  std::optional<PaintedBlanks> imageBlanks;
  state.compose = slot.compose != 0;
  if (state.compose) {
    image.assign(kPlaneCells, ' ');
    state.image = image.data();
    imageColours = *slot.colourPlane;
    state.imageColours = &imageColours;
    state.imageBlanks = &imageBlanks.emplace();
  }
  ParseFrameMarkup(state);
  if (state.compose) {
    WriteComposedFrame(slot, image, imageColours, *imageBlanks);
    state.image = nullptr;
    state.imageColours = nullptr;
    state.imageBlanks = nullptr;
  }
  if (state.markupContinues) DrawBoxes(slot, 'R');
  if (state.scriptStart == 0) return true;
  DrawBoxes(slot, 'R');
  return RunFrameScript(slot, *slot.textPlane, state.scriptStart);
}

// The frame's picture revealed at the end of the frame, unless the markup
// stopped the frame or the picture is suppressed.
void RevealFramePicture(CourseSlot& slot, const FrameHeader& header, bool picturesAllowed, bool clearScreen) {
  if (!header.hasTextPlane() && header.hasPicture() && clearScreen) toolkit::ConsoleClearScreen();
  if (header.hasPicture() && picturesAllowed && slot.pictureSuppressed == 0) RevealPicture(slot, header);
}

// What the frame leaves: no stream buffer, the first block of the frame
// that was current before, and no frame loaded.
void EndFrame(CourseSlot& slot, std::int16_t savedBlock) {
  slot.streamBuffer.reset();
  slot.frameBlock = savedBlock;
  slot.frameLoaded = 0;
}

}  // namespace

void ShowFrame(CourseSlot& slot) {
  StartFrame(slot);
  MarkupState state;
  state.slot = &slot;
  const std::int16_t savedBlock = slot.frameBlock;
  LoadFrameToShow(slot);
  SetMarkupCharacters(slot, state);
  ClearMarkers(slot);

  const FrameHeader& header = slot.header;
  const bool picturesAllowed = (header.flags() & kFrameKeepVideoMode) == 0;
  const bool clearScreen = (header.flags() & kFrameKeepScreen) == 0;
  SetFrameColours(slot);
  if (picturesAllowed) SetFramePage(slot, header);
  slot.runState = kRunning;

  bool revealPicture = true;
  if (header.hasTextPlane()) revealPicture = ShowTextPlane(slot, state, clearScreen);
  if (revealPicture && state.markupContinues) RevealFramePicture(slot, header, picturesAllowed, clearScreen);
  // With alternate pages a frame without a picture is shown on every page.
  if (picturesAllowed && !header.hasPicture() && slot.videoPage >= 0) {
    toolkit::SetAllPages(std::uint8_t(slot.videoPage));
  }
  EndFrame(slot, savedBlock);
}

void GotoFrame(CourseSlot& slot, const EntryName& section, int n, int show) {
  GotoFrame(slot, section, n);
  if (show >= 1) ShowFrame(FirstSlot(slot));
}

void ParseFrameMarkup(MarkupState& state) {
  state.frameColoursSet = false;
  for (state.row = 0; state.row < kFrameRows; ++state.row) ParseRow(state);
}

void DrawBoxes(CourseSlot& slot, std::uint8_t kind) {
  Marker* corner = nullptr;
  int position = 0;
  while (FindMarker(slot, kind, 0, corner, position)) {
    const Marker topLeft = *corner;
    RetireMarker(*corner);
    Marker others[3];  // top right, bottom left, bottom right
    bool complete = true;
    for (Marker& other : others) {
      Marker* found = nullptr;
      if (!FindMarker(slot, kind, topLeft.number, found, position)) {
        complete = false;
        break;
      }
      other = *found;
      RetireMarker(*found);
    }
    if (!complete) continue;
    // The top-right corner's closing marker is the right edge; the bottom-left's row the bottom.
    DrawBox(slot, topLeft.row, topLeft.column, others[1].row, others[0].column + 4, topLeft.third);
  }
}

void WriteFrameImage(const ColourPlane& colours, const std::uint8_t* image, std::uint16_t foreground,
                     std::uint16_t background) {
  toolkit::WindowStyle style;
  GetWindowStyle(style);
  style.text.foreground = std::uint8_t(foreground);
  style.text.background = std::uint8_t(background);
  style.shadowCharacter = '*';
  style.fillCharacter = '*';
  // Field cells (code 0) show as blanks, as they do when the rows are
  // written one by one.
  std::vector<std::uint8_t> characters(image, image + kPlaneCells);
  std::replace(characters.begin(), characters.end(), std::uint8_t(0), std::uint8_t(' '));
  toolkit::WindowDescriptor window;
  window.characters = characters.data();
  window.attributes = colours.data();
  window.lineLength = kFrameColumns;
  window.lineCount = kFrameRows;
  window.controlFlags = toolkit::kWindowSparseContents;
  window.row = 0;
  window.column = 0;
  window.width = kFrameColumns;
  window.height = kFrameRows;
  toolkit::DrawWindow(style, window);
}

void WriteFrameRow(CourseSlot& slot, int row, const std::array<std::uint8_t, 80>& output,
                   const std::array<std::uint8_t, 80>& switchMarks) {
  bool frameColoursSet = false;
  WalkFrameRow(slot, row, output, switchMarks, ScreenRow{row}, frameColoursSet);
}

void WriteSwitchedChar(CourseSlot& slot, std::uint8_t character) {
  SwitchChar(slot, character, [](std::uint8_t c) { toolkit::ConsolePutChar(c); });
}

}  // namespace shell
