// Record arrays, the scrolling list, marked windows and mouse keys.
#include "record_lists.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "shell_state.h"
#include "toolkit/kernel.h"
#include "toolkit/keys.h"
#include "toolkit/mouse.h"

namespace shell {

namespace {

// Keeps fixed-size records in one heap block, sorts them in place and pages through them in a menu
// window whose item texts point straight into that block, so the block must outlive the list call.
// The list loop fills a page, lets the menu run until a key ends it, then tests that key against
// the hot letters, the end keys and the paging keys, in that order. Apart from that, it cuts a
// window out of a text plane between '$' marks and turns the mouse's distance from a reference
// point in the shell globals into key words.
constexpr int kMaxHotLetters = 20;
constexpr int kMaxEndKeys = 20;
constexpr std::uint16_t kPgDn = 0x5100, kPgUp = 0x4900, kHome = 0x4700, kEnd = 0x4F00;
constexpr int kPlaneCells = 24 * 80;

// The product is formed in size_t, so it does not wrap at 16 bits. The index is not checked here:
// callers keep it within the count the block was allocated for.
std::uint8_t* RecordAt(const RecordArray& a, std::uint16_t size, int index) {
  return a.records + std::size_t(index) * size;
}

// Two records as texts: at most `size` bytes, ending early at a NUL.
int CompareRecords(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t size) {
  for (std::uint16_t i = 0; i < size; ++i) {
    // The bytes are compared unsigned, so code page 866 letters above 0x7F sort after the ASCII
    // ones.
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    // Both bytes are equal at this point, so a NUL ends both texts at once and whatever follows it
    // does not count.
    if (a[i] == 0) return 0;
  }
  return 0;
}

// Hot letters and typed keys both pass through this conversion, so the two are compared in the
// same form.
std::uint8_t LatinCapitalOfKey(std::uint8_t character) {
  toolkit::CyrillicToLatinKey(character);
  return character;
}

// The grey keys of an enhanced keyboard compare as the keys they copy.
std::uint16_t PlainKeyWord(std::uint16_t word) {
  // For example 0x51E0 becomes 0x5100, which equals kPgDn, while 0x011B stays as it is.
  return (word & 0xFF) == 0xE0 ? std::uint16_t(word & 0xFF00) : word;
}

}  // namespace

void AllocateRecordArray(std::uint16_t count, std::uint16_t recordSize, RecordArray& array) {
  array.records = nullptr;
  // Multiplied in 32 bits: 2000 records of 40 bytes are 80000, which 16 bits would wrap to 14464
  // and let through.
  const std::uint32_t bytes = std::uint32_t(count) * recordSize;
  if (bytes == 0 || bytes >= 0x10000) return;  // a block must stay below 64 KB
  // The nothrow form gives null without memory, so callers test one pointer for both kinds of
  // refusal. The block starts zeroed.
  array.records = new (std::nothrow) std::uint8_t[bytes]();
}

void FreeRecordArray(RecordArray& array) {
  delete[] array.records;
  array.records = nullptr;
}

// memmove lets the source lie in the same array, even overlapping the target.
void PutRecord(std::uint16_t recordSize, int index, RecordArray& array, const std::uint8_t* source) {
  std::memmove(RecordAt(array, recordSize, index), source, recordSize);
}

void GetRecord(std::uint16_t recordSize, int index, const RecordArray& array, std::uint8_t* destination) {
  std::memmove(destination, RecordAt(array, recordSize, index), recordSize);
}

// Exchange sort: after round i, record i is the smallest of those from i on. C, A, B becomes A, C,
// B in the first round and A, B, C in the second.
void SortRecords(std::uint16_t recordSize, int count, RecordArray& array) {
  if (count < 2 || array.records == nullptr) return;
  std::uint8_t swap[256];
  const std::uint16_t size = std::min<std::uint16_t>(recordSize, sizeof swap);
  for (int i = 0; i + 1 < count; ++i)
    for (int j = i + 1; j < count; ++j) {
      std::uint8_t* a = RecordAt(array, recordSize, i);
      std::uint8_t* b = RecordAt(array, recordSize, j);
      if (CompareRecords(b, a, size) >= 0) continue;
      std::memcpy(swap, a, size);
      std::memcpy(a, b, size);
      std::memcpy(b, swap, size);
    }
}

int FillListPage(toolkit::MenuItem* items, const RecordArray& array, std::uint16_t recordSize, int count,
                 int first, int pageSize) {
  // With 40 records, a page of 15 and first 30, n falls from 15 to 10 and the result is 9. A first
  // outside the records shows the page from 0.
  int n = std::min(pageSize, count);
  if (first >= 0 && first < count)
    n = std::min(n, count - first);
  else
    first = 0;
  // The null texts wipe what a fuller page left in these items.
  for (int i = 0; i < pageSize; ++i) items[i].text = i < n ? RecordAt(array, recordSize, first + i) : nullptr;
  return n - 1;
}

void ScrollList(const toolkit::WindowStyle* given, const RecordArray& array, std::uint16_t recordSize,
                int count, int row, int column, int rows, int columns, const char* hot,
                const std::uint16_t* keys, int& selection, int& keyIndex, int& hotIndex) {
  // The colours current on entry are put back after the loop.
  const std::uint16_t foreground = toolkit::GetForeground(), background = toolkit::GetBackground();
  toolkit::WindowStyle style = given ? *given : toolkit::kShellDefaultStyle;
  toolkit::InitScreenInfo(style);

  toolkit::ItemGrid grid;
  const int pageSize = toolkit::BuildItemGridDown(grid, columns, rows, recordSize, 1, 0, 3);
  if (pageSize == 0 || count <= 0 || array.records == nullptr) {
    keyIndex = -1;
    return;
  }
  std::uint8_t hotLetters[kMaxHotLetters] = {};
  // A null `hot` leaves the count at 0, which switches the letter test off; a null `keys` does the
  // same for the end keys.
  int hotCount = 0;
  for (; hot && hotCount < kMaxHotLetters && hot[hotCount] != 0; ++hotCount)
    hotLetters[hotCount] = LatinCapitalOfKey(std::uint8_t(hot[hotCount]));
  int keyCount = 0;
  while (keys && keyCount < kMaxEndKeys && keys[keyCount] != 0) ++keyCount;

  const bool inside = selection >= 0 && selection < count;
  // Pages start at multiples of pageSize: selection 17 with pages of 15 gives first 15 and current
  // 2. A selection outside the records starts at the top.
  int first = inside ? selection - selection % pageSize : 0;
  int current = inside ? selection % pageSize : 0;
  toolkit::MenuDescriptor menu;
  bool showPage = true;
  for (;;) {
    if (showPage) {
      const int last = FillListPage(grid.items.data(), array, recordSize, count, first, pageSize);
      // A short last page may have fewer items than the old place: 12 becomes 9 when only ten
      // records are left.
      current = std::min(current, last);
      menu = toolkit::MenuDescriptor{};
      menu.items = grid.items.data();
      menu.lastSelectable = std::uint16_t(last);
      menu.layoutCount = std::uint16_t(pageSize);
      menu.row = std::uint16_t(row);
      menu.column = std::uint16_t(column);
      menu.current = std::uint8_t(current);
      menu.controlFlags = 0x5800;
      toolkit::RunMenuWindow(style, menu);
      // Both are cleared before keys are read, so after the loop just the one that ended it is
      // set.
      keyIndex = hotIndex = 0;
      showPage = false;
    }
    // The start bit survives into this round because Home and End set it at the end of the
    // previous one.
    menu.controlFlags =
        std::uint16_t((menu.controlFlags & toolkit::kMenuStartAtKeyWord) | toolkit::kMenuRunLoop);
    toolkit::RunMenuWindow(style, menu);
    current = menu.current;
    const std::uint16_t word = PlainKeyWord(menu.keyWord);
    const std::uint8_t character = std::uint8_t(word & 0xFF);
    // Character 0 marks an extended key such as PgDn, which cannot be a letter.
    if (hotCount > 0 && character != 0) {
      const std::uint8_t latin = LatinCapitalOfKey(character);
      const std::uint8_t* at =
          latin ? std::find(hotLetters, hotLetters + hotCount, latin) : hotLetters + hotCount;
      if (at != hotLetters + hotCount) {
        hotIndex = int(at - hotLetters) + 1;
        break;
      }
    }
    // The whole word is compared, scan code included. A key that is also a hot letter never gets
    // here.
    const std::uint16_t* end = std::find(keys, keys + keyCount, word);
    if (keyCount > 0 && end != keys + keyCount) {
      keyIndex = int(end - keys) + 1;
      break;
    }
    // With 40 records and pages of 15, first goes 0, 15, 30 and stays there, since 45 is not below
    // 40.
    if (word == kPgDn && first + pageSize < count) {
      first += pageSize;
      showPage = true;
    } else if (word == kPgUp && first > 0) {
      first -= pageSize;
      showPage = true;
    } else if (word == kHome || word == kEnd) {
      // Home and End move within the shown page: the key word field carries the item to start at
      // into the next round.
      menu.keyWord = word == kHome ? 0 : menu.lastSelectable;
      menu.controlFlags = toolkit::kMenuStartAtKeyWord;
    }
  }
  toolkit::FreeItemGrid(grid);
  selection = first + current;
  toolkit::SetForeground(foreground);
  toolkit::SetBackground(background);
}

void OpenMarkedWindow(const std::uint8_t* textPlane, const std::uint8_t* colourPlane, int row, int column,
                      toolkit::WindowDescriptor& window) {
  const std::uint16_t foreground = toolkit::GetForeground(), background = toolkit::GetBackground();
  toolkit::WindowStyle style = toolkit::kShellSecondDefaultStyle;
  toolkit::InitScreenInfo(style);
  window = toolkit::WindowDescriptor{};
  // The descriptor holds pointers to the planes, not copies, so they must stay valid while it is
  // used.
  window.characters = textPlane;
  window.attributes = colourPlane;
  window.lineLength = 80;
  window.lineCount = 24;
  const std::uint8_t* end = textPlane + kPlaneCells;
  const std::uint8_t* firstMark = std::find(textPlane, end, '$');
  // A '$' in the last cell marks nothing after it.
  if (firstMark == end || firstMark + 1 == end) return;
  const int start = int(firstMark - textPlane) + 1;
  window.firstColumn = std::uint16_t(start % 80);
  window.firstLine = std::uint16_t(start / 80);
  window.column = std::uint16_t(column);
  window.row = std::uint16_t(row);
  const std::uint8_t* secondMark = std::find(firstMark + 1, end, '$');
  if (secondMark == end) return;
  // Continuing that example, a second mark at cell 190 gives a width of 19.
  window.width = std::uint16_t(secondMark - firstMark - 1);
  window.height = 1;
  const std::uint8_t* thirdMark = std::find(secondMark + 1, end, '$');
  // A third mark in row 8 gives 8 - 2 + 1 = 7 rows; without one the window stays one row high.
  if (thirdMark != end)
    window.height = std::uint16_t(std::max(1, int(thirdMark - textPlane) / 80 - window.firstLine + 1));
  window.controlFlags = toolkit::kWindowSaveBackground | toolkit::kWindowContents;
  toolkit::DrawWindow(style, window);
  toolkit::SetForeground(foreground);
  toolkit::SetBackground(background);
}

void CloseMarkedWindow(toolkit::WindowDescriptor& window) {
  toolkit::WindowStyle style = toolkit::kShellSecondDefaultStyle;
  toolkit::InitScreenInfo(style);
  // Replaces the flags of the opening, so the same call now puts back the background held in this
  // descriptor.
  window.controlFlags = toolkit::kWindowRestoreBackground;
  toolkit::DrawWindow(style, window);
}

void ResetMousePoint() {
  ShellGlobals& shell = TheShell();
  // Reference and pointer move together; otherwise the gap between them would be read as a
  // movement.
  shell.mouseReferenceX = shell.mouseReferenceY = 80;
  toolkit::MouseSetPosition(80, 80);
}

std::uint16_t MouseToKey(std::uint16_t& key, const MouseKeyTable& table) {
  ShellGlobals& shell = TheShell();
  key = 0;
  std::uint16_t buttons = 0, x = 0, y = 0;
  if (toolkit::MouseGetState(buttons, x, y) == 0) return 0;
  const bool atReference = x == shell.mouseReferenceX && y == shell.mouseReferenceY;
  if (atReference && buttons == 0) {
    shell.mouseButtonsSeen = 0;
    return 0;
  }
  if (buttons != 0) {
    constexpr std::uint16_t kBit[3] = {toolkit::kMouseLeftButton, toolkit::kMouseRightButton,
                                       toolkit::kMouseMiddleButton};
    for (int b = 0; b < 3; ++b) {
      // A button counts once per press: its bit must be new against mouseButtonsSeen, which is
      // cleared when a call finds no button down.
      if ((buttons & kBit[b]) && !(shell.mouseButtonsSeen & kBit[b]) && table[8 + b] != 0) {
        key = table[8 + b];
        shell.mouseButtonsSeen = buttons;
        return key;
      }
    }
    if (atReference) return 0;
  } else {
    shell.mouseButtonsSeen = 0;
  }
  // Division by 4 drops shifts of up to 3. The reference stays put then, so slow movement adds up:
  // x 77 gives 0, x 70 gives 2.
  const int dx = (int(shell.mouseReferenceX) - int(x)) / 4;
  const int dy = (int(shell.mouseReferenceY) - int(y)) / 4;
  if (dx == 0 && dy == 0) return 0;
  struct Choice {
    bool holds;
    int entry;
  };
  // Diagonals come first. One without a key in the table falls through to the vertical, then the
  // horizontal direction.
  const Choice choices[] = {
      {dx > 0 && dy > 0, 4}, {dx < 0 && dy < 0, 7}, {dx > 0 && dy < 0, 5}, {dx < 0 && dy > 0, 6},
      {dy > 0, 2},           {dy < 0, 3},           {dx > 0, 0},           {dx < 0, 1}};
  for (const Choice& c : choices) {
    if (!c.holds || table[c.entry] == 0) continue;
    key = table[c.entry];
    // The next movement is measured afresh from the reference point.
    ResetMousePoint();
    return key;
  }
  return 0;
}

}  // namespace shell
