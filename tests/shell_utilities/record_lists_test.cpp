// Record arrays, the scrolling list, marked windows and mouse keys on a
// freshly powered-on stand-in PC; keys are typed into the BIOS buffer and
// the mouse is moved through the driver's feed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pc/mouse_driver.h"
#include "pc_fixture.h"
#include "shell/record_lists.h"

namespace shell {
namespace {

class RecordLists : public PcTest {
 protected:
  // Records "R00" ... of 4 bytes (the last one a NUL).
  void Fill(int count) {
    FreeRecordArray(array);
    AllocateRecordArray(std::uint16_t(count), 4, array);
    ASSERT_NE(array.records, nullptr);
    for (int i = 0; i < count; ++i) {
      char text[5];
      std::snprintf(text, sizeof text, "R%02d", i);
      PutRecord(4, i, array, reinterpret_cast<const std::uint8_t*>(text));
    }
  }
  void TearDown() override { FreeRecordArray(array); }
  // The list's rows as the window shows them (the interior starts one cell in).
  std::string Shown(int row) { return RowText(row).substr(6, 3); }
  RecordArray array;
};

TEST_F(RecordLists, SortByTheCodePageBytes) {
  AllocateRecordArray(4, 2, array);
  const std::uint8_t records[] = {0x81, 0, 0x80, 0, 'Z', 0, 0x82, 0};  // Б А Z В
  for (int i = 0; i < 4; ++i) PutRecord(2, i, array, records + 2 * i);
  SortRecords(2, 4, array);
  std::uint8_t back[8];
  for (int i = 0; i < 4; ++i) GetRecord(2, i, array, back + 2 * i);
  const std::uint8_t sorted[] = {'Z', 0, 0x80, 0, 0x81, 0, 0x82, 0};
  EXPECT_EQ(std::memcmp(back, sorted, 8), 0);
}

TEST_F(RecordLists, ABlockOf64KOrMoreIsRefused) {
  AllocateRecordArray(2849, 23, array);  // 65527 bytes
  EXPECT_NE(array.records, nullptr);
  FreeRecordArray(array);
  AllocateRecordArray(2850, 23, array);  // 65550 bytes would wrap to 14
  EXPECT_EQ(array.records, nullptr);
  FreeRecordArray(array);  // a null block is left alone
}

TEST_F(RecordLists, FillListPageCutsToTheRecords) {
  Fill(5);
  toolkit::MenuItem items[4];
  EXPECT_EQ(FillListPage(items, array, 4, 5, 3, 4), 1);
  EXPECT_EQ(items[0].text, array.records + 12);
  EXPECT_EQ(items[2].text, nullptr) << "the rest of the page shows nothing";
  EXPECT_EQ(FillListPage(items, array, 4, 5, 9, 4), 3) << "a first record outside becomes 0";
  EXPECT_EQ(items[0].text, array.records);
}

TEST_F(RecordLists, PagesOfAScrollingList) {
  Fill(40);
  const std::uint16_t keys[] = {0x1C0D, 0x011B, 0};
  int selection = 17, keyIndex = 9, hotIndex = 9;
  // The list opens on records 15 to 29; PgDn, PgDn again (nothing), Space
  // (runs on), PgUp back, Down, Esc.
  Type({0x5100, 0x5100, 0x3920, 0x4900, 0x5000, 0x011B});
  ScrollList(nullptr, array, 4, 40, 2, 5, 15, 1, "", keys, selection, keyIndex, hotIndex);
  EXPECT_EQ(keyIndex, 2);
  EXPECT_EQ(hotIndex, 0);
  EXPECT_EQ(selection, 18);
  EXPECT_EQ(Shown(3), "R15");
  EXPECT_EQ(Shown(17), "R29");
  // The first page shown again last; a list starting on the last page:
  selection = 35;
  Type({0x4F00, 0x1C0D});  // End, Enter
  ScrollList(nullptr, array, 4, 40, 2, 5, 15, 1, "", keys, selection, keyIndex, hotIndex);
  EXPECT_EQ(keyIndex, 1);
  EXPECT_EQ(selection, 39);
  EXPECT_EQ(Shown(3), "R30");
  EXPECT_EQ(Shown(12), "R39");
  EXPECT_EQ(Shown(13), "   ");
}

TEST_F(RecordLists, HotLettersInBothLayouts) {
  Fill(3);
  const std::uint16_t keys[] = {0x3E00, 0};
  int selection = 0, keyIndex = 9, hotIndex = 9;
  Type({0x5000, 0x1E41 | 0, 0x2C7A});  // Down, 'A' (not hot), 'z'
  ScrollList(nullptr, array, 4, 3, 2, 5, 15, 1, "XZ", keys, selection, keyIndex, hotIndex);
  EXPECT_EQ(keyIndex, 0);
  EXPECT_EQ(hotIndex, 2);
  EXPECT_EQ(selection, 1);
  Type({0x24AE});  // 'о' on the key of J
  ScrollList(nullptr, array, 4, 3, 2, 5, 15, 1, "XJ", keys, selection, keyIndex, hotIndex);
  EXPECT_EQ(hotIndex, 2);
}

TEST_F(RecordLists, WithoutMemoryForTheItemsTheListEndsAtOnce) {
  Fill(3);
  int selection = 1, keyIndex = 0, hotIndex = 0;
  ScrollList(nullptr, array, 4, 3, 2, 5, 0, 1, "", nullptr, selection, keyIndex, hotIndex);
  EXPECT_EQ(keyIndex, -1);
  EXPECT_EQ(selection, 1);
}

TEST_F(RecordLists, MarkedWindowShowsTheRectangleAndRestoresTheScreen) {
  std::uint8_t text[1920], colours[1920];
  for (int i = 0; i < 1920; ++i) {
    text[i] = std::uint8_t('a' + i % 26);
    colours[i] = 0x1E;
  }
  text[4 * 80 + 9] = '$';   // row 5, column 10 counted from 1
  text[4 * 80 + 39] = '$';  // row 5, column 40
  text[11 * 80 + 2] = '$';  // row 12, column 3
  for (int r = 0; r < 25; ++r) M().WriteByte(0xB800, std::uint16_t(r * 160), 'Q');
  toolkit::WindowDescriptor w;
  OpenMarkedWindow(text, colours, 4, 10, w);
  EXPECT_EQ(w.firstLine, 4);
  EXPECT_EQ(w.firstColumn, 10);
  EXPECT_EQ(w.width, 29);
  EXPECT_EQ(w.height, 8);
  ASSERT_NE(w.savedBackground, nullptr);
  EXPECT_EQ(RowText(4).substr(10, 29), std::string(reinterpret_cast<char*>(text) + 4 * 80 + 10, 29));
  EXPECT_EQ(M().ReadByte(0xB800, 4 * 160 + 21), 0x1E);
  CloseMarkedWindow(w);
  EXPECT_EQ(w.savedBackground, nullptr);
  EXPECT_EQ(RowText(4).substr(10, 29), std::string(29, ' '));

  // Two marks: one row. A '$' in the last cell: nothing at all.
  std::memset(text, ' ', sizeof text);
  text[100] = '$';
  text[110] = '$';
  OpenMarkedWindow(text, colours, 0, 0, w);
  EXPECT_EQ(w.height, 1);
  EXPECT_EQ(w.width, 9);
  CloseMarkedWindow(w);
  std::memset(text, ' ', sizeof text);
  text[1919] = '$';
  OpenMarkedWindow(text, colours, 0, 0, w);
  EXPECT_EQ(w.savedBackground, nullptr);
  EXPECT_EQ(w.width, 0);
}

TEST_F(RecordLists, MouseKeys) {
  const MouseKeyTable table = {0x4B00, 0x4D00, 0x4800, 0x5000, 0, 0x4F00, 0x4900, 0x5100, 0x1C0D, 0x011B, 0};
  std::uint16_t buttons = 0;
  ASSERT_EQ(toolkit::MouseReset(buttons), 0xFFFF);
  ResetMousePoint();
  std::uint16_t key = 7;
  EXPECT_EQ(MouseToKey(key, table), 0);
  EXPECT_EQ(key, 0);
  pc::FeedMousePosition(M(), 77, 80);  // 3 units left: not yet
  EXPECT_EQ(MouseToKey(key, table), 0);
  pc::FeedMousePosition(M(), 76, 80);  // one more
  EXPECT_EQ(MouseToKey(key, table), 0x4B00);
  EXPECT_EQ(M().mouse().x, 80) << "the pointer goes back to the reference";
  pc::FeedMousePosition(M(), 72, 72);  // left and up, entry 4 is 0: up
  EXPECT_EQ(MouseToKey(key, table), 0x4800);
  pc::FeedMousePosition(M(), 88, 72);  // right and up
  EXPECT_EQ(MouseToKey(key, table), 0x4900);
  pc::FeedMouseButtons(M(), pc::kMouseLeft);
  EXPECT_EQ(MouseToKey(key, table), 0x1C0D);
  EXPECT_EQ(MouseToKey(key, table), 0) << "held, it gives its key once";
  pc::FeedMouseButtons(M(), pc::kMouseLeft | pc::kMouseMiddle);
  EXPECT_EQ(MouseToKey(key, table), 0) << "the middle button has no key";
  pc::FeedMouseButtons(M(), 0);
  EXPECT_EQ(MouseToKey(key, table), 0);
  pc::FeedMouseButtons(M(), pc::kMouseLeft);
  EXPECT_EQ(MouseToKey(key, table), 0x1C0D);
  toolkit::MouseForget();
  EXPECT_EQ(MouseToKey(key, table), 0);
}

}  // namespace
}  // namespace shell
