// Multiple-choice frames played headless, key by key and with the mouse:
// the option highlighted when Enter (or the left button) comes is the
// answer that the branch table judges; each answer leads to a frame of its
// own, so the frame reached tells which text was answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "lesson_fixture.h"

namespace {

using namespace lesson_fixture;

// Four options on two rows: 1 and 2 above, 3 and 4 below.
std::string OptionSection(const std::string& firstOutput) {
  return "section CHOICE\n"
         "  frame 1\n"
         "    mode 1\n"
         "    branch 0 2 : Paris\n"
         "    branch 0 3 : London\n"
         "    branch 0 4 : Rome\n"
         "    branch 0 5 : Berlin\n"
         "    branch 1 6 : *\n"
         "    |  CAPITAL OF FRANCE?\n"
         "    |  " +
         firstOutput +
         "      @O2          @\n"
         "    |  @O3          @      @O4          @\n"
         "    |@s1 Paris@@s2 London@@s3 Rome@@s4 Berlin@\n"
         "  frame 2\n    nobranch\n    |  GOT-PARIS\n"
         "  frame 3\n    nobranch\n    |  GOT-LONDON\n"
         "  frame 4\n    nobranch\n    |  GOT-ROME\n"
         "  frame 5\n    nobranch\n    |  GOT-BERLIN\n"
         "  frame 6\n    nobranch\n    |  GOT-NOTHING\n";
}

struct KeysCase {
  const char* name;
  const char* keys;     // after registration, before the final snap
  const char* reached;  // text of the frame the answer leads to
};

void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.name; }

class OptionKeys : public LessonFolder, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(OptionKeys, AnswerIsTheHighlightedOption) {
  BuildCourse(OptionSection("@O1          @"));
  headless::Result r = Play({}, Register("CHOICE") + GetParam().keys + "\nsnap\n");
  ASSERT_FALSE(r.snaps.empty()) << r.stderrText;
  EXPECT_TRUE(r.snaps.back().Contains(GetParam().reached)) << r.snaps.back().Text();
}

INSTANTIATE_TEST_SUITE_P(
    Moves, OptionKeys,
    ::testing::Values(KeysCase{"EnterTakesTheFirst", "Enter", "GOT-PARIS"},
                      KeysCase{"RightGoesInMarkerOrder", "Right\nRight\nEnter", "GOT-ROME"},
                      KeysCase{"RightFromTheLastGoesToTheFirst", "End\nRight\nEnter", "GOT-PARIS"},
                      KeysCase{"LeftFromTheFirstGoesToTheLast", "Left\nEnter", "GOT-BERLIN"},
                      KeysCase{"UpOnTheTopRowGoesToTheLowestInTheNearestColumn", "Right\nUp\nEnter",
                               "GOT-BERLIN"},
                      KeysCase{"DownGoesToTheNearestBelow", "Down\nEnter", "GOT-ROME"},
                      KeysCase{"HomeAndEnd", "End\nHome\nEnter", "GOT-PARIS"},
                      KeysCase{"TypingWhatNoOptionHasChangesNothing", "Right\ntext:Z\nEnter", "GOT-LONDON"},
                      KeysCase{"EscAsksAgainFromTheFirst", "Right\nEsc\nEnter", "GOT-PARIS"},
                      KeysCase{"MouseMovesAndTheLeftButtonTakes", "mouse:120,80\nclick:left", "GOT-LONDON"},
                      KeysCase{"MouseUpAndDown", "mouse:80,120\nmouse:120,80\nclick:left", "GOT-BERLIN"}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

// Esc leaves the frame as it was: the same options, the same question.
TEST_F(LessonFolder, EscEndsTheChoiceAndTheFrameIsAskedAgain) {
  BuildCourse(OptionSection("@O1          @"));
  headless::Result r = Play({}, Register("CHOICE") + "Esc\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 1u);
  EXPECT_EQ(r.snaps[0].Trimmed(1), "  Paris               London");
  EXPECT_TRUE(r.snaps[0].Contains("CAPITAL OF FRANCE?"));
}

// The highlight stands on the option's text, and no marker character of the
// option fields reaches the screen.
TEST_F(LessonFolder, HighlightAndOptionsShowNoMarkers) {
  BuildCourse(OptionSection("@O1          @"));
  headless::Result r = Play({}, Register("CHOICE") + "Right\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 1u);
  const headless::Screen& s = r.snaps[0];
  EXPECT_EQ(s.Trimmed(1), "  Paris               London");
  EXPECT_EQ(s.Trimmed(2), "  Rome                Berlin");
  EXPECT_EQ(s.Trimmed(3), "");
  EXPECT_EQ(s.Attr(1, 22), 0x30) << "London highlighted, black on cyan";
  EXPECT_NE(s.Attr(1, 2), 0x30) << "Paris shown normally again";
}

// With 'R' after O1 the options are shuffled: the places take each other's
// numbers, the highlight starts on option 1's text wherever it stands, and
// Right goes on in the order of the places; the answer is the text shown
// at the highlighted place. The 'R' moves no highlight.
TEST_F(LessonFolder, ShuffledOptionsAnswerTheTextShownAtThePlace) {
  BuildCourse(OptionSection("@O1R         @"));
  const std::vector<std::string> texts{"Paris", "London", "Rome", "Berlin"};
  const int rows[] = {1, 1, 2, 2}, columns[] = {2, 22, 2, 22};
  bool someOrderDiffers = false;
  for (const char* clock : {"2026-01-15T10:00:03", "2026-01-15T10:00:17", "2026-01-15T10:00:42"}) {
    headless::Result r = Play({}, Register("CHOICE") + "snap\nRight\nEnter\nsnap\n", {{"PC_CLOCK", clock}});
    ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
    const headless::Screen& s = r.snaps[0];
    std::vector<std::string> shown;
    for (int place = 0; place < 4; ++place) {
      std::string t = s.Row(rows[place]).substr(std::size_t(columns[place]), 6);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      shown.push_back(t);
    }
    EXPECT_TRUE(std::is_permutation(shown.begin(), shown.end(), texts.begin())) << s.Text();
    if (shown != texts) someOrderDiffers = true;
    const int paris = int(std::find(shown.begin(), shown.end(), "Paris") - shown.begin());
    ASSERT_LT(paris, 4);
    EXPECT_EQ(s.Attr(rows[paris], columns[paris]), 0x30) << "option 1 highlighted where it stands";
    std::string next = shown[std::size_t((paris + 1) % 4)];
    for (char& c : next) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(r.snaps[1].Contains("GOT-" + next)) << next << "\n" << r.snaps[1].Text();
  }
  EXPECT_TRUE(someOrderDiffers);
}

// An option whose text is a menu of alternatives: typed first letters or a
// hot character choose the alternative shown; the answer is the option's
// whole text, whichever alternative is shown.
const char* kMenuSection = R"(
section MENU
  frame 1
    mode 1
    branch 0 2 : Green
    branch 1 2 : *
    |  PICK A COLOUR
    |  @O1          @
    |@s1 Red&$Green&$Blue&X     @
  frame 2
    nobranch
    |  ANSWER @OTWET@
)";

struct MenuCase {
  const char* name;
  const char* keys;
  const char* shown;  // row 1 after the keys
};

void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class MenuKeys : public LessonFolder, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuKeys, AlternativeShown) {
  BuildCourse(kMenuSection);
  headless::Result r = Play({}, Register("MENU") + GetParam().keys + "\nsnap\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  EXPECT_EQ(r.snaps[0].Trimmed(1), std::string("  ") + GetParam().shown);
  EXPECT_TRUE(r.snaps[1].Contains("ANSWER Red&$Green&$Blue&X")) << r.snaps[1].Text();
}

INSTANTIATE_TEST_SUITE_P(
    Alternatives, MenuKeys,
    ::testing::Values(MenuCase{"FirstShownAtTheStart", "", "Red"},
                      MenuCase{"FirstLetterChooses", "text:G", "Green"},
                      MenuCase{"HotCharacterChooses", "text:X", "Blue"},
                      MenuCase{"UnknownLetterBringsThePreviousBack", "text:G\ntext:Q", "Green"}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// A frame with an option text but no output field for option 1 shows
// nothing to choose; it waits for a key, so the service menu still comes.
TEST_F(LessonFolder, ChoiceWithoutOutputFieldWaitsForTheServiceKeys) {
  BuildCourse(R"(
section BROKEN
  frame 1
    mode 1
    branch 0 1 : *
    |  NO-OPTIONS-HERE
    |@s1 Paris@
)");
  headless::Result r = Play({}, Register("BROKEN") + "Enter\nsnap\nF2\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  EXPECT_TRUE(r.snaps[0].Contains("NO-OPTIONS-HERE"));
  EXPECT_TRUE(r.snaps[1].Contains("СЛУЖЕБНОЕ МЕНЮ")) << r.snaps[1].Text();
}

// A blank option has no alternatives: it shows nothing and lets the
// student move on from it.
TEST_F(LessonFolder, BlankOptionShowsNothingAndLetsTheKeysThrough) {
  BuildCourse(R"(
section BLANK
  frame 1
    mode 1
    branch 0 2 : Paris
    branch 1 3 : *
    |  @O1      @  @O2      @
    |@s1      @@s2 Paris@
  frame 2
    nobranch
    |  GOT-PARIS
  frame 3
    nobranch
    |  GOT-OTHER
)");
  headless::Result r = Play({}, Register("BLANK") + "snap\nRight\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  EXPECT_EQ(r.snaps[0].Trimmed(0), "              Paris");
  EXPECT_TRUE(r.snaps[1].Contains("GOT-PARIS")) << r.snaps[1].Text() << r.snaps[0].Text();
}

}  // namespace
