// Frames shown on the headless front end: each case's frame rows give the
// screen's cells and the markers the frame leaves, both with frames written
// row by row and with frames composed in memory first.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "course_files.h"
#include "cp866/cp866.h"
#include "headless.h"

namespace {

using frame_fixture::CourseFolder;
using frame_fixture::StartupHead;

// Marker character '@', input-slot character '_', words for the commands 3
// to 49, then the words PAGE and TAB at positions 50 and 51, where no
// command applies, so their tokens show as written. Then the attribute
// switches and the slot lines.
std::string Vocabulary() {
  std::string v = "\\\n@\"\n_\"\n";
  for (int n = 3; n <= 49; ++n) v += "W" + std::to_string(n) + "\"\n";
  return v + "PAGE\"\nTAB\"\n\\\n~\n!\n%\n&\nCOURSE\n-\nSYSTEM\n";
}
const std::string kVocabulary = Vocabulary();

struct Shown {
  headless::Screen screen;
  std::vector<std::string> markers;
  int exitCode = -1;
};

Shown ShowFrames(const std::string& tag, const std::string& frames, bool compose,
                 const std::string& frameList, const std::string& vocabulary = kVocabulary) {
  CourseFolder folder(tag + (compose ? "_c" : "_r"));
  folder.Build("section SYSTEM\n" + frames + "startup\n" + StartupHead(compose) + vocabulary +
               "endstartup\n");
  headless::Options o;
  o.workDir = folder.Dir().string();
  o.env["PROBE_SECTION"] = "SYSTEM";
  o.env["PROBE_FRAME"] = frameList;
  o.env["PROBE_MARKERS"] = (folder.Dir() / "markers.txt").string();
  headless::Result r = headless::Run(FRAME_PROBE, o);
  Shown shown;
  shown.exitCode = r.exitCode;
  if (r.final) shown.screen = *r.final;
  std::ifstream in(folder.Dir() / "markers.txt");
  for (std::string line; std::getline(in, line);) shown.markers.push_back(line);
  return shown;
}

struct RenderCase {
  const char* name;
  std::string frame;                 // the frame's description lines
  std::vector<std::string> rows;     // the first screen rows, trimmed, UTF-8
  std::vector<std::string> markers;  // "kind number row column length third fourth"
  struct Cell {
    int row, column;
    std::uint8_t attribute;
  };
  std::vector<Cell> cells;  // attributes that must show
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

class Render : public ::testing::TestWithParam<RenderCase> {};

void ExpectFrame(const RenderCase& c, const Shown& s) {
  ASSERT_FALSE(s.screen.rows.empty()) << "no screen";
  for (std::size_t r = 0; r < c.rows.size(); ++r)
    EXPECT_EQ(s.screen.Trimmed(int(r)), c.rows[r]) << "row " << r;
  EXPECT_EQ(s.markers, c.markers);
  for (const RenderCase::Cell& cell : c.cells) {
    EXPECT_EQ(int(s.screen.Attr(cell.row, cell.column)), int(cell.attribute))
        << "cell " << cell.row << "," << cell.column;
  }
  EXPECT_EQ(s.screen.Trimmed(24), "") << "row 24 belongs to no frame";
}

TEST_P(Render, RowByRow) {
  ExpectFrame(GetParam(), ShowFrames(GetParam().name, GetParam().frame, false, "1"));
}
TEST_P(Render, Composed) {
  ExpectFrame(GetParam(), ShowFrames(GetParam().name, GetParam().frame, true, "1"));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Render,
    ::testing::Values(
        RenderCase{"PlainText",
                   "frame 1\ncolour 0x1E\n|Первая строка\n|\n|  third   row\n",
                   {"Первая строка", "", "  third   row"},
                   {},
                   {{0, 0, 0x1E}, {2, 2, 0x1E}}},
        RenderCase{"FieldKindsAndNumbers",
                   "frame 1\ncolour 0x1E\n|Name: @I1  @ end\n|@H2S text@\n|@p3@ @s4@ @r5@ @x9@ @C7=@\n",
                   {"Name:        end", "", "               @x9@"},
                   {"I 1 0 6 4    ", "H 2 1 0 8 S  ", "p 3 2 0 2    ", "s 4 2 5 2    ", "r 5 2 10 2    ",
                    "C 7 2 20 3 =  "},
                   {{0, 0, 0x1E}, {0, 13, 0x1E}}},
        RenderCase{
            "UnclosedMarkerShowsTheRest", "frame 1\n|text @I1 and more\n", {"text @I1 and more"}, {}, {}},
        RenderCase{"CommandWordsAreNoFields",
                   "frame 1\n|@PAGE@ @page@ @ПАГЕ@ @таб@ @P1@\n",
                   {"@PAGE@ @page@ @ПАГЕ@ @таб@"},
                   {"P 1 0 27 2    "},
                   {}},
        RenderCase{"ColourListPaintsBlanks",
                   "frame 1\ncolour 0x1E\n|ab\nattr 1 5 3 0x4F\n",
                   {"ab"},
                   {},
                   {{0, 0, 0x1E}, {0, 4, 0x4F}, {0, 6, 0x4F}}},
        RenderCase{"BoxFromCornerMarkers",
                   "frame 1\n|@R1=@   @R1=@\n|\n|@R1=@   @R1=@\n",
                   {"╔═══════════╗", "║           ║", "╚═══════════╝"},
                   {},
                   {}},
        RenderCase{"SingleAndUnderlineBoxes",
                   "frame 1\n|@R1-@ @R1-@ @R2_@ @R2_@\n|@R1-@ @R1-@ @R2_@ @R2_@\n",
                   {"┌─────────┐ ___________", "└─────────┘ |_________|"},
                   {},
                   {}},
        RenderCase{"BoxWithAMissingCorner", "frame 1\n|@R1=@   @R1=@\n|@R1=@\n", {"", ""}, {}, {}}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

TEST(RenderVocabulary, FewerThanTwoNamesLeavesTheTextAsWritten) {
  const std::string frame = "frame 1\n|@I1@ __ @R1=@\n";
  Shown s = ShowFrames("onename", frame, false, "1", "\\\n@\"\n\\\n~\n!\n%\n&\nCOURSE\n-\nSYSTEM\n");
  EXPECT_EQ(s.screen.Trimmed(0), "@I1@ __ @R1=@");
  EXPECT_TRUE(s.markers.empty());
  s = ShowFrames("nonames", frame, false, "1", "\\\n\\\n~\n!\n%\n&\nCOURSE\n-\nSYSTEM\n");
  EXPECT_EQ(s.screen.Trimmed(0), "@I1@ __ @R1=@");
  EXPECT_TRUE(s.markers.empty());
}

TEST(RenderVocabulary, TildeAsMarkerCharacter) {
  Shown s = ShowFrames("tilde", "frame 1\n|ab~I1~x\n", false, "1",
                       "\\\n~\"\n_\"\n\\\n~\n!\n%\n&\nCOURSE\n-\nSYSTEM\n");
  EXPECT_EQ(s.screen.Trimmed(0), "ab    x");
  EXPECT_EQ(s.markers, std::vector<std::string>{"I 1 0 2 2    "});
}

// Commands 4 and 8 (the words W4 and W8 here) turn input slots and switch
// marking on; written row by row or composed, the switch characters change
// the colours of what follows them and show as blanks.
TEST(RenderSwitches, InputSlotsAndAttributeSwitches) {
  for (bool compose : {false, true}) {
    Shown s = ShowFrames("switches", "frame 1\ncolour 0x17\n|@W8@a~b~c\n|@W4@x___y\n", compose, "1");
    EXPECT_EQ(s.screen.Trimmed(0), "    a b c") << "compose " << compose;
    const int attributes[5] = {0x17, 0x17, 0x1F, 0x17, 0x17};
    for (int c = 0; c < 5; ++c) {
      if (c % 2 == 1) continue;  // the switches' own blanks may differ in their foreground
      EXPECT_EQ(int(s.screen.Attr(0, 4 + c)), attributes[c]) << "column " << 4 + c << ", compose " << compose;
    }
    EXPECT_EQ(s.screen.Trimmed(1), "    x   y") << "compose " << compose;
    EXPECT_EQ(s.markers, std::vector<std::string>{"S 1 1 5 3    "}) << "compose " << compose;
  }
}

// A frame that keeps the screen is written over the one before it: runs of
// up to 3 blanks between characters are written, longer runs leave the
// screen under them visible.
// A field's cells are painted too. Composed frames show the same.
TEST(RenderOverAScreen, BlankRunsOfThreeAndFour) {
  const std::string frames =
      "frame 1\n|XXXXXXXXXXXXXXXXXXXX\n|XXXXXXXXXXXXXXXXXXXX\n"
      "frame 2\nflags 2\n|A   B    C\n|@I1@ ~\n";
  for (bool compose : {false, true}) {
    Shown s = ShowFrames("runs", frames, compose, "1,2");
    EXPECT_EQ(s.screen.Trimmed(0), "A   BXXXXCXXXXXXXXXX") << "compose " << compose;
    EXPECT_EQ(s.screen.Trimmed(1), "     ~XXXXXXXXXXXXXX") << "compose " << compose;
    EXPECT_EQ(int(s.screen.Attr(0, 2)), 0x1E) << "compose " << compose;
    EXPECT_EQ(int(s.screen.Attr(1, 1)), 0x1E) << "compose " << compose;
  }
}

}  // namespace
