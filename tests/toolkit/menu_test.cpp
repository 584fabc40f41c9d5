// List menus as tables of menu records and key scripts: the result bits, the
// key word, the current item and the cells on the screen, read back from
// the stand-in's video memory. Keys and mouse come from a headless script.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine_fixture.h"
#include "toolkit/kernel.h"
#include "toolkit/menu.h"
#include "toolkit/window.h"

namespace toolkit {
namespace {

// Besides real key presses, these two words are expected after mouse clicks and after a menu with
// nothing to select, so a caller can treat all of these endings alike.
constexpr std::uint16_t kEnter = 0x1C0D, kEsc = 0x011B;

// An item of the table: its text, place, flags, movement and hotkey.
struct ItemSpec {
  const char* text;
  // The place is counted from the inside of the menu, not from the screen: row 0, column 0 lands
  // on cell (3, 11) in a bordered menu built here.
  int row, column;
  std::uint16_t flags;
  std::uint8_t movement = 0;
  std::uint8_t hotkey = 0;
  std::uint8_t hotkeyPosition = 255;
};

struct MenuCase {
  const char* name;
  std::vector<ItemSpec> items;
  std::string script;  // PC_KEYS items
  int start;           // the current item before the loop
  std::uint16_t result;
  std::uint16_t keyWord;
  int current;
};

class Menu_ : public MachineTest {
 protected:
  void SetUp() override {
    // The order matters: the machine is powered on, the video mode set, the default style copied,
    // and then the screen data filled into that copy. Copying the style last would wipe what
    // InitScreenInfo stored.
    MachineTest::SetUp();
    ASSERT_EQ(SetVideoMode(3), 0);
    style = kShellDefaultStyle;
    InitScreenInfo(style);
  }
  void Build(const std::vector<ItemSpec>& specs) {
    texts.clear();
    items.clear();
    // All the texts are stored before any pointer to them is taken. Growing the vector moves its
    // strings, and a short string keeps its characters inside itself, so a pointer taken during
    // this loop could dangle.
    for (const ItemSpec& s : specs) texts.push_back(s.text);
    for (std::size_t i = 0; i < specs.size(); ++i) {
      MenuItem item;
      item.text = reinterpret_cast<const std::uint8_t*>(texts[i].c_str());
      item.row = std::uint8_t(specs[i].row);
      item.column = std::uint8_t(specs[i].column);
      item.flags = specs[i].flags;
      item.movement = specs[i].movement;
      item.hotkey = specs[i].hotkey;
      item.hotkeyPosition = specs[i].hotkeyPosition;
      items.push_back(item);
    }
    // The descriptor starts afresh on each build, so callers set current, keyWord, title and
    // controlFlags afterwards. The item pointer is taken after the last push_back for the same
    // reason as the texts.
    menu = MenuDescriptor{};
    menu.items = items.data();
    // This is an index and the layout count below is a number of items: three items give 2 and 3.
    // The list must not be empty, or size() - 1 would wrap to FFFFh.
    menu.lastSelectable = std::uint16_t(items.size() - 1);
    menu.layoutCount = std::uint16_t(items.size());
    // The mouse positions and cell checks in the tests below are worked out from this place, so
    // changing it means changing them too.
    menu.row = 2;
    menu.column = 10;
  }
  WindowStyle style{};
  // The texts own the characters, the items point into them and the menu points into the items.
  // All three live in the fixture so that they outlast the menu call.
  std::vector<std::string> texts;
  std::vector<MenuItem> items;
  MenuDescriptor menu;
};

constexpr std::uint16_t E = kItemEndOnEscEnterSpace;  // the usual ending flags
constexpr std::uint16_t G = kItemGroupStart;

// Mouse coordinates of item cells: the menu stands at row 2, column 10 with
// a border, so the interior begins at cell (3, 11), 8 x 8 units a cell.
std::string At(int row, int column) {
  // The arguments are screen cells, not item places. At(5, 12) gives "mouse:96,40", which is on
  // item row 2 because the interior starts at row 3.
  return "mouse:" + std::to_string(column * 8) + "," + std::to_string(row * 8);
}

TEST_F(Menu_, SelectionLoopCases) {
  const std::vector<ItemSpec> list3 = {{"One", 0, 0, G | E}, {"Two", 1, 0, E}, {"Three", 2, 0, E}};
  const std::vector<ItemSpec> middleOff = {
      {"One", 0, 0, G | E}, {"Two", 1, 0, E | kItemDisabled}, {"Three", 2, 0, E}};
  const std::vector<ItemSpec> hot = {{"Alpha", 0, 0, G | E, 0, 'A', 0},
                                     {"Beta", 1, 0, E, 0, 'B', 0},
                                     {"Gamma", 2, 0, E | kItemChosenWhenCurrent, 0, 'G', 0}};
  const std::vector<ItemSpec> edges = {{"Up", 0, 0, G | E | kItemEndOnUpDown},
                                       {"Side", 1, 0, E | kItemEndOnLeftRight}};
  const std::vector<ItemSpec> grid = {{"a", 0, 0, G | 0x0840}, {"b", 1, 0, 0x0840}};
  // A circular group (Up and Down step in it, Left and Right change group)
  // beside an ordinary one.
  const std::vector<ItemSpec> circles = {
      {"r0", 0, 0, G | kGroupCircular | E, 0x0A},
      {"r1", 1, 0, E, 0x0A},
      {"r2", 2, 0, E, 0x0A},
      {"o0", 0, 5, G | E, 0x0A},
      {"o1", 1, 5, E, 0x0A},
  };
  // The loop starts on Z and the click falls on the disabled X. It still ends as Enter, but the
  // current item must stay 2.
  const std::vector<ItemSpec> offAtCorner = {
      {"X", 0, 0, G | E | kItemDisabled}, {"Y", 1, 0, E}, {"Z", 2, 0, E}};
  // Several endings come without their key. A left click reports Enter's key word and a right
  // click Esc's, a menu with every item disabled ends as Esc on an empty script, and the hotkey of
  // a chosen-when-current item ends the loop with its own key word, 0x2267. The Б case matters
  // because CyrillicToLatinKey gives 0 for that letter, the same value as the unset hotkeys of
  // list3; it must not match them, so Down still leads from 0 to 1.
  const MenuCase cases[] = {
      {"DownThenEnter", list3, "Down\nEnter", 0, kResultEnter, kEnter, 1},
      {"UpWrapsToTheEnd", list3, "Up\nSpace", 0, kResultSpace, 0x3920, 2},
      {"DisabledItemsAreSteppedOver", middleOff, "Down\nEsc", 0, kResultEsc, kEsc, 2},
      {"ADisabledCurrentItemStartsOnTheNext", middleOff, "Enter", 1, kResultEnter, kEnter, 2},
      {"AllDisabledEndsAsEsc",
       {{"a", 0, 0, G | E | kItemDisabled}, {"b", 1, 0, E | kItemDisabled}},
       "",
       0,
       kResultEsc,
       kEsc,
       0},
      {"LatinHotkey", hot, "text:b\nEnter", 0, kResultEnter, kEnter, 1},
      {"CyrillicHotkeyOnTheSameKey", hot, "text:и\nEnter", 0, kResultEnter, kEnter, 1},  // И is on B
      {"HotkeyOfAChosenItem", hot, "text:g", 0, kResultChosen, 0x2267, 2},
      {"OwnHotkeyDoesNothing", hot, "text:a\nEnter", 0, kResultEnter, kEnter, 0},
      {"ALetterWithoutAKeyMatchesNoItem", list3, "text:Б\nDown\nEnter", 0, kResultEnter, kEnter, 1},
      {"CharacterKeyEndsWith0080h",
       {{"a", 0, 0, G | E | kItemEndOnCharacter, 0, 'A', 0}},
       "text:a",
       0,
       0,
       0x1E61,
       0},
      {"EdgeExitUp", edges, "Up", 0, kResultUp, 0x4800, 0},
      {"EdgeExitRight", edges, "Right", 1, kResultRight, 0x4D00, 1},
      {"GridEndsOnF3WithResult0", grid, "F3", 0, 0, 0x3D00, 0},
      {"GridEndsOnPgDn", grid, "Down\nPgDn", 0, kResultPgDn, 0x5100, 1},
      {"GridEscGives256", grid, "Esc", 1, kResultEsc, kEsc, 1},
      {"CircularGroupWraps", circles, "Down\nDown\nDown\nEnter", 0, kResultEnter, kEnter, 0},
      {"IntoAnOrdinaryGroupAtItsFirst", circles, "Down\nRight\nEnter", 0, kResultEnter, kEnter, 3},
      {"BackToTheMarkedItem", circles, "Down\nRight\nDown\nLeft\nEnter", 0, kResultEnter, kEnter, 1},
      {"MouseMoveAndLeftClick", list3, At(5, 12) + "\nclick:left", 0, kResultEnter, kEnter, 2},
      {"RightButtonIsEsc", list3, At(4, 11) + "\nclick:right", 0, kResultEsc, kEsc, 1},
      {"ADisabledItemIsNeverHit", offAtCorner, At(3, 11) + "\nclick:left", 2, kResultEnter, kEnter, 2},
      {"MouseOutsideTheMenuIsKeptAtItsEdge", list3, "mouse:600,190\nclick:left", 0, kResultEnter, kEnter, 2},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has run SetUp once for the whole test. Running it again for each case gives a
    // fresh machine, toolkit state and style, so no leftover key, mouse position or menu cell
    // reaches the next case.
    SetUp();
    Build(c.items);
    // The script is timed from the machine's current clock, so it is installed after the power-on
    // and just before the loop that uses it.
    Script(c.script);
    menu.current = std::uint8_t(c.start);
    menu.controlFlags = kMenuLayOut | kMenuDrawBorder | kMenuDrawItems | kMenuRunLoop;
    ASSERT_EQ(RunMenuWindow(style, menu), 0);
    EXPECT_EQ(menu.result, c.result);
    EXPECT_EQ(menu.keyWord, c.keyWord);
    EXPECT_EQ(menu.current, c.current);
    EXPECT_EQ(menu.row, 2) << "the loop puts the menu's place back";
  }
}

// At the screen's corner without a border, a disabled item's rectangle would
// hold the point (0, 0): it must never be hit.
TEST_F(Menu_, ADisabledItemAtTheCornerIsNeverHit) {
  style.styleFlags = 0;
  Build({{"X", 0, 0, G | E | kItemDisabled}, {"Y", 1, 0, E}});
  menu.row = 0;
  menu.column = 0;
  // The pointer first goes to row 1 (8 / 8), which makes Y current, and then to the disabled X at
  // the corner. The click must still end on Y.
  Script("mouse:0,8\nmouse:0,0\nclick:left");
  menu.controlFlags = kMenuLayOut | kMenuDrawItems | kMenuRunLoop;
  ASSERT_EQ(RunMenuWindow(style, menu), 0);
  EXPECT_EQ(menu.result, kResultEnter);
  EXPECT_EQ(menu.current, 1);
}

TEST_F(Menu_, WithoutAMouseDriverTheKeysStillWork) {
  pc::Settings settings;
  settings.strict = true;
  settings.mouse = false;
  // This second power-on replaces the machine from SetUp, so the screen data is read again; the
  // style would otherwise still report the mouse found earlier. The scripted click then has no
  // effect, and Down and Enter decide the result.
  M().PowerOn(settings);
  InitScreenInfo(style);
  EXPECT_EQ(style.mousePresent, 0);
  Build({{"One", 0, 0, G | E}, {"Two", 1, 0, E}});
  Script("click:left\nDown\nEnter");
  menu.controlFlags = kMenuLayOut | kMenuDrawItems | kMenuRunLoop;
  ASSERT_EQ(RunMenuWindow(style, menu), 0);
  EXPECT_EQ(menu.result, kResultEnter);
  EXPECT_EQ(menu.current, 1);
}

TEST_F(Menu_, StartingAtAnItemThatIsChosenWhenCurrent) {
  Build({{"One", 0, 0, G | E}, {"Two", 1, 0, E | kItemChosenWhenCurrent}});
  Script("");
  // Here keyWord is an input: with the start flag set, it gives the index of the first current
  // item. The script is empty, so the loop has to end by itself as soon as it stands on item 1.
  menu.keyWord = 1;
  menu.controlFlags = kMenuLayOut | kMenuStartAtKeyWord | kMenuRunLoop;
  ASSERT_EQ(RunMenuWindow(style, menu), 0);
  EXPECT_EQ(menu.result, kResultChosen);
  EXPECT_EQ(menu.current, 1);
  EXPECT_EQ(menu.controlFlags & kMenuStartAtKeyWord, 0) << "cleared on use";
}

TEST_F(Menu_, MoreGroupsThanTheDescriptorHoldsAreRefused) {
  std::vector<ItemSpec> specs;
  // Each item starts its own group, 20 to a column two cells apart, which makes 41 groups, one
  // more than fit.
  for (int i = 0; i < 41; ++i) specs.push_back({"x", i % 20, i / 20 * 2, G | E});
  Build(specs);
  menu.controlFlags = kMenuLayOut | kMenuDrawBorder | kMenuDrawItems;
  EXPECT_EQ(RunMenuWindow(style, menu), -1);
  EXPECT_EQ(CellChar(2, 10), ' ') << "nothing drawn";
  // With one item fewer, the 40 groups just fit. The menu is built again because its counts and
  // pointers belong to the longer list.
  specs.pop_back();
  Build(specs);
  menu.controlFlags = kMenuLayOut;
  EXPECT_EQ(RunMenuWindow(style, menu), 0);
  EXPECT_EQ(menu.groupCount, 40);
}

TEST_F(Menu_, LayOutBoundsGroupsAndTheDrawnWindow) {
  Build({{"Open", 0, 0, G | E, 0, 'O', 0},
         {"Save", 1, 0, E, 0, 'S', 0},
         {"Quit", 0, 6, G | kGroupCircular | E}});
  menu.title = "Menu";
  menu.current = 1;
  menu.controlFlags = kMenuLayOut | kMenuDrawBorder | kMenuDrawItems | kMenuTitle;
  ASSERT_EQ(RunMenuWindow(style, menu), 0);
  EXPECT_EQ(menu.bounds[0], 0);
  // "Quit" starts at column 6 and is four wide, so this bound is 10, one past the last text
  // column, and puts the right border at 11 + 10 = 21. The row bound is the last item row itself,
  // 1, with the bottom border at 3 + 1 + 1 = 5.
  EXPECT_EQ(menu.bounds[1], 10);
  EXPECT_EQ(menu.bounds[3], 1);
  EXPECT_EQ(menu.groupCount, 2);
  EXPECT_EQ(menu.groupLast[0], 1);
  // 255 means that no item is marked, which is how an ordinary group starts.
  EXPECT_EQ(menu.groupMark[0], 255);
  EXPECT_EQ(menu.groupMark[1], 0) << "a circular group starts marked on its first item";
  EXPECT_EQ(menu.frameBits, 3);
  // Double border with the title, rows 2..5 (2 item rows + border), shadow to the right and below.
  EXPECT_EQ(CellChar(2, 10), 0xC9);
  EXPECT_EQ(RowText(2).substr(11, 10), "Menu\xCD\xCD\xCD\xCD\xCD\xCD");
  EXPECT_EQ(CellChar(2, 21), 0xBB);
  EXPECT_EQ(CellChar(5, 10), 0xC8);
  EXPECT_EQ(CellChar(5, 21), 0xBC);
  EXPECT_EQ(CellAttr(3, 22), 0x00) << "shadow";
  EXPECT_EQ(CellAttr(6, 12), 0x00) << "shadow row";
  EXPECT_EQ(CellAttr(2, 22), 0x07) << "no shadow beside the top line";
  // Items: "Open" normal with its hotkey, "Save" current, "Quit" the marked item of its circular group.
  EXPECT_EQ(RowText(3).substr(11, 4), "Open");
  EXPECT_EQ(CellAttr(3, 11), 0x74) << "normal hotkey colours";
  EXPECT_EQ(CellAttr(3, 12), 0x71);
  EXPECT_EQ(CellAttr(4, 11), 0x02) << "selected hotkey colours";
  EXPECT_EQ(CellAttr(4, 12), 0x07);
  // Cell 17 is 11 + 6, the first letter of "Quit". It has the selected colour although the current
  // item is in the other group.
  EXPECT_EQ(CellAttr(3, 17), 0x07) << "marked";
}

TEST_F(Menu_, GridsDownAndAcross) {
  ItemGrid grid;
  // Down fills column by column: index 5 is column 5 / 4 = 1, row 5 % 4 = 1, and each column is 5
  // + 1 = 6 cells further right. Item 4 heads the second column, so it carries the group-start bit
  // that item 5 lacks.
  ASSERT_EQ(BuildItemGridDown(grid, 3, 4, 5, 1, 6, 0), 12);
  EXPECT_EQ(grid.items[5].row, 1);
  EXPECT_EQ(grid.items[5].column, 6);
  EXPECT_EQ(grid.items[4].flags, 0x0841);
  EXPECT_EQ(grid.items[5].flags, 0x0840);
  EXPECT_EQ(grid.items[5].movement, 0x0A);
  EXPECT_EQ(grid.items[5].text, grid.Text(5));
  EXPECT_EQ(grid.Text(5)[0], 0);
  ItemGrid across;
  // Across fills row by row: index 5 is row 5 / 3 = 1, column 5 % 3 = 2, which is cell 12. Each
  // row is now a group, so item 3 starts one.
  ASSERT_EQ(BuildItemGridAcross(across, 3, 4, 5, 1, 6, 3), 12);
  EXPECT_EQ(across.items[5].row, 1);
  EXPECT_EQ(across.items[5].column, 12);
  EXPECT_EQ(across.items[3].flags, 0x08C1);
  EXPECT_EQ(across.items[5].movement, 0x05);
  EXPECT_EQ(across.items[5].text, nullptr) << "no text buffers of its own";
  EXPECT_EQ(BuildItemGridDown(grid, 0, 4, 5, 1, 6, 0), 0);

  // Ten items down three columns of four: Right from the last column comes
  // back to the first at the same row; into a short column it is cut.
  const char* names[] = {"a0", "a1", "a2", "a3", "b0", "b1", "b2", "b3", "c0", "c1"};
  ASSERT_EQ(BuildItemGridDown(grid, 3, 4, 3, 1, 4, 0), 12);
  // Two characters are copied without a terminator, so the zero that ends each text must already
  // be in its buffer.
  for (int i = 0; i < 10; ++i) std::copy_n(names[i], 2, grid.Text(i));
  // Item 9 is c1, and Right wraps to a1, item 1. From a3, two Rights pass b3 and reach the short
  // column, where row 3 is cut to c1. Left from a0 wraps to c0, item 8. Typing c from b1 finds c0,
  // the first of the two items with that hotkey.
  struct Step {
    int start;
    const char* keys;
    int current;
  } steps[] = {
      {9, "Right\nEnter", 1}, {3, "Right\nRight\nEnter", 9}, {0, "Left\nEnter", 8}, {5, "text:c\nEnter", 8}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    for (int i = 0; i < 10; ++i) grid.items[std::size_t(i)].hotkey = std::uint8_t(names[i][0] - 0x20);
    menu = MenuDescriptor{};
    menu.items = grid.items.data();
    // Twelve items are laid out but the last two have no text, so selection stops at index 9.
    menu.lastSelectable = 9;
    menu.layoutCount = 12;
    menu.current = std::uint8_t(s.start);
    menu.controlFlags = kMenuLayOut | kMenuDrawItems | kMenuRunLoop;
    Script(s.keys);
    ASSERT_EQ(RunMenuWindow(style, menu), 0);
    EXPECT_EQ(menu.current, s.current);
    EXPECT_EQ(menu.result, kResultEnter);
  }
}

}  // namespace
}  // namespace toolkit
