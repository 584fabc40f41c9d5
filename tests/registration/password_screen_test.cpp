// The course password screen played headless: the new password is typed
// hidden and stored scrambled in record 0; the old one must be given first.
#include <gtest/gtest.h>

#include "coursebuild.h"
#include "lesson_fixture.h"

namespace {

using namespace lesson_fixture;

// Each test builds a course file, runs the host program on it with a scripted list of keys, then
// checks the screen snapshots and the password bytes left in the file. BuildCourse has to come
// before PlayScreen, and StoredPassword reads the file after the run, so it sees what was written
// and not what the screen held.
class CoursePassword : public LessonFolder {
 protected:
  headless::Result PlayScreen(const std::string& keys) {
    headless::Options options;
    options.keys = keys;
    options.workDir = dir_.string();
    return headless::Run(PASSWORD_SCREEN_HOST, options);
  }
  std::string StoredPassword() const { return Course().substr(16, 8); }
};

TEST_F(CoursePassword, NewPasswordIsTypedHiddenAndStoredScrambled) {
  BuildCourse("");
  // The second snap falls between typing and Enter, while the text is still in the field; taken
  // later it would prove nothing about hiding.
  headless::Result r = PlayScreen("Enter\nsnap\nF4\ntext:secret\nsnap\nEnter\n");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.snaps.size(), 2u);
  EXPECT_TRUE(r.snaps[0].Contains("ПАРОЛЬ КУРСА")) << r.snaps[0].Text();
  EXPECT_TRUE(r.snaps[0].Contains("27/12/26")) << r.snaps[0].Text();
  EXPECT_TRUE(r.snaps[1].Contains("Новый пароль")) << r.snaps[1].Text();
  EXPECT_FALSE(r.snaps[1].Contains("secret")) << "the password must not show";
  EXPECT_EQ(StoredPassword(), coursebuild::ScramblePassword("secret"));
}

TEST_F(CoursePassword, OldPasswordIsAskedAndABlankFieldRemovesIt) {
  BuildCourse("course-password old\n");
  headless::Result wrong = PlayScreen("Enter\nF4\ntext:xxxxxxx\ntext:yyyyyyy\ntext:zzzzzzz\nsnap\nEnter\n");
  ASSERT_EQ(wrong.snaps.size(), 1u);
  EXPECT_TRUE(wrong.snaps[0].Contains("Пароль неверен")) << wrong.snaps[0].Text();
  EXPECT_EQ(StoredPassword(), coursebuild::ScramblePassword("old"));

  // The stored password is still "old" after the refused tries, so this run can give it; the new
  // password is left blank, and eight plain blanks are stored, not scrambled ones.
  headless::Result cleared = PlayScreen("Enter\nF4\ntext:old\nEnter\n");
  EXPECT_EQ(cleared.exitCode, 0);
  EXPECT_EQ(StoredPassword(), std::string(8, ' '));
}

TEST_F(CoursePassword, EscLeavesItUnchanged) {
  BuildCourse("course-password old\n");
  PlayScreen("Enter\nF4\ntext:old\ntext:new\nEsc\n");
  EXPECT_EQ(StoredPassword(), coursebuild::ScramblePassword("old"));
}

}  // namespace
