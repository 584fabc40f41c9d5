// The course builder against a reading of the stored format written here
// from its description: record 0, the allocation table, the directory, the
// section header and the frame stream.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "coursebuild.h"
#include "cp866.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Works out each offset itself instead of calling the builder, so a layout error there cannot
// cancel out here. It holds only a reference, so the bytes must outlive the Reader.
struct Reader {
  const Bytes& f;
  // Low byte first, and signed, so that the table marks -1 and -2 read back as negative numbers.
  int Word(std::size_t at) const { return std::int16_t(f[at] | (f[at + 1] << 8)); }
  int Records() const { return int((f.size() + 511) / 512); }
  // The table starts at record 1 with 256 two-byte entries to a record: block 300 is entry 44 of
  // record 2, at byte 1024 + 88 = 1112.
  int Entry(int b) const { return Word(std::size_t(1 + b / 256) * 512 + std::size_t(b % 256) * 2); }
  // The bytes of a chain, block after block.
  Bytes Chain(int first) const {
    Bytes out;
    // No chain can be longer than the file has records, so the guard ends the walk even if the
    // entries form a loop.
    for (int b = first, guard = 0; guard < Records(); ++guard) {
      out.insert(out.end(), f.begin() + b * 512, f.begin() + b * 512 + 512);
      int next = Entry(b);
      if (next <= 0) break;
      b = next;
    }
    return out;
  }
  int FirstDirectoryBlock() const {
    // Record 0 and the table's own records are marked -1, so the first other entry is the
    // directory, wherever the table ends.
    for (int b = 0; b < Records(); ++b)
      if (Entry(b) != -1) return b;
    return -1;
  }
  std::map<std::string, int> Sections() const {
    std::map<std::string, int> out;
    Bytes dir = Chain(FirstDirectoryBlock());
    // An entry is 16 bytes: the name in 0-7, the header's block in 8-9 and a state in 14. State 1
    // is collected, 3 or more ends the list, and others are skipped. Names keep their padding
    // blanks, so lookups need all eight characters.
    for (std::size_t e = 0; e + 16 <= dir.size(); e += 16) {
      if (dir[e + 14] >= 3) break;
      if (dir[e + 14] == 1)
        out[std::string(dir.begin() + e, dir.begin() + e + 8)] = dir[e + 8] | (dir[e + 9] << 8);
    }
    return out;
  }
};

const char* kDescription = R"(
date 27/12/26
spare 3
section INTRO
  limit 2
  time 600
  password ключ
  statistics 1
  frame 1
    mode 1
    colour 0x1F
    branch 0 2 : *механизм*
    branch 1 1 OTHER : \x01x
    |Что такое механизм?
    |    ....
    attr 1 1 3 0x4E
  frame 2
    nobranch
section OTHER
  frame 7
    flags 0x04
    |A
)";

TEST(CourseBuild, LayoutReadsBackFromTheFormat) {
  coursebuild::Course c = coursebuild::ParseDescription(kDescription);
  Bytes f = coursebuild::BuildCourse(c);
  Reader r{f};
  ASSERT_EQ(f.size() % 512, 0u);
  const int n = r.Records();
  // Record 0, table record 1, directory, 2 headers, 3 single-block frames, 3 spare.
  EXPECT_EQ(n, 1 + 1 + 1 + 2 + 3 + 3);
  EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 16), "27/12/26");
  EXPECT_EQ(r.Word(32), 0);
  EXPECT_EQ(r.Entry(0), -1);
  EXPECT_EQ(r.Entry(1), -1);
  int free_blocks = 0;
  // Entries past the end of the file are -2 as well, so only those below n count as spare blocks.
  for (int b = 0; b < 256; ++b) free_blocks += r.Entry(b) == -2 && b < n;
  EXPECT_EQ(free_blocks, 3);
  for (int b = n; b < 256; ++b) EXPECT_EQ(r.Entry(b), -2);

  auto sections = r.Sections();
  ASSERT_EQ(sections.size(), 2u);
  const int header = sections.at("INTRO   ");
  const std::size_t h = std::size_t(header) * 512;
  EXPECT_EQ(r.Word(h + 256), 2);
  EXPECT_EQ(r.Word(h + 258), 600);
  EXPECT_EQ(f[h + 307], 1);
  // The stored password: blank-padded, decreased by the key, reversed.
  std::string clear = cp866::Text("ключ    ");
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(f[h + 286 + i], std::uint8_t(std::uint8_t(clear[7 - i]) - coursebuild::PasswordKey()));
  // The header opens with one word per frame number, the frame's first block: frame k is at byte 2
  // * (k - 1), and 0 means there is no such frame.
  EXPECT_EQ(r.Word(h + 2), r.Word(h) + 1);  // frame 2 follows frame 1
  EXPECT_EQ(r.Word(h + 4), 0);              // no frame 3

  // Frame 1's stream.
  Bytes s = r.Chain(r.Word(h));
  EXPECT_EQ(s[0], 21);
  EXPECT_EQ(s[1], 1);
  EXPECT_EQ(s[2], 0);
  EXPECT_EQ(s[6], 1);
  EXPECT_EQ(s[7], 0x1F);
  std::size_t p = 20;
  std::string pattern = cp866::Text("*механизм*");
  // A branch is a length byte, the pattern, the value, the target section and the target frame
  // less one.
  EXPECT_EQ(s[p], pattern.size());
  EXPECT_EQ(std::string(s.begin() + p + 1, s.begin() + p + 1 + pattern.size()), pattern);
  p += 1 + pattern.size();
  EXPECT_EQ(s[p], 0);      // value
  EXPECT_EQ(s[p + 1], 0);  // current section
  EXPECT_EQ(s[p + 2], 1);  // frame 2 stored as 1
  p += 3;
  // A named section puts its eight characters where the first branch has a single 0, so this
  // branch takes 1 + 2 + 1 + 8 + 1 = 13 bytes.
  EXPECT_EQ(s[p], 2);
  EXPECT_EQ(s[p + 1], 1);
  EXPECT_EQ(s[p + 2], 'x');
  EXPECT_EQ(s[p + 3], 1);
  EXPECT_EQ(std::string(s.begin() + p + 4, s.begin() + p + 12), "OTHER   ");
  EXPECT_EQ(s[p + 12], 0);
  p += 13;
  // 127 stands where the next pattern length would be and closes the branch table.
  EXPECT_EQ(s[p++], 127);
  // Text plane: decode the codes into 1920 cells.
  std::string cells;
  while (true) {
    std::uint8_t code = s[p++];
    if (code == 2) break;
    // Code 1 is a run: the character comes first, then its count.
    if (code == 1) {
      cells.append(s[p + 1], char(s[p]));
      p += 2;
    } else {
      cells += char(code);
    }
  }
  // The stream may stop after the last text, so the rest of the 24 x 80 cells are filled with
  // blanks.
  cells.resize(1920, ' ');
  EXPECT_EQ(cells.substr(0, 80), cp866::Text("Что такое механизм?") + std::string(61, ' '));
  EXPECT_EQ(cells.substr(80, 8), "    ....");
  // Colour list: three cells, then an end cell number.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s[p] | (s[p + 1] << 8), 1 + k);
    EXPECT_EQ(s[p + 2], 0x4E);
    p += 3;
  }
  EXPECT_EQ(s[p] | (s[p + 1] << 8), 0);

  // Frame 2 has no branch table and no planes.
  Bytes s2 = r.Chain(r.Word(h + 2));
  EXPECT_EQ(s2[2], 1);
  EXPECT_EQ(s2[6], 0);
}

TEST(CourseBuild, LongFrameSpansBlocksAndTableGrows) {
  std::string d = "spare 300\nsection S\n  frame 1\n";
  for (int i = 0; i < 24; ++i) {
    d += "    |";
    // Alternating letters leave no run longer than two, at the row joins, so run coding cannot
    // shrink the 1920 characters into one 512-byte block.
    for (int k = 0; k < 80; ++k) d += char('A' + (k + i) % 2);
    d += "\n";
  }
  Bytes f = coursebuild::BuildCourse(coursebuild::ParseDescription(d));
  Reader r{f};
  EXPECT_GT(r.Records(), 256);
  EXPECT_EQ(r.Entry(2), -1);  // two table records
  const int header = r.Sections().at("S       ");
  const int first = r.Word(std::size_t(header) * 512);
  EXPECT_GT(r.Entry(first), 0);  // the frame takes more than one block
}

TEST(CourseBuild, DescriptionFaultsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"frame 1\n", "line 1"},
      {"section S\n  frame 1\n  bogus 3\n", "line 3: unknown word 'bogus'"},
      {"section TOOLONGNAME\n", "section name"},
      {"section S\nframe 1\nbranch 0 x\n", "line 3"},
  };
  for (const Case& c : cases) {
    // A description accepted without an exception is a failure too. Only part of the message is
    // compared, so its other wording may change.
    try {
      coursebuild::ParseDescription(c.text);
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
