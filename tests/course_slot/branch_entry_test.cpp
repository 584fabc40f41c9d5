// Packed branch-table entries: packing and unpacking against the byte
// layout of the frame stream, the table's end, and the choice of an entry
// from a loaded frame's table.
#include <gtest/gtest.h>

#include <string>

#include "answer_matching.h"
#include "cp866/cp866.h"
#include "slot_fixture.h"
#include "toolkit/keys.h"

namespace {

using slot_fixture::Name8;

// Branch entries are packed into a table of 1920 bytes, unpacked again, and finally used to choose
// the next frame for an answer or key. One position is passed from call to call and moves past
// each entry, staying where it is at the end mark. The current section's name goes into both
// directions, because an entry for that section stores a single 0 byte in place of the eight
// characters.
shell::BranchEntry Entry(const std::string& pattern, int value, const std::string& section, int frame) {
  shell::BranchEntry e;
  std::string bytes = cp866::Text(pattern);
  std::copy(bytes.begin(), bytes.end(), e.pattern.begin());
  e.value = std::uint16_t(value);
  e.section = Name8(section);
  e.frame = std::uint16_t(frame);
  return e;
}

TEST(BranchEntries, PackedBytes) {
  shell::PackedBranchTable table;
  // Filling the table with the end mark leaves one behind the last packed entry.
  table.fill(shell::kBranchTableEnd);
  int position = 0;
  ASSERT_TRUE(shell::PackBranchEntry(table, position, Name8("LESSON"), Entry("ab  ", 1, "LESSON", 7)));
  ASSERT_TRUE(shell::PackBranchEntry(table, position, Name8("LESSON"), Entry("", 0, "OTHER", 256)));
  // The first entry drops its trailing blanks and takes 6 bytes: length 2, the two letters, value
  // 1, section 0 and frame 7 stored as 6. The empty pattern of the second is kept as one blank,
  // and with the section written out it takes 12. Frames are stored less one, so 256 fits a byte
  // as 255.
  const std::uint8_t expected[] = {2,   'a', 'b', 1,   0,   6,   1,   ' ', 0,  'O',
                                   'T', 'H', 'E', 'R', ' ', ' ', ' ', 255, 127};
  EXPECT_EQ(position, 18);
  for (std::size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(table[i], expected[i]) << "byte " << i;

  position = 0;
  shell::BranchEntry e;
  // Unpacking under another section name shows that the 0 byte takes the name given now, not the
  // one used for packing.
  ASSERT_TRUE(shell::UnpackBranchEntry(table, position, Name8("CURRENT"), e));
  EXPECT_EQ(std::string(e.pattern.data(), 3), "ab ");
  EXPECT_EQ(std::string(e.section.data(), 8), "CURRENT ") << "a 0 section byte is the current section";
  EXPECT_EQ(e.frame, 7);
  ASSERT_TRUE(shell::UnpackBranchEntry(table, position, Name8("CURRENT"), e));
  EXPECT_EQ(std::string(e.section.data(), 8), "OTHER   ");
  EXPECT_EQ(e.frame, 256);
  EXPECT_FALSE(shell::UnpackBranchEntry(table, position, Name8("CURRENT"), e)) << "the end mark";
  EXPECT_EQ(position, 18);
}

TEST(BranchEntries, WalkStopsAtTheTableEnd) {
  shell::PackedBranchTable table;
  table.fill('x');  // no end mark anywhere
  int position = 0;
  shell::BranchEntry e;
  int count = 0;
  while (shell::UnpackBranchEntry(table, position, Name8("S"), e)) ++count;
  // Length 'x' (120) is taken as 80: entries of 1 + 80 + 1 + 8 + 1 bytes.
  EXPECT_EQ(count, 1920 / 91);
  // The 21 entries end at 1911, and the 9 bytes left cannot hold another.
  EXPECT_LE(position, 1920);
  position = 1919;
  EXPECT_FALSE(shell::UnpackBranchEntry(table, position, Name8("S"), e));
  position = 1920;
  EXPECT_FALSE(shell::UnpackBranchEntry(table, position, Name8("S"), e));
  EXPECT_FALSE(shell::PackBranchEntry(table, position, Name8("S"), Entry("a", 0, "S", 1)));
  // This entry needs 5 bytes: length, letter, value, section 0 and frame. From 1916 it would end
  // at 1921, one too far; from 1915 it ends exactly at 1920.
  position = 1916;
  EXPECT_FALSE(shell::PackBranchEntry(table, position, Name8("S"), Entry("a", 0, "S", 1)));
  position = 1915;
  EXPECT_TRUE(shell::PackBranchEntry(table, position, Name8("S"), Entry("a", 0, "S", 1)));
  EXPECT_EQ(position, 1920);
}

using BranchChoice = slot_fixture::SlotTest;

// The loaded frame's table, walked through the slot, chooses the entry.
TEST_F(BranchChoice, TypedAnswerAndKeyThroughTheSlot) {
  Open(
      "section LESSON\nframe 1\nmode 1\nbranch 0 2 : *механизм*\nbranch 2 5 SYSTEM : <F1>\n"
      "branch 1 3 : *\n|Что такое механизм?\n");
  Load("LESSON", 1);
  std::vector<shell::BranchEntry> entries = shell::UnpackBranchTable(slot_);
  ASSERT_EQ(entries.size(), 3u);
  const shell::BranchTable table{entries, slot_.caseFolding == 1};

  auto choose = [&](std::uint16_t key, const std::string& typed) {
    shell::Text80 answer = shell::BlankText80();
    // The code page has one byte for each character, so the number of bytes is also the length of
    // the typed answer.
    std::string bytes = cp866::Text(typed);
    std::copy(bytes.begin(), bytes.end(), answer.begin());
    std::uint16_t length = std::uint16_t(bytes.size());
    shell::BranchEntry chosen;
    chosen.frame = 0;
    shell::EvaluateBranches(table, chosen, answer, shell::StandardPatternCharacters(), key, length);
    // The section keeps its padding to eight characters, so "LESSON  2" means section LESSON,
    // frame 2.
    return std::string(chosen.section.data(), 8) + std::to_string(chosen.frame);
  };
  // The answer also fits the last entry's lone asterisk, but the earlier entry is chosen; its
  // lower-case pattern matches because the slot folds case.
  EXPECT_EQ(choose(toolkit::kKeyEnter, "это МЕХАНИЗМ"), "LESSON  2");
  EXPECT_EQ(choose(toolkit::kKeyEnter, "не знаю"), "LESSON  3");
  EXPECT_EQ(choose(toolkit::kKeyF1, ""), "SYSTEM  5");
}

}  // namespace
