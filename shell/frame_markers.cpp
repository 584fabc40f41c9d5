// The markers of a shown frame.
#include "frame_markers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "markup_state.h"
#include "toolkit/console.h"

namespace shell {

namespace {

// The high four bits are the background and the low four the foreground, so attribute 0x1E sets
// background 1 and foreground 14.
void SetCellColours(std::uint8_t attribute) {
  toolkit::ConsoleSetBackground(attribute >> 4);
  toolkit::ConsoleSetForeground(attribute & 0x0F);
}

// A text character of the plane with its colour, at the console cursor.
void PutPlaneChar(const CourseSlot& slot, int index) {
  // The index is 0-based, unlike marker positions, and both planes must already be allocated. The
  // console keeps this cell's colours afterwards, so printing loops end with SetFrameColours.
  SetCellColours((*slot.colourPlane)[std::size_t(index)]);
  toolkit::ConsolePutChar((*slot.textPlane)[std::size_t(index)]);
}

// The input-slot character is the first byte of entry 2 of the slot's name list, looked up anew on
// each call. With that entry absent or empty, no character counts as one.
bool IsInputSlotChar(const CourseSlot& slot, std::uint8_t c) {
  std::array<std::uint8_t, 16> name{};
  int length = 0;
  return GetNameListEntry(slot, 2, name, length) && length > 0 && name[0] == c;
}

// The first three token characters (kind, number, third) come before a
// field's content, which ends before the closing marker character.
constexpr int kTokenHead = 3;

// The cells of a marker's content: from `position` (1-based) up to its
// closing marker character, never past the plane's last cell.
std::vector<int> FieldContentCells(const Marker& m, int position) {
  std::vector<int> cells;
  // A length of 10 gives 7 cells, the first at index position - 1; a length of 3 or less gives
  // none.
  for (int k = 0; k < m.length - kTokenHead && position - 1 + k < kPlaneCells; ++k)
    cells.push_back(position - 1 + k);
  return cells;
}

// `length` cells of the text plane from `position` (1-based), never past
// the plane's last cell.
std::vector<int> ContentCells(int position, int length) {
  std::vector<int> cells;
  for (int k = 0; k < length && position - 1 + k < kPlaneCells; ++k) cells.push_back(position - 1 + k);
  return cells;
}

}  // namespace

// The frame colours: the attribute in force of header byte 7.
void SetFrameColours(const CourseSlot& slot) {
  toolkit::ConsoleSetBackground(slot.header.colour() >> 4);
  toolkit::ConsoleSetForeground(slot.header.colour() & 0x0F);
}

void ClearMarkers(CourseSlot& slot) { slot.markers.clear(); }

// The marker stays in the list, so pointers to the others remain good. With its kind blank, a
// retired 'S' marker is no longer counted, and those after it move down one ordinal.
void RetireMarker(Marker& marker) {
  marker.row = -1;
  marker.kind = ' ';
  marker.number = ' ';
}

// Number 0 takes the first marker of the kind. 'S' markers are matched by their ordinal in the
// list, the others by their stored number. The pointer handed out leads into slot.markers, so it
// must not be kept across a change to that list.
bool FindMarker(CourseSlot& slot, std::uint8_t kind, std::uint8_t number, Marker*& marker, int& position) {
  if (slot.markers.empty()) {
    marker = nullptr;
    return false;
  }
  int slotsSeen = 0;
  for (Marker& m : slot.markers) {
    if (m.kind != kind) continue;
    bool match = false;
    if (kind == 'S') {
      ++slotsSeen;
      match = number == 0 || slotsSeen == number;
    } else {
      match = number == 0 || m.number == number;
    }
    if (!match) continue;
    marker = &m;
    // The position is 1-based: at row 0, column 10 an 'S' marker gives 11, while other kinds give
    // 15, the first cell of their content.
    position = m.row * kFrameColumns + m.column + 1 + (kind == 'S' ? 0 : 4);
    return true;
  }
  return false;
}

void GotoMarker(CourseSlot& slot, std::uint8_t kind, std::uint8_t number) {
  Marker* m = nullptr;
  int position = 0;
  if (FindMarker(slot, kind, number, m, position)) toolkit::ConsoleGotoRowCol(m->row, m->column);
}

// Prints the area piece by piece, stopping at each run of input-slot characters. With '_' as that
// character, "ab__cd" prints "ab" and leaves areaResume 3 and areaRun 2; the next call starts at
// offset 5, prints "cd" and sets both back to 0.
void PrintMarkerArea(CourseSlot& slot, std::uint8_t number) {
  Marker* m = nullptr;
  int position = 0;
  if (!FindMarker(slot, 'H', number, m, position)) {
    slot.areaFound = 0;
    return;
  }
  int offset = 1;
  // A resumed call leaves the cursor where it stands; only a fresh start moves it to the marker
  // and may beep.
  if (slot.areaResume > 0) {
    offset = slot.areaResume + slot.areaRun;
    slot.areaRun = 0;
  } else {
    toolkit::ConsoleGotoRowCol(m->row, m->column);
    if (m->third == 'S') toolkit::Beep();
  }
  const std::vector<int> cells = FieldContentCells(*m, position);
  slot.areaResume = 0;
  for (; offset <= int(cells.size()); ++offset) {
    const int cell = cells[std::size_t(offset - 1)];
    if (IsInputSlotChar(slot, (*slot.textPlane)[std::size_t(cell)])) {
      int run = 0;
      while (offset + run <= int(cells.size()) &&
             IsInputSlotChar(slot, (*slot.textPlane)[std::size_t(cells[std::size_t(offset + run - 1)])])) {
        ++run;
      }
      // Offsets count from 1, so 0 is free to mean that no print is pending, even when the content
      // begins with an input slot.
      slot.areaResume = std::uint16_t(offset);
      slot.areaRun = std::uint16_t(run);
      break;
    }
    PutPlaneChar(slot, cell);
  }
  if (slot.areaResume == 0) slot.areaRun = 0;
  SetFrameColours(slot);
}

void PrintBetweenMarkers(CourseSlot& slot, std::uint8_t outputNumber, int columnOffset, int /*width*/,
                         std::uint8_t kind, std::uint8_t number, int segment) {
  Marker* out = nullptr;
  int position = 0;
  // An offset of -80 skips the output marker and prints at the present cursor.
  if (columnOffset != -80) {
    if (!FindMarker(slot, 'O', outputNumber, out, position)) return;
    toolkit::ConsoleGotoRowCol(out->row, out->column + columnOffset);
  }
  Marker* source = nullptr;
  if (!FindMarker(slot, kind, number, source, position)) return;
  std::vector<int> cells = FieldContentCells(*source, position);

  if (segment >= 1) {
    // Piece k: after the (k-1)-th input-slot character, before the k-th.
    int seen = 0;
    std::size_t pieceStart = 0;
    // With '_' as the input-slot character, segment 2 of "ab_cd_ef" starts at index 3 and stops
    // before index 5, giving "cd".
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (!IsInputSlotChar(slot, (*slot.textPlane)[std::size_t(cells[i])])) continue;
      ++seen;
      if (seen == segment) {
        if (i > pieceStart)
          cells = std::vector<int>(cells.begin() + long(pieceStart), cells.begin() + long(i));
        break;
      }
      pieceStart = i + 1;
    }
  }
  for (int cell : cells) {
    // An '&' in the content ends the output and is not printed itself.
    if ((*slot.textPlane)[std::size_t(cell)] == '&') break;
    PutPlaneChar(slot, cell);
  }
  SetFrameColours(slot);
}

// Only the console is blanked; the text plane keeps its characters, so the field can be printed
// again from it.
void ClearField(CourseSlot& slot, std::uint8_t kind, std::uint8_t number) {
  Marker* m = nullptr;
  int position = 0;
  if (!FindMarker(slot, kind, number, m, position)) return;
  toolkit::ConsoleGotoRowCol(m->row, m->column);
  SetFrameColours(slot);
  int count = m->length;
  if (kind == 'H') {
    const std::vector<int> cells = ContentCells(position, m->length);
    bool holdsSlot = std::any_of(cells.begin(), cells.end(), [&](int cell) {
      return IsInputSlotChar(slot, (*slot.textPlane)[std::size_t(cell)]);
    });
    if (holdsSlot) {
      // The blanks after the content, up to the row's end.
      int cell = position - 1 + m->length;
      const int rowEnd = (m->row + 1) * kFrameColumns;
      while (cell < rowEnd && (*slot.textPlane)[std::size_t(cell)] == ' ') {
        ++cell;
        ++count;
      }
      // Blanks reach the row's end, so one clear to the end of the line replaces writing them
      // singly.
      if (cell >= rowEnd) {
        toolkit::ConsoleClearEol();
        return;
      }
    }
  }
  // Keeps the blanks from running past the marker's row into the next one.
  count = std::min(count, kFrameColumns - m->column);
  for (int k = 0; k < count; ++k) toolkit::ConsolePutChar(' ');
}

// Drops the padding blanks at the end but keeps inner ones; an all-blank name writes nothing.
void WriteName8(const EntryName& name) {
  int length = int(name.size());
  while (length > 0 && name[std::size_t(length - 1)] == ' ') --length;
  for (int k = 0; k < length; ++k) toolkit::ConsolePutChar(std::uint8_t(name[std::size_t(k)]));
}

void WriteDecimal(std::uint16_t value) {
  for (char c : std::to_string(value)) toolkit::ConsolePutChar(std::uint8_t(c));
}

}  // namespace shell
