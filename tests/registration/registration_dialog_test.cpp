// The registration dialogue played headless: the list of sections, the
// frame to start at, surname and group.
#include <gtest/gtest.h>

#include "lesson_fixture.h"

namespace {

using namespace lesson_fixture;

const char* kSections = R"(
section ZETA
  frame 1
    mode 0
    nobranch
    |  ZETA-FRAME
section ALPHA
  frame 1
    mode 0
    nobranch
    |  ALPHA-FRAME
  frame 3
    mode 0
    nobranch
    |  ALPHA-THREE
section STAT\x01
  frame 1
    nobranch
    |  statistics
)";

class Registration : public LessonFolder {
 protected:
  void SetUp() override {
    LessonFolder::SetUp();
    BuildCourse(kSections);
  }
};

// The rows of the list, as they stand in its window: the 23 characters
// between the borders.
std::vector<std::string> ListRows(const headless::Screen& screen) {
  const std::string border = "\u2551";
  std::vector<std::string> rows;
  for (int row = 0; row < 25; ++row) {
    const std::string& text = screen.Row(row);
    std::size_t left = text.find(border);
    if (left == std::string::npos) continue;
    left += border.size();
    std::size_t right = text.find(border, left);
    std::string item = text.substr(left, right - left);
    if (item.find("/12/26") != std::string::npos) rows.push_back("  " + item);
  }
  return rows;
}

// The row of the list in the selected colours (black on grey).
int CurrentListRow(const headless::Screen& screen) {
  for (int row = 0; row < 25; ++row)
    if (screen.Attr(row, 4) == 0x07 && screen.Row(row).find("/12/26") != std::string::npos) return row;
  return -1;
}

TEST_F(Registration, ListOfSectionsIsSortedAndHidesTheStatisticsSection) {
  headless::Result r = Play({}, "Enter\nF2\nsnap\nDown\nF4\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  std::vector<std::string> rows = ListRows(r.snaps[0]);
  ASSERT_EQ(rows.size(), 6u) << r.snaps[0].Text();
  EXPECT_EQ(rows[0].substr(0, 12), "   ALPHA    ");
  EXPECT_EQ(rows[1].substr(0, 12), "   LINKS    ");
  EXPECT_EQ(rows[2].substr(0, 12), "   SYSTEM   ");
  EXPECT_EQ(rows[3].substr(0, 12), "   TEST     ");
  EXPECT_EQ(rows[4].substr(0, 12), "   WORK     ");
  EXPECT_EQ(rows[5].substr(0, 12), "   ZETA     ");
  EXPECT_NE(rows[0].find("27/12/26    1"), std::string::npos) << rows[0];
  EXPECT_FALSE(r.snaps[0].Contains("STAT"));
  // F4 takes the current row into the section field.
  EXPECT_TRUE(r.snaps[1].Contains("Раздел курса: LINKS")) << r.snaps[1].Text();
}

TEST_F(Registration, HotLetterTakesTheSectionAndEscTakesNone) {
  headless::Result r = Play({}, "Enter\nF2\nDown\nDown\ntext:В\nsnap\nF2\nEsc\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u);
  EXPECT_TRUE(r.snaps[0].Contains("Раздел курса: SYSTEM")) << r.snaps[0].Text();
  EXPECT_TRUE(r.snaps[1].Contains("Раздел курса: SYSTEM")) << r.snaps[1].Text();
}

// More sections than a page: pages by PgDn and PgUp, Up and Down within the
// page, the sort by the code page's bytes (Cyrillic names after Latin
// ones), and the mouse making a row current for F4 to take.
class ManySections : public LessonFolder {
 protected:
  void SetUp() override {
    LessonFolder::SetUp();
    std::string sections;
    for (int i = 0; i < 17; ++i) {
      std::string name = "S" + std::string(1, char('A' + i));
      sections += "section " + name + "\n  frame 1\n    mode 0\n    nobranch\n    |  " + name + "-FRAME\n";
    }
    sections += "section АЯ\n  frame 1\n    mode 0\n    nobranch\n    |  CYR\n";
    BuildCourse(sections);
  }
};

TEST_F(ManySections, PagesSortAndStayWithinThePage) {
  // 22 sections: LINKS, SA..SQ, SYSTEM, TEST, WORK, then АЯ.
  headless::Result r = Play({}, "Enter\nF2\nsnap\nPgDn\nsnap\nUp\nsnap\nPgDn\nPgUp\nDown\nsnap\nF4\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 5u) << r.stderrText;
  std::vector<std::string> first = ListRows(r.snaps[0]);
  ASSERT_EQ(first.size(), 15u) << r.snaps[0].Text();
  EXPECT_EQ(first[0].substr(0, 12), "   LINKS    ");
  EXPECT_EQ(first[1].substr(0, 12), "   SA       ");
  EXPECT_EQ(first[14].substr(0, 12), "   SN       ");
  std::vector<std::string> second = ListRows(r.snaps[1]);
  ASSERT_EQ(second.size(), 7u) << r.snaps[1].Text();
  EXPECT_EQ(second[0].substr(0, 12), "   SO       ");
  EXPECT_EQ(second[3].substr(0, 12), "   SYSTEM   ");
  EXPECT_EQ(second[4].substr(0, 12), "   TEST     ");
  EXPECT_EQ(second[5].substr(0, 12), "   WORK     ");
  EXPECT_EQ(second[6].rfind("   АЯ     ", 0), 0u) << second[6];
  EXPECT_FALSE(r.snaps[1].Contains("SN  ")) << "the rest of the last page is empty";
  // Up on the first row of a page goes round to its last row.
  int top = CurrentListRow(r.snaps[1]);
  EXPECT_EQ(CurrentListRow(r.snaps[2]), top + 6) << r.snaps[2].Text();
  // PgDn on the last page does nothing; PgUp goes back to the first page,
  // keeping the place on the page (the seventh row), and Down moves on to SG.
  EXPECT_EQ(ListRows(r.snaps[3]).size(), 15u);
  EXPECT_TRUE(r.snaps[4].Contains("Раздел курса: SG")) << r.snaps[4].Text();
}

TEST_F(ManySections, AClickMakesASectionCurrentAndF4TakesIt) {
  // The list's rows begin at screen row 4, column 3: the third row is SB.
  headless::Result r = Play({}, "Enter\nF2\nmouse:40,48\nclick:left\nsnap\nF4\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  ASSERT_GE(CurrentListRow(r.snaps[0]), 0);
  EXPECT_NE(r.snaps[0].Row(CurrentListRow(r.snaps[0])).find("SB "), std::string::npos) << r.snaps[0].Text();
  EXPECT_TRUE(r.snaps[1].Contains("Раздел курса: SB")) << r.snaps[1].Text();
}

TEST_F(ManySections, WithoutAMouseTheListRunsByKeys) {
  headless::Result r = Play({}, "Enter\nF2\nmouse:40,48\nclick:left\nDown\nF4\nsnap\n", {{"PC_MOUSE", "0"}});
  ASSERT_EQ(r.snaps.size(), 1u) << r.stderrText;
  EXPECT_TRUE(r.snaps[0].Contains("Раздел курса: SA")) << r.snaps[0].Text();
}

TEST_F(Registration, FrameNumberOutsideOneTo128IsRefused) {
  headless::Result r = Play({},
                            "Enter\ntext:ALPHA\nEnter\nBackspace\ntext:0\nEnter\nsnap\n"
                            "Del\ntext:129\nEnter\nsnap\nDel\nDel\nDel\ntext:3\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_FALSE(r.snaps[0].Contains("Фамилия")) << r.snaps[0].Text();
  EXPECT_FALSE(r.snaps[1].Contains("Фамилия")) << r.snaps[1].Text();
  EXPECT_TRUE(r.snaps[2].Contains("Фамилия")) << r.snaps[2].Text();
}

TEST_F(Registration, MissingFrameIsReportedAndAskedAgain) {
  headless::Result r = Play({},
                            "Enter\ntext:ALPHA\nEnter\nBackspace\ntext:2\nEnter\nsnap\n"
                            "Backspace\ntext:3\nEnter\nsnap\ntext:PETROV\nEnter\ntext:TM-21\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_TRUE(r.snaps[0].Contains("Такого кадра в разделе нет")) << r.snaps[0].Text();
  EXPECT_FALSE(r.snaps[1].Contains("Такого кадра в разделе нет")) << r.snaps[1].Text();
  EXPECT_TRUE(r.snaps[1].Contains("Фамилия")) << r.snaps[1].Text();
  EXPECT_TRUE(r.snaps[2].Contains("ALPHA-THREE")) << r.snaps[2].Text();
}

// The frame field holds the lesson slot's own frame: 1 at the first
// registration, the frame the last lesson started at after a lesson; never
// the number of a system frame shown meanwhile (with one course file they
// are shown in the same slot).
TEST_F(Registration, FrameFieldAfterAWrongPasswordHoldsTheLessonsFrame) {
  const std::string wrongThenRight = "text:TEST\nEnter\ntext:abc tmm\nEnter\nSpace\nEnter\ntext:tmm\nsnap\n";
  headless::Result first = Play({}, "Enter\n" + wrongThenRight + "Enter\nsnap\n");
  ASSERT_EQ(first.snaps.size(), 2u);
  EXPECT_EQ(first.snaps[0].Trimmed(8), "  Начать с кадра (1-128): 1") << first.snaps[0].Text();
  EXPECT_TRUE(first.snaps[1].Contains("Фамилия")) << "Enter takes frame 1: " << first.snaps[1].Text();

  // A lesson of ALPHA from frame 3 ends; the section field is cleared with Alt-L.
  headless::Result after = Play({},
                                "Enter\ntext:ALPHA\nEnter\nBackspace\ntext:3\nEnter\ntext:PETROV\nEnter\n"
                                "text:TM-21\nEnter\nEnter\nAlt-L\n" +
                                    wrongThenRight);
  ASSERT_EQ(after.snaps.size(), 1u);
  EXPECT_EQ(after.snaps[0].Trimmed(8), "  Начать с кадра (1-128): 3") << after.snaps[0].Text();
}

// A given name stays in the section field with the cursor on its first
// letter, and typing replaces letter by letter; Alt-L clears the field from
// the cursor first. After a name that is not in the course the cursor stands
// after it, and Backspace takes letters back.
TEST_F(Registration, SectionFieldKeepsTheGivenNameAndIsCorrectedByItsKeys) {
  struct Case {
    const char* keys;
    const char* field;  // what the section field shows at the snap
    bool accepted;      // the frame is asked next
  } cases[] = {
      {"F2\nF4\ntext:ZETA\nsnap\nEnter\n", "ZETAA", false},
      {"F2\nF4\nAlt-L\ntext:ZETA\nsnap\nEnter\n", "ZETA", true},
      {"text:ZET\nEnter\ntext:ALPHA\nsnap\nEnter\n", "ZETALPHA", false},
      {"text:ZET\nEnter\nBackspace\nBackspace\nBackspace\ntext:ALPHA\nsnap\nEnter\n", "ALPHA", true},
  };
  for (const Case& c : cases) {
    headless::Result r = Play({}, std::string("Enter\n") + c.keys + "snap\n");
    ASSERT_EQ(r.snaps.size(), 2u) << c.keys;
    EXPECT_EQ(r.snaps[0].Row(4).rfind(std::string("  Раздел курса: ") + c.field + " ", 0), 0u)
        << c.keys << "\n"
        << r.snaps[0].Text();
    EXPECT_EQ(r.snaps[1].Contains("Начать с кадра"), c.accepted) << c.keys << "\n" << r.snaps[1].Text();
  }
}

TEST_F(Registration, SurnameNeedsTwoCharactersAndGroupOne) {
  headless::Result r = Play({},
                            "Enter\ntext:ALPHA\nEnter\nEnter\ntext:P\nEnter\nsnap\ntext:ETROV\nEnter\n"
                            "Enter\nsnap\ntext:TM\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_FALSE(r.snaps[0].Contains("Группа")) << r.snaps[0].Text();
  EXPECT_TRUE(r.snaps[1].Contains("Группа")) << r.snaps[1].Text();
  EXPECT_FALSE(r.snaps[1].Contains("ALPHA-FRAME"));
  EXPECT_TRUE(r.snaps[2].Contains("ALPHA-FRAME")) << r.snaps[2].Text();
}

TEST_F(Registration, StartSectionTakesTheHeadersStudentAndTheGroupText) {
  BuildCourse(
      std::string(kSections) +
      "section NAMED\n  student SIDOROV\n  frame 1\n    mode 0\n    branch 255 1 : *\n    |  NAMED-FRAME\n");
  headless::Result r = Play({"VERANT,NAMED"}, "Enter\nF1\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 1u);
  EXPECT_TRUE(r.snaps[0].Contains("Студент: SIDOROV")) << r.snaps[0].Text();
  EXPECT_TRUE(r.snaps[0].Contains("группа: ВЕРАНТ")) << r.snaps[0].Text();
}

}  // namespace
