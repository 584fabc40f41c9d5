// List menus: items laid out in a window, in groups (circular or not), with
// hotkeys, the mouse and a selection loop that ends as the items' flags ask;
// and the item grids that list screens are made of.
#pragma once

#include <cstdint>
#include <vector>

#include "mouse_events.h"
#include "window_style.h"

namespace toolkit {

struct MenuItem {
  const std::uint8_t* text = nullptr;  // CP866; ends at a NUL or after width characters
  std::uint8_t row = 0;                // relative to the menu's interior
  std::uint8_t column = 0;
  std::uint8_t width = 0;             // 0: the text's length, at lay-out
  std::uint8_t hotkeyPosition = 255;  // 255: none
  std::uint8_t hotkey = 0;            // compared with the key after CyrillicToLatinKey
  std::uint16_t flags = 0;
  std::uint8_t movement = 0;
};

// Item flags.
constexpr std::uint16_t kItemGroupStart = 0x0001;
constexpr std::uint16_t kGroupCircular = 0x0002;
constexpr std::uint16_t kGroupKeepsSelectedLook = 0x0004;
constexpr std::uint16_t kGroupStepAlso = 0x0008;
constexpr std::uint16_t kItemDisabled = 0x0010;
constexpr std::uint16_t kItemEndOnExtended = 0x0040;
constexpr std::uint16_t kItemEndOnCharacter = 0x0080;
constexpr std::uint16_t kItemEndOnUpDown = 0x0100;
constexpr std::uint16_t kItemEndOnLeftRight = 0x0200;
constexpr std::uint16_t kItemChosenWhenCurrent = 0x0400;
constexpr std::uint16_t kItemEndOnEscEnterSpace = 0x0800;
constexpr std::uint16_t kItemIgnoreUp = 0x1000;
constexpr std::uint16_t kItemIgnoreDown = 0x2000;
constexpr std::uint16_t kItemIgnoreLeft = 0x4000;
constexpr std::uint16_t kItemIgnoreRight = 0x8000;

// Movement bits.
constexpr std::uint8_t kUpChangesGroup = 0x01, kRightChangesGroup = 0x02;
constexpr std::uint8_t kDownChangesGroup = 0x04, kLeftChangesGroup = 0x08;
constexpr std::uint8_t kReverseUp = 0x10, kReverseRight = 0x20, kReverseDown = 0x40, kReverseLeft = 0x80;

constexpr int kMaxMenuGroups = 40;

struct MenuDescriptor {
  MenuItem* items = nullptr;
  std::uint16_t firstItem = 0;                  // of the menu, in the array
  std::uint16_t lastSelectable = 0;             // relative to the first
  std::uint16_t layoutCount = 0;                // items to lay out
  std::uint8_t groupMark[kMaxMenuGroups] = {};  // offset of the marked item (circular groups; 255 none)
  std::uint8_t groupFirst[kMaxMenuGroups] = {};
  std::uint8_t groupLast[kMaxMenuGroups] = {};
  std::uint8_t groupFlags[kMaxMenuGroups] = {};
  std::uint8_t groupCount = 0;
  std::uint8_t frameBits = 0;  // 01h border drawn, 02h shadow drawn
  std::uint16_t keyWord = 0;   // in: item to start at (with 0200h); out: the key word that ended the loop
  std::uint16_t row = 0;
  std::uint16_t column = 0;
  std::uint8_t bounds[4] = {};  // least column, greatest column end, least row, greatest row
  std::uint16_t controlFlags = 0;
  std::uint8_t returnItem = 255;  // item to return to when leaving a circular group
  std::uint8_t current = 0;       // relative to the first
  std::uint8_t* savedBackground = nullptr;
  std::uint16_t result = 0;
  const char* title = nullptr;
};

// Menu control flags.
constexpr std::uint16_t kMenuRestoreBackground = 0x8000;
constexpr std::uint16_t kMenuDrawBorder = 0x4000;
constexpr std::uint16_t kMenuSaveBackground = 0x2000;
constexpr std::uint16_t kMenuDrawItems = 0x1000;
constexpr std::uint16_t kMenuLayOut = 0x0800;
constexpr std::uint16_t kMenuRunLoop = 0x0400;
constexpr std::uint16_t kMenuStartAtKeyWord = 0x0200;
constexpr std::uint16_t kMenuItemsAsBlanks = 0x0040;
constexpr std::uint16_t kMenuOnlyCurrentAndMarked = 0x0020;
constexpr std::uint16_t kMenuCurrentInNormalColours = 0x0010;
constexpr std::uint16_t kMenuClear = 0x0008;
constexpr std::uint16_t kMenuBlockCursor = 0x0004;
constexpr std::uint16_t kMenuTitle = 0x0002;

// Result bits.
constexpr std::uint16_t kResultUp = 1, kResultDown = 2, kResultLeft = 4, kResultRight = 8;
constexpr std::uint16_t kResultPgUp = 16, kResultPgDn = 32, kResultHome = 64, kResultEnd = 128;
constexpr std::uint16_t kResultEsc = 256, kResultEnter = 512, kResultSpace = 1024, kResultChosen = 2048;

// Does what the control flags ask: lay out, save the background, border,
// items, the selection loop, clear, restore. Returns 0, or -1 when the
// background could not be saved or the menu has more groups than the
// descriptor holds (or more items than it can number); nothing is drawn then.
int RunMenuWindow(const WindowStyle& style, MenuDescriptor& menu);

// The parts, for callers that need one alone.
int LayOutMenu(MenuDescriptor& menu);  // 0, or -1 for a menu too large
void DrawMenuItems(const WindowStyle& style, MenuDescriptor& menu);
void ListMenuLoop(const WindowStyle& style, MenuDescriptor& menu);

// The marked item of the n-th circular group (n from 0), and an item's group.
void SetGroupMark(MenuDescriptor& menu, int offset, int n);
int GetGroupMark(const MenuDescriptor& menu, int n);
int GroupOfItem(const MenuDescriptor& menu, int item);

// Grids of items: columns x rows items, each with a zero-filled text buffer
// of `textBytes` unless flags bit 0001h is set (then no text of their own);
// item flags 0840h (08C0h with flags bit 0002h), a group a column (down) or
// a row (across).
struct ItemGrid {
  std::vector<MenuItem> items;
  std::vector<std::uint8_t> texts;
  std::uint8_t* Text(int item) {
    return texts.empty() ? nullptr : texts.data() + std::size_t(item) * textBytes;
  }
  int textBytes = 0;
};
int BuildItemGridDown(ItemGrid& grid, int columns, int rows, int cellWidth, int gap, int textBytes,
                      std::uint16_t flags);
int BuildItemGridAcross(ItemGrid& grid, int columns, int rows, int cellWidth, int gap, int textBytes,
                        std::uint16_t flags);
void FreeItemGrid(ItemGrid& grid);

}  // namespace toolkit
