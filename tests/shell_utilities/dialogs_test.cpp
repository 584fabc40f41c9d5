// The small dialogs beside the field editor: yes/no, digit texts, and the
// editor's own record when the caller gives none.
#include <gtest/gtest.h>

#include <string>

#include "pc_fixture.h"
#include "shell/field_editor.h"

using namespace shell;

namespace {

Text80 TextOf(const std::string& s) {
  Text80 text = BlankText80();
  for (std::size_t i = 0; i < s.size() && i < text.size(); ++i) text[i] = s[i];
  return text;
}

class YesNo : public PcTest {};

TEST_F(YesNo, TheLettersOfYesInBothLayouts) {
  // Д д Y y L l Н н with the scan codes of their keys; then keys that are no.
  const std::uint16_t yes[] = {0x2684, 0x26A4, 0x1559, 0x1579, 0x264C, 0x266C, 0x158D, 0x15AD};
  for (std::uint16_t word : yes) {
    Type({word});
    EXPECT_TRUE(AskYesNo()) << std::hex << word;
  }
  const std::uint16_t no[] = {0x011B, 0x1C0D, 0x314E, 0x316E, 0x1E61, 0x3920, 0x3B00, 0x15A3, 0x2685};
  for (std::uint16_t word : no) {
    Type({word});
    EXPECT_FALSE(AskYesNo()) << std::hex << word;
  }
}

TEST(TextToInt, SignsDigitsAndWrapping) {
  EXPECT_EQ(TextToInt(TextOf("  -12")), -12);
  EXPECT_EQ(TextToInt(TextOf("12ab")), 12);
  EXPECT_EQ(TextToInt(TextOf("")), 0);
  EXPECT_EQ(TextToInt(TextOf("40000")), -25536);
  EXPECT_EQ(TextToInt(TextOf("+7")), 7);
  EXPECT_EQ(TextToInt(TextOf("- 5")), 0) << "a blank after the sign ends the digits";
  EXPECT_EQ(TextToInt(TextOf("x12")), 0);
  EXPECT_EQ(TextToInt(TextOf("32767")), 32767);
  EXPECT_EQ(TextToInt(TextOf("-32768")), -32768);
  Text80 last = BlankText80();
  last[79] = '9';
  EXPECT_EQ(TextToInt(last), 9) << "a digit in position 80";
}

TEST(IntToText, DigitsFromThePosition) {
  Text80 text = BlankText80();
  int position = 3;
  IntToText(position, 0, text);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(std::string(text.data(), 4), "  0 ");
  position = 5;
  IntToText(position, 32767, text);
  EXPECT_EQ(position, 9) << "ends on the last digit";
  EXPECT_EQ(std::string(text.data(), 10), "  0 32767 ");
  position = 79;
  IntToText(position, 123, text);
  EXPECT_EQ(text[78], '1');
  EXPECT_EQ(text[79], '2');
  EXPECT_EQ(position, 81) << "digits past position 80 are not written";
}

// IntToText and TextToInt agree on every 16-bit value, as the integer
// dialog writes and reads them.
TEST(IntToText, ReadBackByTextToInt) {
  for (int v = -32768; v <= 32767; v += 7) {
    Text80 text = BlankText80();
    int position = 1;
    if (v < 0) {
      text[0] = '-';
      position = 2;
    }
    IntToText(position, v < 0 ? -v : v, text);
    ASSERT_EQ(TextToInt(text), v);
  }
}

class EditWithoutRecord : public PcTest {};

TEST_F(EditWithoutRecord, WideFieldModeZeroAndANewLine) {
  toolkit::ConsoleGotoRowCol(3, 0);
  // a, b, F2 (ignored in mode 0), Enter.
  Type({0x1E61, 0x3062, 0x3C00, 0x1C0D});
  Text80 text = TextOf("old");
  EditField(nullptr, text);
  EXPECT_EQ(std::string(text.data(), 4), "ab  ");
  EXPECT_EQ(RowText(3).substr(0, 3), "ab ");
  std::uint16_t cursor = M().ReadWord(0x40, 0x50);
  EXPECT_EQ(cursor, 0x0400) << "the new line after Enter";
}

TEST_F(EditWithoutRecord, RecordCarriesInsertModeAndLastDeleted) {
  FieldControl control;
  control.width = 10;
  Text80 text = BlankText80();
  // x y Backspace F4 Enter: y is the last deleted, insert mode is on at the end.
  Type({0x2D78, 0x1579, 0x0E08, 0x3E00, 0x1C0D});
  EditField(&control, text);
  EXPECT_EQ(control.lastDeleted, 'y');
  EXPECT_EQ(control.options & kFieldInsert, kFieldInsert);
  EXPECT_EQ(control.length, 1);
  // Second edit, text kept: Left, then F5 inserts the y before the x.
  control.options |= kFieldKeepText;
  Type({0x4B00, 0x3F00, 0x1C0D});
  EditField(&control, text);
  EXPECT_EQ(std::string(text.data(), 3), "yx ");
}

}  // namespace
