// List menus and item grids.
#include "menu.h"

#include <algorithm>
#include <new>

#include "draw_text.h"
#include "kernel.h"
#include "keys.h"
#include "mouse.h"
#include "window.h"

namespace toolkit {

namespace {

// Runs list menus from a descriptor: RunMenuWindow takes its control flags in a fixed order, from
// lay-out and drawing through the selection loop to clearing and restoring. LayOutMenu must come
// first, since it fills the group tables and bounds that moving, drawing and the mouse rely on. In
// ListMenuLoop a key word, read from the keyboard or made from a mouse press, goes to HandleKey,
// which either moves the current item or records a result that ends the loop. StepItem and
// StepGroup do the moving, and AfterMove redraws. The grid builders prepare item arrays whose
// flags and movement bits suit this loop.
constexpr std::uint16_t kKeyWordEsc = 0x011B, kKeyWordEnter = 0x1C0D, kKeyWordSpace = 0x3920;
constexpr std::uint8_t kScanUp = 0x48, kScanDown = 0x50, kScanLeft = 0x4B, kScanRight = 0x4D;
constexpr std::uint8_t kScanHome = 0x47, kScanEnd = 0x4F, kScanPgUp = 0x49, kScanPgDn = 0x51;
constexpr std::uint16_t kKeyWordPgDn = 0x5100;
// Stands for no marked item in groupMark and no item in returnItem, so real item numbers have to
// stay below it.
constexpr std::uint8_t kNone = 255;

// ListMenuLoop clears the border bit while it runs, so this gives 0 there and the border is not
// added twice.
int Border(const MenuDescriptor& m) { return (m.frameBits & 1) ? 1 : 0; }

// Item numbers are relative to firstItem, so several menus can share one array. The index is not
// checked here.
MenuItem& Item(MenuDescriptor& m, int i) { return m.items[m.firstItem + i]; }
const MenuItem& Item(const MenuDescriptor& m, int i) { return m.items[m.firstItem + i]; }
bool Disabled(const MenuDescriptor& m, int i) { return Item(m, i).flags & kItemDisabled; }
int LastItem(const MenuDescriptor& m) { return m.lastSelectable; }

bool Circular(const MenuDescriptor& m, int g) { return m.groupFlags[g] & kGroupCircular; }

// Stops at 255 because the result goes into the one-byte width field.
int TextLength(const MenuItem& item) {
  int n = 0;
  if (item.text != nullptr)
    while (n < 255 && item.text[n] != 0) ++n;
  return n;
}

// The menu's window: rows and columns as the lay-out bounds and frame bits make them.
int MenuRows(const MenuDescriptor& m) {
  // bounds[3] is the greatest row counted from 0, hence the + 1. With greatest row 4, a border and
  // a shadow this gives 4 + 1 + 2 + 1 = 8.
  return m.bounds[3] + 1 + ((m.frameBits & 1) ? 2 : 0) + ((m.frameBits & 2) ? 1 : 0);
}
int MenuColumns(const MenuDescriptor& m) {
  // bounds[1] is already one past the last column, so nothing is added for it. An end of 20 with
  // border and shadow gives 24.
  return m.bounds[1] + ((m.frameBits & 1) ? 2 : 0) + ((m.frameBits & 2) ? 2 : 0);
}

// The style as the menu's frame bits say it was laid out.
WindowStyle FramedStyle(const WindowStyle& style, const MenuDescriptor& m) {
  // The descriptor's frame bits replace the caller's border and shadow flags, so a menu drawn in
  // one call is cleared or restored with the same frame in a later one, even if that call passes
  // another style.
  WindowStyle s = style;
  s.styleFlags = std::uint16_t(s.styleFlags & ~(kStyleBorder | kStyleShadow));
  if (m.frameBits & 1) s.styleFlags |= kStyleBorder;
  if (m.frameBits & 2) s.styleFlags |= kStyleShadow;
  return s;
}

// groupMark holds an offset in the group, not an item number: a group starting at item 5 with mark
// 2 has item 7 marked.
bool IsMarked(const MenuDescriptor& m, int item) {
  int g = GroupOfItem(m, item);
  return g >= 0 && Circular(m, g) && m.groupMark[g] != kNone && m.groupFirst[g] + m.groupMark[g] == item;
}

// Writes exactly width cells and fills up with spaces behind a short text, so a redraw covers
// whatever the item showed before.
void DrawItem(const WindowStyle& style, MenuDescriptor& m, int i, bool selected) {
  const MenuItem& item = Item(m, i);
  const int row = m.row + Border(m) + item.row, column = m.column + Border(m) + item.column;
  if (m.controlFlags & kMenuItemsAsBlanks) {
    for (int c = 0; c < item.width; ++c) WriteWindowCell(row, column + c, ' ', ColourAttribute(style.text));
    return;
  }
  // Disabled wins over selected, and a disabled item shows no hotkey colour either.
  const bool disabled = item.flags & kItemDisabled;
  const std::uint8_t colours = ColourAttribute(disabled   ? style.disabledItem
                                               : selected ? style.selectedItem
                                                          : style.normalItem);
  const std::uint8_t hotColours = ColourAttribute(selected ? style.selectedHotkey : style.normalHotkey);
  bool ended = item.text == nullptr;
  for (int c = 0; c < item.width; ++c) {
    std::uint8_t ch = ' ';
    // Once set, ended stays set: nothing is read past the NUL, and a null text is never read at
    // all.
    if (!ended && item.text[c] == 0) ended = true;
    if (!ended) ch = item.text[c];
    const bool hot = !disabled && !ended && c == item.hotkeyPosition;
    WriteWindowCell(row, column + c, ch, hot ? hotColours : colours);
  }
}

// Shown as selected: the current item and the marked items of circular groups.
bool LooksSelected(const MenuDescriptor& m, int i) { return i == m.current || IsMarked(m, i); }

// ListMenuLoop asks this before it waits for input, because with every item disabled StepItem
// would find nowhere to go.
bool AnyEnabled(const MenuDescriptor& m) {
  for (int i = 0; i <= LastItem(m); ++i)
    if (!Disabled(m, i)) return true;
  return false;
}

// --- Moving between items and groups ---------------------------------------

void FollowMark(MenuDescriptor& m, int g, int item) {
  // In a circular group the mark moves along with the current item, so the group still shows its
  // choice after the current item has left it.
  if (Circular(m, g)) m.groupMark[g] = std::uint8_t(item - m.groupFirst[g]);
}

// The next non-circular group from g on in the direction (g itself excluded).
int NextOrdinaryGroup(const MenuDescriptor& m, int g, int direction) {
  for (int n = 0; n < m.groupCount; ++n) {
    // Adding groupCount before the remainder keeps a step back from group 0 from going negative.
    // The last round lands on the starting group again, so a single ordinary group wraps onto
    // itself.
    g = (g + direction + m.groupCount) % m.groupCount;
    if (!Circular(m, g)) return g;
  }
  return -1;
}

// One step to the next (+1) or previous (-1) enabled item.
void StepItem(MenuDescriptor& m, int direction) {
  int item = m.current;
  // The limit on tries ends the search when no item it can reach is enabled; current then keeps
  // its old value.
  for (int tries = 0; tries <= LastItem(m) + 1; ++tries) {
    int g = GroupOfItem(m, item);
    if (g < 0) return;
    if (Circular(m, g)) {
      int size = m.groupLast[g] - m.groupFirst[g] + 1;
      // Wraps inside the group. In a group of items 5 to 7, a step on from 7 gives 5 + (2 + 1 + 3)
      // % 3 = 5, and a step back from 5 gives 5 + (0 - 1 + 3) % 3 = 7.
      item = m.groupFirst[g] + (item - m.groupFirst[g] + direction + size) % size;
    } else if (direction > 0 && item >= m.groupLast[g]) {
      // Leaving an ordinary group at its end skips circular groups, which single steps do not
      // enter; StepGroup does that.
      int next = NextOrdinaryGroup(m, g, +1);
      item = next < 0 ? m.groupFirst[g] : m.groupFirst[next];
    } else if (direction < 0 && item <= m.groupFirst[g]) {
      int previous = NextOrdinaryGroup(m, g, -1);
      item = previous < 0 ? m.groupLast[g] : m.groupLast[previous];
    } else {
      item += direction;
    }
    // current is written only once an enabled item is found, so the search can pass over disabled
    // ones without leaving current on them.
    if (!Disabled(m, item)) {
      m.current = std::uint8_t(item);
      FollowMark(m, GroupOfItem(m, item), item);
      return;
    }
  }
}

void StepGroup(MenuDescriptor& m, int direction) {
  int from = GroupOfItem(m, m.current);
  if (from < 0 || m.groupCount == 0) return;
  int g = (from + direction + m.groupCount) % m.groupCount;
  int item;
  if (Circular(m, g)) {
    // A circular group is entered at its marked item, or at its first when none is marked.
    item = m.groupFirst[g] + (m.groupMark[g] == kNone ? 0 : m.groupMark[g]);
    if (Circular(m, from)) m.returnItem = m.current;
  } else if (Circular(m, from)) {
    // From a circular group the position has no counterpart in an ordinary one, so the near end is
    // taken: the first item going forward, the last going back.
    item = direction > 0 ? m.groupFirst[g] : m.groupLast[g];
  } else {
    // Between ordinary groups the offset is kept, cut to the shorter group. From item 3 of group 0
    // to 4 into group 5 to 7, 5 + 3 = 8 is cut to 7. In a grid this keeps the row or column.
    item = std::min<int>(m.groupFirst[g] + (m.current - m.groupFirst[from]), m.groupLast[g]);
  }
  item = std::min(item, LastItem(m));
  m.current = std::uint8_t(item);
  if (Disabled(m, item)) StepItem(m, direction);
}

// --- The loop ----------------------------------------------------------------

struct LoopState {
  std::vector<MouseRect> rects;  // empty: no mouse
  MouseEvent mouse{};
  bool ended = false;
};

// Only records the outcome. The loop in ListMenuLoop stops when it next looks at ended, so callers
// return right after this.
void EndLoop(MenuDescriptor& m, LoopState& s, std::uint16_t keyWord, std::uint16_t result) {
  m.keyWord = keyWord;
  m.result = result;
  s.ended = true;
}

// The current item changed from `old`: redraw both and see whether choosing
// it ends the loop.
// A move by a key also puts the pointer on the new item; one by the mouse
// leaves it where the hand put it.
void AfterMove(const WindowStyle& style, MenuDescriptor& m, LoopState& s, int old, std::uint16_t keyWord,
               bool putPointer = true) {
  if (old != m.current) {
    int g = GroupOfItem(m, old);
    // With kGroupKeepsSelectedLook the item being left is not redrawn and so stays on the screen
    // in the selected colours.
    bool keepLook = g >= 0 && (m.groupFlags[g] & kGroupKeepsSelectedLook);
    if (!keepLook) DrawItem(style, m, old, LooksSelected(m, old));
    DrawItem(style, m, m.current, true);
    if (putPointer && !s.rects.empty()) {
      MouseToItem(m.current, s.rects.data());
      MouseEventStart(s.mouse);
    }
  }
  // Tested even when the item did not change, so a step that wraps back onto the same item can
  // also choose it.
  if (Item(m, m.current).flags & kItemChosenWhenCurrent) EndLoop(m, s, keyWord, kResultChosen);
}

// A hotkey: the next enabled item after the current one with that key.
bool TakeHotkey(const WindowStyle& style, MenuDescriptor& m, LoopState& s, std::uint8_t character,
                std::uint16_t keyWord) {
  CyrillicToLatinKey(character);
  // Zero is the hotkey of items that have none, so it must not be allowed to match.
  if (character == 0) return false;
  const int count = LastItem(m) + 1;
  // Starts behind the current item and comes to it last, so repeated presses go round the items
  // sharing a hotkey. With 5 items and current 3 the order is 4, 0, 1, 2, 3.
  for (int n = 1; n <= count; ++n) {
    int i = (m.current + n) % count;
    const MenuItem& item = Item(m, i);
    if ((item.flags & kItemDisabled) || item.hotkey != character) continue;
    // False hands the key back to HandleKey, which then ends the loop for kItemEndOnCharacter;
    // true swallows it.
    if (i == m.current) return !(item.flags & kItemEndOnCharacter);  // its own hotkey does nothing
    int old = m.current;
    m.current = std::uint8_t(i);
    FollowMark(m, GroupOfItem(m, i), i);
    AfterMove(style, m, s, old, keyWord);
    return true;
  }
  return false;
}

// The item's flags are asked in order: ending the loop comes before ignoring the key, and both
// before any move. moved is set after a step even if it led back to the same item.
void Arrow(MenuDescriptor& m, LoopState& s, std::uint8_t scan, std::uint16_t keyWord, bool& moved) {
  const MenuItem& item = Item(m, m.current);
  const std::uint16_t f = item.flags;
  const std::uint8_t mv = item.movement;
  const int g = GroupOfItem(m, m.current);
  const std::uint8_t gf = g >= 0 ? m.groupFlags[g] : 0;
  struct Rule {
    std::uint16_t endFlag, result, ignoreFlag;
    std::uint8_t groupBit, reverseBit;
    int direction;  // +1 next, -1 previous
  };
  Rule rule{};
  switch (scan) {
    case kScanUp:
      rule = {kItemEndOnUpDown, kResultUp, kItemIgnoreUp, kUpChangesGroup, kReverseUp, -1};
      break;
    case kScanDown:
      rule = {kItemEndOnUpDown, kResultDown, kItemIgnoreDown, kDownChangesGroup, kReverseDown, +1};
      break;
    case kScanLeft:
      rule = {kItemEndOnLeftRight, kResultLeft, kItemIgnoreLeft, kLeftChangesGroup, kReverseLeft, -1};
      break;
    // HandleKey passes only the four arrows, so this is the right arrow.
    default:
      rule = {kItemEndOnLeftRight, kResultRight, kItemIgnoreRight, kRightChangesGroup, kReverseRight, +1};
      break;
  }
  if (f & rule.endFlag) {
    EndLoop(m, s, keyWord, rule.result);
    return;
  }
  if (f & rule.ignoreFlag) return;
  const int direction = (mv & rule.reverseBit) ? -rule.direction : rule.direction;
  if (mv & rule.groupBit) {
    StepGroup(m, direction);
    // gf belongs to the group that was left, as it was read before StepGroup. The extra item step
    // uses the unreversed direction, and for down and right it is taken only when that group is
    // not circular.
    const bool alsoItem = (gf & kGroupStepAlso) && (rule.direction < 0 || !(gf & kGroupCircular));
    if (alsoItem) StepItem(m, rule.direction);
  } else {
    StepItem(m, direction);
  }
  moved = true;
}

// The order of the tests sets the priority: a hotkey comes first, then Esc, Enter and Space, other
// characters, arrows, and last the remaining extended keys.
void HandleKey(const WindowStyle& style, MenuDescriptor& m, LoopState& s, std::uint16_t keyWord) {
  const std::uint8_t character = std::uint8_t(keyWord & 0xFF), scan = std::uint8_t(keyWord >> 8);
  const std::uint16_t f = Item(m, m.current).flags;
  // An extended key has 0 in its low byte, or E0h for the grey keys of an enhanced keyboard; the
  // scan code then tells which it is.
  const bool extended = character == 0 || character == 0xE0;
  if (!extended && TakeHotkey(style, m, s, character, keyWord)) return;
  if (keyWord == kKeyWordEsc || keyWord == kKeyWordEnter || keyWord == kKeyWordSpace) {
    if (f & kItemEndOnEscEnterSpace)
      EndLoop(m, s, keyWord,
              keyWord == kKeyWordEsc     ? kResultEsc
              : keyWord == kKeyWordEnter ? kResultEnter
                                         : kResultSpace);
    else if (f & kItemEndOnCharacter)
      EndLoop(m, s, keyWord, 0);
    return;
  }
  if (!extended) {
    if (f & kItemEndOnCharacter) EndLoop(m, s, keyWord, 0);
    return;
  }
  if (scan == kScanUp || scan == kScanDown || scan == kScanLeft || scan == kScanRight) {
    const int old = m.current;
    bool moved = false;
    Arrow(m, s, scan, keyWord, moved);
    if (moved && !s.ended) AfterMove(style, m, s, old, keyWord);
    // AfterMove draws only when the item changed. This shows the current item as selected even if
    // DrawMenuItems had drawn it in normal colours.
    if (moved && old == m.current && !s.ended) DrawItem(style, m, m.current, true);
    return;
  }
  // Any other extended key, function keys included, can end the loop here. Those without a result
  // bit give 0, and the caller looks at keyWord.
  if (!(f & kItemEndOnExtended)) return;
  std::uint16_t result = scan == kScanHome   ? kResultHome
                         : scan == kScanEnd  ? kResultEnd
                         : scan == kScanPgUp ? kResultPgUp
                         : scan == kScanPgDn ? kResultPgDn
                                             : 0;
  EndLoop(m, s, keyWord, result);
}

// The items' rectangles in mouse coordinates; disabled items get an empty
// one, which no point hits.
void BuildMouseRects(const WindowStyle& style, MenuDescriptor& m, LoopState& s) {
  s.rects.clear();
  if (!style.mousePresent) return;
  try {
    s.rects.resize(std::size_t(LastItem(m) + 1));
  } catch (const std::bad_alloc&) {
    // An empty list means no mouse to the loop, so running out of memory leaves the menu working
    // from the keyboard.
    s.rects.clear();
    return;
  }
  for (int i = 0; i <= LastItem(m); ++i) {
    const MenuItem& item = Item(m, i);
    if (item.flags & kItemDisabled) {
      s.rects[std::size_t(i)] = {0xFFFF, 0, 0xFFFF, 0};
      continue;
    }
    // No border is added, because ListMenuLoop has already moved row and column inside it.
    std::uint16_t left = std::uint16_t(style.cellWidth * (m.column + item.column));
    std::uint16_t top = std::uint16_t(style.cellHeight * (m.row + item.row));
    // Edges are inclusive. With 8-unit cells, menu column 2, item column 3 and width 4, left is 40
    // and right is 40 + 32 - 1 = 71. A width of 0 counts as one cell.
    s.rects[std::size_t(i)] = {left, std::uint16_t(left + style.cellWidth * std::max<int>(item.width, 1) - 1),
                               top, std::uint16_t(top + style.cellHeight - 1)};
  }
  // Keeps the pointer within the menu's interior while the loop runs; the loop's finish step calls
  // FitMouseRange afterwards.
  MouseSetXRange(std::uint16_t(m.column * style.cellWidth),
                 std::uint16_t((m.column + std::max<int>(m.bounds[1], 1) - 1) * style.cellWidth));
  MouseSetYRange(std::uint16_t(m.row * style.cellHeight),
                 std::uint16_t((m.row + m.bounds[3]) * style.cellHeight));
  MouseToItem(m.current, s.rects.data());
  MouseEventStart(s.mouse);
}

// A mouse event as the key it stands for (0: none); a move onto another
// item makes it current.
std::uint16_t PollMouse(const WindowStyle& style, MenuDescriptor& m, LoopState& s) {
  std::uint16_t what = PollMouseEvent(kPollMoves | kPollPresses, s.mouse);
  if (what == 0) return 0;
  // A press where the pointer came to counts for the item there.
  if (what & 1) {
    int hit = HitTestRects(s.mouse.x, s.mouse.y, int(s.rects.size()), s.rects.data());
    if (hit >= 0 && hit != m.current) {
      int old = m.current;
      m.current = std::uint8_t(hit);
      FollowMark(m, GroupOfItem(m, hit), hit);
      AfterMove(style, m, s, old, 0, false);
      // The item under the pointer was chosen just by becoming current, so a press in the same
      // event is not turned into a key.
      if (s.ended) return 0;
    }
  }
  if (what & 2) {
    // Buttons become key words and pass through HandleKey, so the item's flags decide about a
    // click just as they do about the key.
    if (s.mouse.events & kLeftPressed) return kKeyWordEnter;
    if (s.mouse.events & kRightPressed) return kKeyWordEsc;
    if (s.mouse.events & kMiddlePressed) {
      int g = GroupOfItem(m, m.current);
      // In a group that keeps the selected look the middle button steps to the next item, leaving
      // the old one highlighted; elsewhere it acts as PgDn.
      if (g >= 0 && (m.groupFlags[g] & kGroupKeepsSelectedLook)) {
        int old = m.current;
        StepItem(m, +1);
        AfterMove(style, m, s, old, 0);
        return 0;
      }
      return kKeyWordPgDn;
    }
  }
  return 0;
}

void ShowBlockCursor(const WindowStyle& style, const MenuDescriptor& m, bool on) {
  const MenuItem& item = Item(m, m.current);
  SetTextPosition(m.row + item.row, m.column + item.column);
  if (style.textModeFlag) {
    SetCursorShape(on ? 0x0607 : 0x2000);
  } else {
    // Drawing with XOR twice restores the cell, so in graphics mode calls must come in pairs with
    // the same current item; on makes no difference there.
    XorCharAtCursor(0xDB);
  }
}

}  // namespace

// Gives -1 for items behind the last selectable one, and for every item before LayOutMenu has run.
int GroupOfItem(const MenuDescriptor& m, int item) {
  for (int g = 0; g < m.groupCount; ++g)
    if (item >= m.groupFirst[g] && item <= m.groupLast[g]) return g;
  return -1;
}

// n counts circular groups only: with an ordinary group followed by two circular ones, n = 1 means
// group 2. A missing n changes nothing, and the screen is not redrawn.
void SetGroupMark(MenuDescriptor& m, int offset, int n) {
  for (int g = 0, circular = 0; g < m.groupCount; ++g) {
    if (!Circular(m, g)) continue;
    if (circular++ == n) {
      m.groupMark[g] = std::uint8_t(offset);
      return;
    }
  }
}

// The result is an offset in the group. 255 means either that no item is marked or that there is
// no such circular group.
int GetGroupMark(const MenuDescriptor& m, int n) {
  for (int g = 0, circular = 0; g < m.groupCount; ++g) {
    if (!Circular(m, g)) continue;
    if (circular++ == n) return m.groupMark[g];
  }
  return kNone;
}

int LayOutMenu(MenuDescriptor& m) {
  // Items are numbered in bytes and groups kept in 40 places: a larger menu is refused.
  if (m.lastSelectable >= kNone || m.items == nullptr) return -1;
  // Counted before anything is written, so a refused menu leaves the descriptor as it was. Item 0
  // opens a group with or without its flag, hence i > 0 here and the + 1 below.
  int groups = 0;
  for (int i = 0; i < m.layoutCount; ++i)
    if (i <= m.lastSelectable && (m.items[m.firstItem + i].flags & kItemGroupStart) && i > 0) ++groups;
  if (groups + 1 > kMaxMenuGroups) return -1;

  std::fill(std::begin(m.groupMark), std::end(m.groupMark), 0);
  std::fill(std::begin(m.groupFirst), std::end(m.groupFirst), 0);
  std::fill(std::begin(m.groupLast), std::end(m.groupLast), 0);
  std::fill(std::begin(m.groupFlags), std::end(m.groupFlags), 0);
  SetCursorShape(0x2000);
  m.returnItem = kNone;
  // The minimums start high and the maximums at 0, so the first item replaces them.
  std::uint8_t least = 255, most = 0, top = 80, bottom = 0;
  int g = 0;
  for (int i = 0; i < m.layoutCount; ++i) {
    MenuItem& item = m.items[m.firstItem + i];
    // The computed width is stored in the item, so a later lay-out keeps it even if the text has
    // changed.
    if (item.width == 0) item.width = std::uint8_t(std::min(TextLength(item), 255));
    least = std::min(least, item.column);
    most = std::uint8_t(std::max<int>(most, std::min(255, item.column + item.width)));
    top = std::min(top, item.row);
    bottom = std::max(bottom, item.row);
    // Items behind the last selectable one widen the bounds and are drawn, but belong to no group
    // and cannot become current.
    if (i > m.lastSelectable) continue;
    if (i == 0 || (item.flags & kItemGroupStart)) {
      if (i > 0) {
        m.groupLast[g] = std::uint8_t(i - 1);
        ++g;
      }
      m.groupFirst[g] = std::uint8_t(i);
      // Only the item that starts a group sets its flags; the group bits on its other items have
      // no effect.
      m.groupFlags[g] = std::uint8_t(item.flags & 0xFF);
      m.groupMark[g] = (item.flags & kGroupCircular) ? 0 : kNone;
    }
  }
  // Closes the last group. With lastSelectable 9 it ends at 9 when 12 items are laid out, but at 5
  // when only 6 are.
  m.groupLast[g] = std::uint8_t(std::min<int>(m.lastSelectable, std::max(0, m.layoutCount - 1)));
  m.groupCount = std::uint8_t(m.layoutCount > 0 ? g + 1 : 0);
  m.bounds[0] = least;
  m.bounds[1] = most;
  m.bounds[2] = top;
  m.bounds[3] = bottom;
  return 0;
}

void DrawMenuItems(const WindowStyle& style, MenuDescriptor& m) {
  const std::uint16_t oldMode = SetWriteMode(0);
  // Moves off a disabled item before drawing, so that the highlight appears on one that can be
  // chosen.
  if (m.current <= LastItem(m) && Disabled(m, m.current) && AnyEnabled(m)) StepItem(m, +1);
  // Each bit is tested by equality: with both set neither case applies and the menu is drawn as
  // usual.
  const std::uint16_t only = m.controlFlags & (kMenuOnlyCurrentAndMarked | kMenuCurrentInNormalColours);
  const int count = std::max<int>(m.layoutCount, 0);
  for (int i = 0; i < count; ++i) {
    const bool selected = i <= LastItem(m) && LooksSelected(m, i);
    if (only == kMenuOnlyCurrentAndMarked && !selected) continue;
    const bool showSelected = selected && !(only == kMenuCurrentInNormalColours && i == m.current);
    DrawItem(style, m, i, showSelected);
  }
  SetWriteMode(oldMode);
}

void ListMenuLoop(const WindowStyle& style, MenuDescriptor& m) {
  const std::uint16_t oldMode = SetWriteMode(0);
  const int inset = Border(m);
  // From here to finish the origin is the interior's corner and the border bit is off, so the same
  // cells are addressed without adding the border.
  m.row = std::uint16_t(m.row + inset);
  m.column = std::uint16_t(m.column + inset);
  m.frameBits = std::uint8_t(m.frameBits & ~1);  // the loop works inside the border
  m.result = 0;
  LoopState s;
  // Every way out must go through this, or the descriptor stays shifted by the border and the
  // caller's write mode is lost.
  auto finish = [&] {
    // inset is 0 or 1, the same value as the border bit, so it can be put back directly.
    m.frameBits = std::uint8_t(m.frameBits | inset);
    m.row = std::uint16_t(m.row - inset);
    m.column = std::uint16_t(m.column - inset);
    if (!s.rects.empty()) FitMouseRange();
    SetWriteMode(oldMode);
  };
  if (m.current > LastItem(m)) m.current = 0;
  if (!AnyEnabled(m)) {  // nothing can be chosen: as if Esc was pressed
    EndLoop(m, s, kKeyWordEsc, kResultEsc);
    finish();
    return;
  }
  if (Disabled(m, m.current)) StepItem(m, +1);
  BuildMouseRects(style, m, s);
  if (m.controlFlags & kMenuStartAtKeyWord) {
    // The flag works once: keyWord is an item number on entry but is overwritten with a key word
    // when the loop ends. A number past the last item leaves current alone.
    m.controlFlags = std::uint16_t(m.controlFlags & ~kMenuStartAtKeyWord);
    if (m.keyWord <= LastItem(m)) {
      const int old = m.current;
      m.current = std::uint8_t(m.keyWord);
      if (Disabled(m, m.current)) StepItem(m, +1);
      FollowMark(m, GroupOfItem(m, m.current), m.current);
      if (old != m.current) {
        DrawItem(style, m, old, LooksSelected(m, old));
        DrawItem(style, m, m.current, true);
      }
      if (Item(m, m.current).flags & kItemChosenWhenCurrent) EndLoop(m, s, m.keyWord, kResultChosen);
    }
    // Without kMenuRunLoop the call only places the selection and returns without waiting for
    // input.
    if (s.ended || !(m.controlFlags & kMenuRunLoop)) {
      finish();
      return;
    }
  }
  // Used only without the mouse, so no pointer move can change the item between drawing the cursor
  // and removing it.
  const bool blockCursor = (m.controlFlags & kMenuBlockCursor) && s.rects.empty();
  while (!s.ended) {
    if (blockCursor) ShowBlockCursor(style, m, true);
    std::uint16_t keyWord = 0;
    for (;;) {
      if (s.rects.empty()) {
        ReadKeyEvent(kKeyMaskWait, keyWord, nullptr);
        break;
      }
      // With a mouse the keyboard must not block, so the two are asked in turn until one yields a
      // key word or a move ends the loop.
      if (ReadKeyEvent(0, keyWord, nullptr) != 0) break;
      keyWord = PollMouse(style, m, s);
      if (keyWord != 0 || s.ended) break;
    }
    // Removed before HandleKey, which may change the current item.
    if (blockCursor) ShowBlockCursor(style, m, false);
    if (!s.ended && keyWord != 0) HandleKey(style, m, s, keyWord);
  }
  finish();
}

int RunMenuWindow(const WindowStyle& style, MenuDescriptor& m) {
  if (m.controlFlags & kMenuLayOut) {
    if (LayOutMenu(m) != 0) return -1;
    // Frame bits are taken from the style only at lay-out; later calls for the same menu use those
    // stored in the descriptor.
    m.frameBits = std::uint8_t(((style.styleFlags & kStyleBorder) ? 1 : 0) |
                               ((style.styleFlags & kStyleShadow) ? 2 : 0));
  }
  const WindowStyle framed = FramedStyle(style, m);
  const int rows = MenuRows(m), columns = MenuColumns(m);
  // A background already held is kept, so a repeated call does not replace it with a picture of
  // the menu itself.
  if ((m.controlFlags & kMenuSaveBackground) && m.savedBackground == nullptr) {
    if (SaveBackground(framed, m.row, m.column, rows, columns, m.savedBackground) != 0) return -1;
  }
  if (m.controlFlags & kMenuDrawBorder)
    DrawBorder(framed, m.row, m.column, rows, columns, (m.controlFlags & kMenuTitle) ? m.title : nullptr);
  if (m.controlFlags & kMenuDrawItems) DrawMenuItems(style, m);
  if (m.controlFlags & (kMenuRunLoop | kMenuStartAtKeyWord)) ListMenuLoop(style, m);
  // The size computed before the loop still fits here, because ListMenuLoop puts row, column and
  // the border bit back.
  if (m.controlFlags & kMenuClear) ClearWindowArea(framed, m.row, m.column, rows, columns);
  if (m.controlFlags & kMenuRestoreBackground)
    RestoreBackground(framed, m.row, m.column, rows, columns, m.savedBackground);
  return 0;
}

namespace {

// Returns the number of items, or 0 with an empty grid for a bad size or lack of memory. The old
// contents are released first in either case.
int BuildGrid(ItemGrid& grid, int columns, int rows, int cellWidth, int gap, int textBytes,
              std::uint16_t flags, bool down) {
  FreeItemGrid(grid);
  const int count = columns * rows;
  if (columns <= 0 || rows <= 0 || count > 65535) return 0;
  try {
    grid.items.assign(std::size_t(count), MenuItem{});
    grid.textBytes = (flags & 1) ? 0 : textBytes;
    if (grid.textBytes > 0) grid.texts.assign(std::size_t(count) * std::size_t(grid.textBytes), 0);
  } catch (const std::bad_alloc&) {
    FreeItemGrid(grid);
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    MenuItem& item = grid.items[std::size_t(i)];
    // Going down, neighbouring numbers share a column. With 3 columns of 4 rows, item 6 is at
    // column 1, row 2; going across it is at column 0, row 2.
    const int column = down ? i / rows : i % columns;
    const int row = down ? i % rows : i / columns;
    // Points into grid.texts, so that buffer has to reach its full size first and must not be
    // reallocated while the items are used.
    item.text = grid.Text(i);
    item.row = std::uint8_t(row);
    item.column = std::uint8_t(column * (cellWidth + gap));
    item.width = std::uint8_t(cellWidth);
    item.hotkeyPosition = 255;
    // Both values end the loop on Esc, Enter, Space and extended keys; 08C0h also ends it on other
    // characters.
    item.flags = (flags & 2) ? 0x08C0 : 0x0840;
    if (down ? row == 0 : column == 0) item.flags |= kItemGroupStart;
    // 0Ah makes left and right change the group, which is a column here; 05h does the same with up
    // and down for rows. The other two arrows step through the items.
    item.movement = down ? 0x0A : 0x05;
  }
  return count;
}

}  // namespace

int BuildItemGridDown(ItemGrid& grid, int columns, int rows, int cellWidth, int gap, int textBytes,
                      std::uint16_t flags) {
  return BuildGrid(grid, columns, rows, cellWidth, gap, textBytes, flags, true);
}

int BuildItemGridAcross(ItemGrid& grid, int columns, int rows, int cellWidth, int gap, int textBytes,
                        std::uint16_t flags) {
  return BuildGrid(grid, columns, rows, cellWidth, gap, textBytes, flags, false);
}

// clear alone would keep the memory, so shrink_to_fit asks for its release. A descriptor still
// pointing at these items must not be used afterwards.
void FreeItemGrid(ItemGrid& grid) {
  grid.items.clear();
  grid.items.shrink_to_fit();
  grid.texts.clear();
  grid.texts.shrink_to_fit();
  grid.textBytes = 0;
}

}  // namespace toolkit
