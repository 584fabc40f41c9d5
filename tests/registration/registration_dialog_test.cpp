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

// The rows of the list, as they stand on the screen.
std::vector<std::string> ListRows(const headless::Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 0; row < 25; ++row) {
    std::string text = screen.Trimmed(row);
    if (text.rfind("   ", 0) == 0 && text.find("27/12/26") != std::string::npos) rows.push_back(text);
  }
  return rows;
}

TEST_F(Registration, ListOfSectionsIsSortedAndHidesTheStatisticsSection) {
  headless::Result r = Play({}, "Enter\nF2\nsnap\nDown\nF4\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 2u) << r.stderrText;
  std::vector<std::string> rows = ListRows(r.snaps[0]);
  ASSERT_EQ(rows.size(), 5u) << r.snaps[0].Text();
  EXPECT_EQ(rows[0].substr(0, 12), "   ALPHA    ");
  EXPECT_EQ(rows[1].substr(0, 12), "   LINKS    ");
  EXPECT_EQ(rows[2].substr(0, 12), "   SYSTEM   ");
  EXPECT_EQ(rows[3].substr(0, 12), "   TEST     ");
  EXPECT_EQ(rows[4].substr(0, 12), "   ZETA     ");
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

TEST_F(Registration, FrameNumberOutsideOneTo128IsRefused) {
  headless::Result r = Play({}, "Enter\ntext:ALPHA\nEnter\nBackspace\ntext:0\nEnter\nsnap\n"
                                "Del\ntext:129\nEnter\nsnap\nDel\nDel\nDel\ntext:3\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_FALSE(r.snaps[0].Contains("Фамилия")) << r.snaps[0].Text();
  EXPECT_FALSE(r.snaps[1].Contains("Фамилия")) << r.snaps[1].Text();
  EXPECT_TRUE(r.snaps[2].Contains("Фамилия")) << r.snaps[2].Text();
}

TEST_F(Registration, MissingFrameIsReportedAndAskedAgain) {
  headless::Result r = Play({}, "Enter\ntext:ALPHA\nEnter\nBackspace\ntext:2\nEnter\nsnap\n"
                                "Backspace\ntext:3\nEnter\nsnap\ntext:PETROV\nEnter\ntext:TM-21\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_TRUE(r.snaps[0].Contains("Такого кадра в разделе нет")) << r.snaps[0].Text();
  EXPECT_FALSE(r.snaps[1].Contains("Такого кадра в разделе нет")) << r.snaps[1].Text();
  EXPECT_TRUE(r.snaps[1].Contains("Фамилия")) << r.snaps[1].Text();
  EXPECT_TRUE(r.snaps[2].Contains("ALPHA-THREE")) << r.snaps[2].Text();
}

TEST_F(Registration, SurnameNeedsTwoCharactersAndGroupOne) {
  headless::Result r = Play({}, "Enter\ntext:ALPHA\nEnter\nEnter\ntext:P\nEnter\nsnap\ntext:ETROV\nEnter\n"
                                "Enter\nsnap\ntext:TM\nEnter\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_FALSE(r.snaps[0].Contains("Группа")) << r.snaps[0].Text();
  EXPECT_TRUE(r.snaps[1].Contains("Группа")) << r.snaps[1].Text();
  EXPECT_FALSE(r.snaps[1].Contains("ALPHA-FRAME"));
  EXPECT_TRUE(r.snaps[2].Contains("ALPHA-FRAME")) << r.snaps[2].Text();
}

TEST_F(Registration, StartSectionTakesTheHeadersStudentAndTheGroupText) {
  BuildCourse(std::string(kSections) + "section NAMED\n  student SIDOROV\n  frame 1\n    mode 0\n    branch 255 1 : *\n    |  NAMED-FRAME\n");
  headless::Result r = Play({"VERANT,NAMED"}, "Enter\nF1\nsnap\n");
  ASSERT_EQ(r.snaps.size(), 1u);
  EXPECT_TRUE(r.snaps[0].Contains("Студент: SIDOROV")) << r.snaps[0].Text();
  EXPECT_TRUE(r.snaps[0].Contains("группа: ВЕРАНТ")) << r.snaps[0].Text();
}

}  // namespace
