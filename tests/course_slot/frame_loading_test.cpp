// Loading frames: stream bytes, laid out as the frame stream format
// describes them, against the header, branch table, text cells and colour
// cells the slot holds afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "slot_fixture.h"

namespace {

using slot_fixture::Bytes;
using slot_fixture::Name8;

struct Entry {
  std::string pattern;
  int value;
  std::string section;
  int frame;
};

struct StreamCase {
  const char* name;
  std::map<int, int> header;  // header bytes 1 to 19
  Bytes raw;                  // the stream after the header
  std::string text;           // the first cells; every later cell is a blank
  int baseAttribute;          // header byte 7 after loading and the colour of unlisted cells; -1: not checked
  std::vector<std::pair<int, int>> colours;  // (cell from 1, attribute)
  std::vector<Entry> entries;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

Bytes Repeat(std::uint8_t byte, int count) { return Bytes(std::size_t(count), byte); }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The colour list of the cut-off case: triples for cells 1 to 163, then a
// lone low byte that fills the frame's only block.
Bytes CutColourList() {
  Bytes out = {'A', 2};
  for (int cell = 1; cell <= 163; ++cell) out.insert(out.end(), {std::uint8_t(cell), 0, 0x4F});
  out.push_back(0x10);
  return out;
}

std::vector<std::pair<int, int>> CutColourCells() {
  std::vector<std::pair<int, int>> cells;
  for (int cell = 1; cell <= 163; ++cell) cells.push_back({cell, 0x4F});
  cells.push_back({164, 0x1E});
  cells.push_back({514, 0x1E});  // 2 + 2 * 256: what bytes past the end would name
  return cells;
}

// 23 entries of 84 bytes, more than the 1920 bytes of the table, no end mark.
Bytes OverfullTable() {
  Bytes out;
  for (int k = 0; k < 22; ++k) out = Cat({out, {80}, Repeat('p', 80), {1, 0, 3}});
  return Cat({out, {80}, Repeat('q', 80), {5, 0, 6}, Str("T"), {2}});
}

std::vector<Entry> OverfullEntries() {
  return std::vector<Entry>(22, Entry{std::string(80, 'p'), 1, "SYSTEM  ", 4});
}

// Entries that fill the frame's only block exactly: five of 84 bytes and one
// of 72. Past the block every byte reads as 2, so the table fills with
// entries of 2s until it is full.
Bytes TableCutByTheChainEnd() {
  Bytes out;
  for (int k = 0; k < 5; ++k) out = Cat({out, {80}, Repeat('p', 80), {1, 0, 0}});
  return Cat({out, {68}, Repeat('r', 68), {0, 0, 9}});
}

std::vector<Entry> TableCutByTheChainEndEntries() {
  std::vector<Entry> entries(5, Entry{std::string(80, 'p'), 1, "SYSTEM  ", 1});
  entries.push_back({std::string(68, 'r'), 0, "SYSTEM  ", 10});
  // (1920 - 492) / 13 whole entries of 2s.
  for (int k = 0; k < 109; ++k) entries.push_back({"\x02\x02", 2, std::string(8, '\x02'), 3});
  return entries;
}

class StreamBytes : public slot_fixture::SlotTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamBytes, LoadIntoTheSlot) {
  const StreamCase& c = GetParam();
  coursebuild::Course course;
  coursebuild::Section section;
  section.name = "SYSTEM";
  coursebuild::Frame frame;
  frame.number = 1;
  for (auto [index, value] : c.header) {
    frame.header[index] = std::uint8_t(value);
    frame.header_set[index] = true;
  }
  frame.has_raw = true;
  frame.raw = c.raw;
  section.frames.push_back(frame);
  course.sections.push_back(section);
  Open(course);
  Load("SYSTEM", 1);

  std::string expected = c.text;
  expected.resize(shell::kPlaneCells, ' ');
  EXPECT_EQ(TextPlane(), expected);

  if (c.baseAttribute >= 0) {
    EXPECT_EQ(slot_.header.colour(), c.baseAttribute);
    std::vector<int> attributes(shell::kPlaneCells, c.baseAttribute);
    for (auto [cell, attribute] : c.colours) attributes[std::size_t(cell - 1)] = attribute;
    for (int i = 0; i < shell::kPlaneCells; ++i) {
      ASSERT_EQ((*slot_.colourPlane)[std::size_t(i)], attributes[std::size_t(i)]) << "cell " << i + 1;
    }
  }

  std::vector<shell::BranchEntry> entries = shell::UnpackBranchTable(slot_);
  ASSERT_EQ(entries.size(), c.entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string pattern = c.entries[i].pattern;
    pattern.resize(80, ' ');
    EXPECT_EQ(std::string(entries[i].pattern.data(), 80), pattern) << "entry " << i;
    EXPECT_EQ(entries[i].value, c.entries[i].value) << "entry " << i;
    EXPECT_EQ(std::string(entries[i].section.data(), 8), c.entries[i].section) << "entry " << i;
    EXPECT_EQ(entries[i].frame, c.entries[i].frame) << "entry " << i;
  }
  for (auto [index, value] : c.header) {
    if (index != 7) {
      EXPECT_EQ(slot_.header.bytes[std::size_t(index)], value) << "header byte " << index;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, StreamBytes,
    ::testing::Values(
        StreamCase{"RunOfZeroWritesNothing", {{2, 1}, {6, 1}}, {1, 'A', 0, 'B', 2}, "B", 0x1E, {}, {}},
        StreamCase{
            "RunOf255", {{2, 1}, {6, 1}}, {1, 'A', 255, 'B', 2}, std::string(255, 'A') + "B", 0x1E, {}, {}},
        StreamCase{"RunOverTheLastCell",
                   {{2, 1}, {6, 1}},
                   Cat({Repeat(0, 0), {1,   'A', 255, 1,   'A', 255, 1,   'A', 255, 1,   'A', 255, 1,
                                       'A', 255, 1,   'A', 255, 1,   'A', 255, 1,   'B', 200, 2}}),
                   std::string(1785, 'A') + std::string(135, 'B'),
                   0x1E,
                   {},
                   {}},
        StreamCase{"CodesOneAndTwoAsCharactersOnlyInRuns",
                   {{2, 1}, {6, 1}},
                   {'a', 1, 2, 3, 'b', 2, 'c'},
                   "a\x02\x02\x02"
                   "b",
                   0x1E,
                   {},
                   {}},
        StreamCase{"ColourList",
                   {{2, 1}, {6, 1}, {7, 0x2E}},
                   {'A', 'B', 2, 3, 0, 0x4F, 0x80, 0x07, 0x5F, 0x81, 0x07, 3, 0, 0x11},
                   "AB",
                   0x2E,
                   {{3, 0x4F}, {1920, 0x5F}},
                   {}},
        StreamCase{"ColourListStartingWithCellZero",
                   {{2, 1}, {6, 1}, {7, 0x2E}},
                   {'A', 2, 0, 0, 5, 0, 0x4F},
                   "A",
                   0x2E,
                   {},
                   {}},
        StreamCase{"DefaultColoursReadNoList", {{2, 1}, {6, 1}}, {'A', 2, 3, 0, 0x4F}, "A", 0x1E, {}, {}},
        StreamCase{"FrameWithoutPlanes", {{2, 1}}, {'A', 2}, "", -1, {}, {}},
        StreamCase{"BranchEntries",
                   {{6, 1}},
                   Cat({{3, 'a', 'b', 'c', 0, 0, 4}, {2, 'x', 'y', 1}, Str("OTHER   "), {0, 127, 'T', 2}}),
                   "T",
                   0x1E,
                   {},
                   {{"abc", 0, "SYSTEM  ", 5}, {"xy", 1, "OTHER   ", 1}}},
        StreamCase{"NoBranchTableFlag",
                   {{2, 1}, {6, 1}},
                   {3, 'a', 'b', 'c', 2},
                   "\x03"
                   "abc",
                   0x1E,
                   {},
                   {}},
        StreamCase{"PatternLongerThan80",
                   {{6, 1}},
                   Cat({{90}, Repeat('p', 90), {1, 0, 2}, {2, 'x', 'y', 0, 0, 0}, {127, 'T', 2}}),
                   "T",
                   0x1E,
                   {},
                   {{std::string(80, 'p'), 1, "SYSTEM  ", 3}, {"xy", 0, "SYSTEM  ", 1}}},
        StreamCase{"TableWithoutEndMark",
                   {{6, 1}},
                   OverfullTable(),
                   std::string(9, 'q') + std::string("\x05\x00\x06T", 4),
                   0x1E,
                   {},
                   OverfullEntries()},
        StreamCase{
            "ChainEndsInTheText", {{2, 1}, {6, 1}}, {'A', 'B'}, "AB" + std::string(490, '\0'), 0x1E, {}, {}},
        StreamCase{"ChainEndsInTheBranchTable",
                   {{6, 1}},
                   TableCutByTheChainEnd(),
                   "",
                   0x1E,
                   {},
                   TableCutByTheChainEndEntries()},
        StreamCase{"ColourListCutByTheChainEnd",
                   {{2, 1}, {6, 1}, {7, 0x1E}},
                   CutColourList(),
                   "A",
                   0x1E,
                   CutColourCells(),
                   {}}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

using FrameLoading = slot_fixture::SlotTest;

// The picture's bytes stay in the stream buffer, the restart position on the first of them.
TEST_F(FrameLoading, PictureBytesAreReadPastNotLost) {
  Open("section SYSTEM\nframe 1\nnobranch\n|T\npicture AA BB CC\n");
  Load("SYSTEM", 1);
  EXPECT_TRUE(slot_.header.hasPicture());
  const int at = slot_.restartPosition;
  ASSERT_GE(at, 21);
  EXPECT_EQ((*slot_.streamBuffer)[std::size_t(at - 1)], 0xAA);
  EXPECT_EQ((*slot_.streamBuffer)[std::size_t(at)], 0xBB);
  EXPECT_EQ(TextPlane().substr(0, 2), "T ");
}

// A colour list that ends anywhere in its block or across the block's end:
// every cell it names gets its colour, and the picture's bytes follow the
// list's end mark.
TEST_F(FrameLoading, PictureBytesFollowTheColourList) {
  for (int entries = 155; entries <= 175; ++entries) {
    std::string colours = "colours";
    for (int cell = 1; cell <= entries; ++cell)
      colours += " " + std::to_string(cell * 7) + " " + std::to_string(cell % 100 + 1);
    Open("section SYSTEM\nframe 1\nnobranch\ncolour 30\n|T\n" + colours + "\npicture AA BB CC\n");
    Load("SYSTEM", 1);
    for (int cell = 1; cell <= entries; ++cell)
      ASSERT_EQ((*slot_.colourPlane)[std::size_t(cell * 7 - 1)], cell % 100 + 1)
          << entries << " entries, cell " << cell;
    EXPECT_EQ((*slot_.colourPlane)[1], 30) << entries;
    const int at = slot_.restartPosition;
    ASSERT_GE(at, 1) << entries;
    ASSERT_LE(at, 511) << entries;
    EXPECT_EQ((*slot_.streamBuffer)[std::size_t(at - 1)], 0xAA) << entries << " entries";
    EXPECT_EQ((*slot_.streamBuffer)[std::size_t(at)], 0xBB) << entries << " entries";
  }
}

TEST_F(FrameLoading, StartPositionAfterPadding) {
  Open("section SYSTEM\nframe 1\nnobranch\npad 5\n|Pad\n");
  Load("SYSTEM", 1);
  EXPECT_EQ(slot_.header.startPosition(), 26);
  EXPECT_EQ(TextPlane().substr(0, 4), "Pad ");
}

// A frame longer than a block continues in the chain's next block.
TEST_F(FrameLoading, FrameOverSeveralBlocks) {
  std::string description = "section SYSTEM\nframe 1\nnobranch\n";
  for (int row = 0; row < 24; ++row) {
    std::string line;
    for (int c = 0; c < 80; ++c) line += char('!' + (row * 7 + c * 3) % 90);
    description += "|" + line + "\n";
  }
  Open(description);
  Load("SYSTEM", 1);
  for (int row = 0; row < 24; ++row) {
    for (int c = 0; c < 80; ++c) {
      ASSERT_EQ(TextPlane()[std::size_t(row * 80 + c)], char('!' + (row * 7 + c * 3) % 90))
          << row << "," << c;
    }
  }
}

// The colour plane of a frame without planes is the one of the frame before.
TEST_F(FrameLoading, FrameWithoutPlanesKeepsTheColours) {
  Open("section SYSTEM\nframe 1\nnobranch\ncolour 0x4F\n|A\nframe 2\nnobranch\n");
  Load("SYSTEM", 1);
  Load("SYSTEM", 2);
  EXPECT_EQ((*slot_.colourPlane)[0], 0x4F);
  EXPECT_EQ(TextPlane(), std::string(shell::kPlaneCells, ' '));
}

TEST_F(FrameLoading, SameSectionTwiceReadsItsHeaderOnce) {
  Open("section SYSTEM\nframe 1\n|one\nframe 2\n|two\nsection OTHER\nframe 1\n|other\n");
  shell::GotoFrame(slot_, Name8("SYSTEM"), 1);
  const int first = slot_.frameBlock;
  // Frame 2's word in the buffer now names frame 1's block: a header read
  // again would undo that.
  (*slot_.sectionHeader)[2] = std::uint8_t(first);
  (*slot_.sectionHeader)[3] = std::uint8_t(first >> 8);
  shell::GotoFrame(slot_, Name8("SYSTEM"), 2);
  EXPECT_EQ(slot_.frameBlock, first);
  shell::GotoFrame(slot_, Name8("OTHER"), 1);
  shell::LoadFrame(slot_);
  EXPECT_EQ(TextPlane().substr(0, 5), "other");
  EXPECT_EQ(std::string(slot_.sectionName.data(), 8), "OTHER   ");
}

// Freed buffers are made again when next needed, and the header is read into them.
TEST_F(FrameLoading, SectionHeaderReadAgainAfterTheBuffersWereFreed) {
  Open("section SYSTEM\nframe 1\n|one\nframe 2\n|two\n");
  Load("SYSTEM", 1);
  shell::FreeFrameBuffers(slot_);
  ASSERT_FALSE(slot_.sectionHeader);
  Load("SYSTEM", 2);
  EXPECT_EQ(TextPlane().substr(0, 4), "two ");
}

TEST_F(FrameLoading, InitialisedSlot) {
  Open("section SYSTEM\nframe 1\n|one\n");
  EXPECT_EQ(slot_.currentFrame, 1);
  EXPECT_EQ(std::string(slot_.sectionName.data(), 8), "        ");
  EXPECT_EQ(slot_.rendererFlags, 0x06);
  EXPECT_EQ(slot_.textAttributeFlags, shell::kAttrStartupColours);
  EXPECT_EQ(slot_.caseFolding, 1);
  EXPECT_EQ(slot_.areaFound, 1);
  for (float v : slot_.variables) EXPECT_EQ(v, 0.0f);
  EXPECT_GT(slot_.container.firstDirectoryBlock, 0);
}

// A section or frame that cannot be found ends the program after a key.
class Missing : public slot_fixture::SlotTest,
                public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(Missing, EndsWithItsExitCode) {
  Open("section SYSTEM\nframe 1\n|one\nframe 3\n|three\n");
  ASSERT_TRUE(pc::TheMachine().PushKey(0x1C0D));
  const auto [section, frame] = GetParam();
  const int code = std::string(section) == "SYSTEM" ? 101 : 100;
  EXPECT_EXIT(shell::GotoFrame(slot_, Name8(section), frame), ::testing::ExitedWithCode(code), "");
}

INSTANTIATE_TEST_SUITE_P(
    SectionsAndFrames, Missing,
    ::testing::Values(std::pair<const char*, int>{"NOSUCH", 1}, std::pair<const char*, int>{"SYSTEM", 2},
                      std::pair<const char*, int>{"SYSTEM", 0}, std::pair<const char*, int>{"SYSTEM", 129},
                      std::pair<const char*, int>{"SYSTEM", -1}, std::pair<const char*, int>{"SYSTEM", 256}));

}  // namespace
