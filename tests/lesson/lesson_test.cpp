// Lessons played headless, the way a student at the keyboard plays them, on
// the demo course's system section with lesson sections written for each
// case; the virtual clock makes time limits and the random branch entry
// repeatable. The course file is read back at the offsets of its format.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "coursebuild.h"
#include "cp866/cp866.h"
#include "headless.h"
#include "lesson_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace lesson_fixture;

// Lesson sections of the fixture course, after the demo's system section.
const char* kLessonSections = R"(
section ONE
  limit 2
  frame 1
    mode 1
    branch 0 2 : right
    branch 1 1 : *
    |  QUESTION-ONE
    |  @I1          @
    |  @H- WRONG-AGAIN @
  frame 2
    mode 1
    branch 0 3 : right
    branch 1 2 : *
    |  QUESTION-TWO
    |  @I1          @
  frame 3
    mode 0
    branch 255 4 : *
    |  FRAME-THREE
  frame 4
    mode 0
    nobranch
    |  LAST-FRAME
section KEYS
  limit 5
  frame 1
    mode 1
    branch 0 2 : <UP>
    branch 1 1 : <DWN>
    branch 255 1 : *
    |  PRESS-A-KEY
    |  @I1@
  frame 2
    mode 0
    nobranch
    |  KEY-RIGHT
section TIMED
  time 60
  frame 1
    mode 1
    timelimit 5
    branch 0 2 : *
    |  TIMED-FRAME
    |  @I1          @
  frame 2
    mode 1
    branch 0 2 : *
    |  UNTIMED-FRAME
    |  @I1          @
section SHORT
  time 4
  frame 1
    mode 1
    branch 0 1 : *
    |  SHORT-LESSON
    |  @I1          @
section RAND
  frame 1
    mode 1
    flags 4
    branch 0 2 : a
    branch 0 3 : b
    branch 0 4 : c
    branch 0 5 : *
    |  RANDOM-BRANCH
    |  @I1          @
  frame 2
    nobranch
    |  RANDOM-TWO
  frame 3
    nobranch
    |  RANDOM-THREE
  frame 4
    nobranch
    |  RANDOM-FOUR
  frame 5
    nobranch
    |  RANDOM-FIVE
section GONE
  frame 1
    mode 0
    branch 255 9 : *
    |  TO-A-MISSING-FRAME
  frame 2
    mode 0
    branch 255 1 NOWHERE : *
    |  TO-A-MISSING-SECTION
section JUMP
  frame 1
    mode 0
    branch 255 2 : *
    |  JUMP-FRAME
    |  @#Е A=0 ->,3@
  frame 2
    nobranch
    |  JUMP-BRANCH
  frame 3
    nobranch
    |  JUMP-TARGET
section LOCKED
  password key
  frame 1
    mode 0
    nobranch
    |  BEHIND-THE-PASSWORD
section AGAIN
  limit 5
  frame 1
    mode 1
    branch 0 2 : go
    branch 1 1 : *
    |  @#A=A+1@@#B=A*2@ A-IS @#A@ B-IS @#B@ @#Е A>5 ->,2@
    |  @I1      @
  frame 2
    mode 0
    nobranch
    |  SECOND A-NOW @#A@
section STUDENT
  student IVANOV
  frame 1
    mode 1
    branch 0 2 : *
    |  STUDENT-FRAME
    |  @I1          @
  frame 2
    mode 0
    nobranch
    |  STUDENT-END
)";

// One assertion on a screen of a played lesson. Snaps count from 0 in the order the key script
// takes them. With shown false the text must be absent, which is how a case proves that something
// did not appear.
struct Expect {
  int snap;          // index of the snap, -1 the final screen
  std::string text;  // UTF-8
  bool shown = true;
};

// One scripted run and what it must leave. The cases fill the members by position, so a new member
// belongs at the end with a default, as env has. In the table below, scripts that end on a snap
// leave the program waiting and expect 125, while those that bring the run to its own end, such as
// F8 or a stop confirmed with y, expect 0.
struct LessonCase {
  const char* name;
  std::vector<std::string> args;
  std::string keys;
  int exitCode;
  std::vector<Expect> screens;
  std::map<std::string, std::string> env = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// parameter would be shown as raw bytes.
void PrintTo(const LessonCase& c, std::ostream* os) { *os << c.name; }

class LessonRun : public LessonFolder, public ::testing::WithParamInterface<LessonCase> {};

// Plays the whole script first and compares the recorded screens afterwards. The exit code is an
// EXPECT, so the screens are still compared when it is wrong.
TEST_P(LessonRun, ScreensAndExitCode) {
  const LessonCase& c = GetParam();
  BuildCourse(kLessonSections);
  headless::Result r = Play(c.args, c.keys, c.env);
  // Has to come first, because the next check dereferences r.final for its message. A run without
  // a final screen is reported with its error output instead.
  ASSERT_TRUE(r.final.has_value()) << r.stderrText;
  EXPECT_EQ(r.exitCode, c.exitCode) << r.final->Text();
  for (const Expect& e : c.screens) {
    // A snap that the run never took gives a null screen, and the ASSERT ends the test before the
    // pointer is used.
    const headless::Screen* screen = ScreenOf(r, e.snap);
    ASSERT_NE(screen, nullptr) << "no snap " << e.snap << " (" << r.snaps.size() << " taken)";
    EXPECT_EQ(screen->Contains(e.text), e.shown) << "snap " << e.snap << ": " << e.text << "\n"
                                                 << screen->Text();
  }
}

// The scripts follow the sections above. ONE has limit 2, so the wrong answers x and y pass and z,
// the third, ends the lesson. SHORT has 4 seconds, which the waits of 3 + 3 exceed. In TIMED the
// wait of 6 outlasts the limit of 5 on frame 1 and its "*" branch leads to frame 2, where 20 more
// seconds fit in the lesson's 60. In AGAIN the first showing gives A 1 and B 2; coming back from
// F1, F2, F3 or PgUp keeps them, while a wrong answer runs the statements again and gives 2 and 4.
INSTANTIATE_TEST_SUITE_P(
    Lessons, LessonRun,
    ::testing::Values(
        LessonCase{"RightAnswerGoesOn",
                   {},
                   Register("ONE") + "snap\ntext:right\nEnter\nsnap\n",
                   125,
                   {{0, "QUESTION-ONE"}, {1, "QUESTION-TWO"}, {1, "WRONG-AGAIN", false}}},
        LessonCase{"WrongAnswerShowsTheFrameAgain",
                   {},
                   Register("ONE") + "text:wrong\nEnter\nsnap\n",
                   125,
                   {{0, "QUESTION-ONE"}, {0, "WRONG-AGAIN"}, {0, "wrong"}}},
        LessonCase{"WrongAnswerLimitEndsTheLesson",
                   {},
                   Register("ONE") +
                       "text:x\nEnter\ntext:y\nEnter\ntext:z\nEnter\nsnap\nEnter\nsnap\nEnter\nEnter\nsnap\n",
                   125,
                   {{0, "Слишком много неверных ответов"}, {1, "ИТОГИ УРОКА"}, {2, "регистрация"}}},
        LessonCase{"KeyAnswer",
                   {},
                   Register("KEYS") + "Down\nsnap\nUp\nsnap\n",
                   125,
                   {{0, "PRESS-A-KEY"}, {1, "KEY-RIGHT"}}},
        LessonCase{"FrameTimeLimitEndsTheInput",
                   {},
                   Register("TIMED") + "wait:6\nsnap\n",
                   125,
                   {{0, "UNTIMED-FRAME"}}},
        LessonCase{"FrameWithoutItsOwnLimitHasTheLessonsRest",
                   {},
                   Register("TIMED") + "wait:6\nsnap\ntext:a\nEnter\nwait:20\nsnap\n",
                   125,
                   {{0, "UNTIMED-FRAME"}, {1, "UNTIMED-FRAME"}}},
        LessonCase{
            "LessonTimeLimit",
            {},
            Register("SHORT") + "wait:3\ntext:a\nEnter\nwait:3\ntext:b\nEnter\nwait:2\ntext:c\nEnter\nsnap\n",
            125,
            {{0, "Время урока истекло"}}},
        LessonCase{
            "PgUpOnTheFirstFrameStays", {}, Register("ONE") + "PgUp\nsnap\n", 125, {{0, "QUESTION-ONE"}}},
        LessonCase{"PgUpAfterThreeFrames",
                   {},
                   Register("ONE") +
                       "text:right\nEnter\ntext:"
                       "right\nEnter\nsnap\nPgUp\nsnap\nPgUp\nsnap\nPgUp\nsnap\nPgDn\nsnap\ntext:x\nsnap\n",
                   125,
                   {{0, "FRAME-THREE"},
                    {1, "QUESTION-TWO"},
                    {2, "QUESTION-ONE"},
                    {3, "QUESTION-ONE"},
                    {4, "QUESTION-TWO"},
                    {5, "FRAME-THREE"}}},
        LessonCase{
            "F1ShowsTheResultsAndComesBack",
            {},
            Register("ONE") + "text:x\nEnter\nF1\nsnap\nEnter\nsnap\n",
            125,
            {{0, "РЕЗУЛЬТАТЫ РАБОТЫ"}, {0, "PETROV"}, {0, "TM-21"}, {0, "неверно"}, {1, "QUESTION-ONE"}}},
        LessonCase{"StatementJumpWins", {}, Register("JUMP") + "Enter\nsnap\n", 125, {{0, "JUMP-TARGET"}}},
        LessonCase{"StatementJumpSurvivesTheResults",
                   {},
                   Register("JUMP") + "F1\nsnap\nEnter\nsnap\nEnter\nsnap\n",
                   125,
                   {{0, "РЕЗУЛЬТАТЫ РАБОТЫ"}, {1, "JUMP-FRAME"}, {2, "JUMP-TARGET"}}},
        LessonCase{"F3AnsweredNoGoesOn",
                   {},
                   Register("ONE") + "F3\nsnap\ntext:n\nsnap\n",
                   125,
                   {{0, "ПРЕРВАТЬ РАБОТУ"}, {1, "QUESTION-ONE"}}},
        LessonCase{"F3AnsweredYesStops", {}, Register("ONE") + "F3\ntext:y\n", 0, {}},
        LessonCase{"ServiceMenuBackToTheFrame",
                   {},
                   Register("ONE") + "F2\nsnap\ntext:k\nEnter\nsnap\n",
                   125,
                   {{0, "СЛУЖЕБНОЕ МЕНЮ"}, {1, "QUESTION-ONE"}}},
        LessonCase{"ServiceMenuEndsTheLesson",
                   {},
                   Register("ONE") + "F2\ntext:1\nEnter\nsnap\n",
                   125,
                   {{0, "регистрация"}}},
        LessonCase{"RandomBranchWithAFixedClock",
                   {"VERANT,RAND"},
                   "Enter\ntext:a\nEnter\nsnap\n",
                   125,
                   {{0, "RANDOM-THREE"}}},
        LessonCase{"TargetFrameMissing",
                   {},
                   Register("GONE") + "Enter\nsnap\n",
                   125,
                   {{0, "В разделе GONE нет кадра 9"}}},
        LessonCase{"TargetSectionMissing",
                   {"VERANT,GONE(2)"},
                   "Enter\nEnter\nsnap\n",
                   125,
                   {{0, "Раздела NOWHERE нет в курсе"}}},
        LessonCase{"SectionNotInTheCourse",
                   {},
                   "Enter\ntext:NOSUCH\nEnter\nsnap\n",
                   125,
                   {{0, "Раздела NOSUCH в курсе нет"}}},
        LessonCase{"PasswordAccepted",
                   {},
                   "Enter\ntext:LOCKED\nEnter\nsnap\ntext:key\nsnap\n",
                   125,
                   {{0, "Пароль раздела"}, {1, "Начать с кадра"}}},
        LessonCase{"PasswordRefusedAfterThreeTries",
                   {},
                   "Enter\ntext:LOCKED\nEnter\ntext:kexabcd\ntext:aaaaaaa\ntext:bbbbbbb\nsnap\nEnter\nsnap\n",
                   125,
                   {{0, "Пароль неверен"}, {1, "Раздел курса"}, {1, "Начать с кадра", false}}},
        LessonCase{"SectionWithoutPasswordAsksNone",
                   {},
                   "Enter\ntext:ONE\nEnter\nsnap\n",
                   125,
                   {{0, "Начать с кадра"}, {0, "Пароль раздела", false}}},
        LessonCase{"StartSectionRunsOneLesson",
                   {"VERANT,STUDENT"},
                   "Enter\nsnap\ntext:a\nEnter\nsnap\nEnter\nEnter\nEnter\n",
                   0,
                   {{0, "STUDENT-FRAME"}, {1, "STUDENT-END"}}},
        LessonCase{"StartSectionAsksOnlyThePassword",
                   {"VERANT,LOCKED"},
                   "Enter\nsnap\ntext:key\nsnap\nEnter\n",
                   0,
                   {{0, "Раздел курса: LOCKED"},
                    {0, "Пароль раздела (набирается без показа):"},
                    {0, "Начать с кадра", false},
                    {1, "BEHIND-THE-PASSWORD"}}},
        LessonCase{"StartSectionWithAWrongPasswordSaysSo",
                   {"VERANT,LOCKED"},
                   "Enter\ntext:aaaaaaa\ntext:bbbbbbb\ntext:ccccccc\nsnap\nEnter\n",
                   0,
                   {{0, "Пароль неверен. Нажмите любую клавишу."}}},
        LessonCase{
            "StartFrameFromTheCommandLine", {"VERANT,ONE(3)"}, "Enter\nsnap\n", 125, {{0, "FRAME-THREE"}}},
        // The end frame M is read and ends nothing: the lesson goes on past it.
        LessonCase{"EndFrameOfTheCommandLineEndsNothing",
                   {"VERANT,ONE(3-3)"},
                   "Enter\nsnap\nEnter\nsnap\n",
                   125,
                   {{0, "FRAME-THREE"}, {1, "LAST-FRAME"}}},
        LessonCase{"FrameShownAgainShowsWhatItsStatementsPrinted",
                   {},
                   Register("AGAIN") + "snap\nF1\nEnter\nsnap\nF2\ntext:k\nEnter\nsnap\nF3\ntext:n\nsnap\n"
                                       "text:go\nEnter\nPgUp\nsnap\nEnter\nsnap\n",
                   125,
                   {{0, "A-IS 1 B-IS 2"},
                    {1, "A-IS 1 B-IS 2"},
                    {2, "A-IS 1 B-IS 2"},
                    {3, "A-IS 1 B-IS 2"},
                    {4, "A-IS 1 B-IS 2"},
                    {5, "SECOND A-NOW 1"}}},
        LessonCase{"WrongAnswerRunsTheStatementsAgain",
                   {},
                   Register("AGAIN") + "text:x\nEnter\nsnap\n",
                   125,
                   {{0, "A-IS 2 B-IS 4"}}},
        LessonCase{"F8EndsTheRun", {}, "Enter\nF8\n", 0, {}}));

// What the course file holds of the saved state.
struct SavedOnDisk {
  // Block number of the record, from offset 32. At 0 no state is saved and the members below keep
  // their defaults.
  int number = 0;
  std::string section;
  int frame = 0;
  std::string surname;
  std::string group;
  std::string record;  // the whole 512-byte record
};

// Decodes the saved state from the raw bytes of a course file, without the program's own reader.
// The number counts 512-byte blocks: for 5 the record starts at 2560, its section name at 2594 and
// its frame word at 2602. The file must hold at least 34 bytes, because the number is read before
// the size is compared.
SavedOnDisk ReadSaved(const std::string& file) {
  SavedOnDisk s;
  // Little-endian signed word. The casts to uint8_t keep a byte of 0x80 or more from spreading its
  // sign over the other half; the cast to int16_t then restores the sign, so FD FF reads as -3.
  auto word = [&](std::size_t at) {
    return int(std::int16_t(std::uint8_t(file[at]) | std::uint8_t(file[at + 1]) << 8));
  };
  s.number = word(32);
  // The record has to lie wholly in the file: number 5 needs 6 * 512 = 3072 bytes. Otherwise the
  // number comes back alone, with empty strings.
  if (s.number <= 0 || std::size_t(s.number + 1) * 512 > file.size()) return s;
  std::size_t base = std::size_t(s.number) * 512;
  s.record = file.substr(base, 512);
  s.section = file.substr(base + 34, 8);
  s.frame = word(base + 42);
  s.surname = file.substr(base + 10, 16);
  s.group = file.substr(base + 26, 8);
  return s;
}

// Tests that play several runs on one course folder. State passes from run to run through the
// course file, so the order of the Play calls matters.
class SavedStateRun : public LessonFolder {};

// Stops on the second question of ONE after one wrong and one right answer.
const char* kStopOnQuestionTwo = "text:x\nEnter\ntext:right\nEnter\nF3\ntext:y\n";

// Three runs on one file: the first must leave a full record, and the other two start without
// Register and must pick up from it.
TEST_F(SavedStateRun, StopWritesThePositionAndTheNextStartResumes) {
  BuildCourse(kLessonSections);
  // The answer x falls to the "*" branch and brings frame 1 back, "right" leads to frame 2, and F3
  // with y stops there. Hence the numbers below: two questions, one right, one wrong, current
  // frame 2, previous frame 1.
  headless::Result stop = Play({}, Register("ONE") + kStopOnQuestionTwo);
  ASSERT_EQ(stop.exitCode, 0) << (stop.final ? stop.final->Text() : stop.stderrText);
  SavedOnDisk saved = ReadSaved(Course());
  ASSERT_GT(saved.number, 0);
  EXPECT_EQ(saved.section, "ONE     ");
  EXPECT_EQ(saved.frame, 2);
  EXPECT_EQ(saved.surname, "PETROV          ");
  EXPECT_EQ(saved.group, "TM-21   ");
  // From here offsets count from the start of the record, not of the file.
  const std::string& rec = saved.record;
  auto word = [&](std::size_t at) {
    return int(std::int16_t(std::uint8_t(rec[at]) | std::uint8_t(rec[at + 1]) << 8));
  };
  EXPECT_EQ(rec.substr(0, 8), "ONE     ");   // lesson start section
  EXPECT_EQ(word(8), 1);                     // lesson start frame
  EXPECT_EQ(rec.substr(44, 8), "ONE     ");  // previous section
  EXPECT_EQ(word(52), 1);                    // previous frame
  EXPECT_EQ(rec.substr(54, 5), "right");     // last answer
  EXPECT_EQ(word(134), 0);                   // its value: right
  EXPECT_EQ(word(136), 2);                   // questions
  EXPECT_EQ(word(138), 1);                   // right answers
  EXPECT_EQ(word(142), 2);                   // wrong-answer limit
  EXPECT_EQ(word(158), 1);                   // wrong answers
  EXPECT_EQ(std::uint8_t(rec[170]), 0);      // option bits
  // ASSERT stops at the first byte that is not zero instead of reporting up to 212 of them.
  for (std::size_t i = 300; i < 512; ++i) ASSERT_EQ(rec[i], 0) << i;

  // The next start asks no registration field and shows the saved frame.
  headless::Result resume = Play({}, "Enter\nsnap\ntext:right\nEnter\nsnap\n");
  ASSERT_FALSE(resume.snaps.empty());
  EXPECT_TRUE(resume.snaps[0].Contains("QUESTION-TWO")) << resume.snaps[0].Text();
  ASSERT_GE(resume.snaps.size(), 2u);
  EXPECT_TRUE(resume.snaps[1].Contains("FRAME-THREE")) << resume.snaps[1].Text();
  // F1 shows the counters that went on counting.
  headless::Result again = Play({}, "Enter\nF1\nsnap\n");
  ASSERT_FALSE(again.snaps.empty());
  // Nothing was registered in this run, so the surname on the results screen has to come from the
  // record.
  EXPECT_TRUE(again.snaps[0].Contains("PETROV")) << again.snaps[0].Text();
}

// Edits two variables in a saved record by hand, then resumes and stops at once. R becomes the
// exit code, 7.9 losing its fraction, and Q must survive loading and saving unchanged.
TEST_F(SavedStateRun, VariablesComeBackAndRGivesTheExitCode) {
  BuildCourse(kLessonSections);
  ASSERT_EQ(Play({}, Register("ONE") + kStopOnQuestionTwo).exitCode, 0);
  std::string file = Course();
  SavedOnDisk saved = ReadSaved(file);
  ASSERT_GT(saved.number, 0);
  // R = 7.9 and Q = -1.5 in the record; the next stop keeps both.
  auto putReal = [&](char variable, float value) {
    // Variables are 4-byte floats in letter order from offset 172 of the record: Q, 16 letters
    // after A, sits at 172 + 64 = 236 and R at 240. memcpy needs no aligned address. This changes
    // the copy in memory; the program sees it once the file is written out.
    std::memcpy(&file[std::size_t(saved.number) * 512 + 172 + 4 * std::size_t(variable - 'A')], &value, 4);
  };
  putReal('R', 7.9f);
  putReal('Q', -1.5f);
  // The unnamed stream closes at the end of the statement, so the bytes are written before Play
  // starts.
  std::ofstream(dir_ / "DEMO.VRX", std::ios::binary) << file;
  headless::Result stop = Play({}, "Enter\nF3\ntext:y\n");
  EXPECT_EQ(stop.exitCode, 7);
  std::string after = Course();
  float q = 0;
  std::memcpy(&q, &after[std::size_t(saved.number) * 512 + 172 + 4 * ('Q' - 'A')], 4);
  EXPECT_EQ(q, -1.5f);

  // Starts from the older image again, so the record is as it was before the last run apart from
  // R. The 255 expected below is -1 in an eight-bit exit status.
  putReal('R', -1.5f);
  std::ofstream(dir_ / "DEMO.VRX", std::ios::binary) << file;
  EXPECT_EQ(Play({}, "Enter\nF3\ntext:y\n").exitCode, 255);
}

// With /N the run asks for a section although a record exists. F8 after a resumed lesson removes
// the record in another test; here the file must stay the same byte for byte.
TEST_F(SavedStateRun, OptionNStartsFreshAndKeepsTheRecord) {
  BuildCourse(kLessonSections);
  ASSERT_EQ(Play({}, Register("ONE") + kStopOnQuestionTwo).exitCode, 0);
  const std::string before = Course();
  headless::Result fresh = Play({"VERANT,,,,X/N"}, "Enter\nsnap\nF8\n");
  EXPECT_EQ(fresh.exitCode, 0);
  ASSERT_FALSE(fresh.snaps.empty());
  EXPECT_TRUE(fresh.snaps[0].Contains("Раздел курса")) << fresh.snaps[0].Text();
  EXPECT_EQ(Course(), before);
}

TEST_F(SavedStateRun, OptionCDeletesTheRecordWithoutALesson) {
  BuildCourse(kLessonSections);
  ASSERT_EQ(Play({}, Register("ONE") + kStopOnQuestionTwo).exitCode, 0);
  // Kept from before the run, because the deletion sets the number to 0 and the table entry could
  // no longer be found.
  int number = ReadSaved(Course()).number;
  ASSERT_GT(number, 0);
  headless::Result c = Play({"VERANT,,,,X/C"}, "Enter\n");
  EXPECT_EQ(c.exitCode, 0);
  std::string file = Course();
  EXPECT_EQ(ReadSaved(file).number, 0);
  // The record's block is free again in the allocation table.
  std::size_t entry = std::size_t(512 * (1 + number / 256) + 2 * (number % 256));
  // Entries take 2 bytes, 256 to a 512-byte block, and the table starts at block 1: block 300
  // would have its entry at 512 * 2 + 2 * 44 = 1112. The value -2 marks a free block.
  EXPECT_EQ(std::int16_t(std::uint8_t(file[entry]) | std::uint8_t(file[entry + 1]) << 8), -2);
}

// Counterpart of the F3 stop, which keeps the place: a lesson resumed, played to its end and left
// with F8 must leave no saved state.
TEST_F(SavedStateRun, EndedRunDeletesTheRecord) {
  BuildCourse(kLessonSections);
  ASSERT_EQ(Play({}, Register("ONE") + kStopOnQuestionTwo).exitCode, 0);
  // Resume, finish the lesson (frame 3, then the last frame), end with F8.
  headless::Result end = Play({}, "Enter\ntext:right\nEnter\nEnter\nEnter\nEnter\nEnter\nF8\n");
  EXPECT_EQ(end.exitCode, 0) << (end.final ? end.final->Text() : "");
  EXPECT_EQ(ReadSaved(Course()).number, 0);
}

// A course file that is a link out of the folder of its drive is refused
// as one that cannot be opened, and nothing is written through it; a link
// inside the folder is played and written through.
TEST_F(SavedStateRun, CourseFileLinkedFromOutsideTheDriveFolderIsNotOpened) {
  BuildCourse(kLessonSections);
  // Appending to the string, instead of joining with a slash, makes a sibling of dir_ and so a
  // folder outside the drive.
  const fs::path outside = dir_.string() + "-outside";
  fs::create_directories(outside);
  fs::rename(dir_ / "DEMO.VRX", outside / "DEMO.VRX");
  const std::string before = ReadFile(outside / "DEMO.VRX");
  fs::create_symlink(outside / "DEMO.VRX", dir_ / "DEMO.VRX");
  // After the refusal is snapped and Esc pressed come the keys that save a record in the tests
  // above. If the link were followed they would change the file, which gives the byte comparison
  // below its meaning.
  headless::Result refused = Play({}, "Enter\nsnap\nEsc\n" + Register("ONE") + kStopOnQuestionTwo);
  EXPECT_EQ(refused.exitCode, 102);
  ASSERT_FALSE(refused.snaps.empty());
  EXPECT_TRUE(refused.snaps[0].Contains(".VRX ???")) << refused.snaps[0].Text();
  EXPECT_EQ(ReadFile(outside / "DEMO.VRX"), before);
  fs::remove_all(outside);
}

TEST_F(SavedStateRun, CourseFileLinkedInsideTheDriveFolderIsPlayed) {
  BuildCourse(kLessonSections);
  fs::create_directories(dir_ / "courses");
  fs::rename(dir_ / "DEMO.VRX", dir_ / "courses" / "REAL.VRX");
  // A relative target is resolved from the folder of the link, so it stays inside dir_ wherever
  // that is.
  fs::create_symlink("courses/REAL.VRX", dir_ / "DEMO.VRX");
  headless::Result stop = Play({}, Register("ONE") + kStopOnQuestionTwo);
  EXPECT_EQ(stop.exitCode, 0) << (stop.final ? stop.final->Text() : stop.stderrText);
  // Saving must write through the link; putting a new file in its place would leave REAL.VRX
  // without the record.
  EXPECT_TRUE(fs::is_symlink(dir_ / "DEMO.VRX"));
  SavedOnDisk saved = ReadSaved(ReadFile(dir_ / "courses" / "REAL.VRX"));
  EXPECT_GT(saved.number, 0);
  EXPECT_EQ(saved.section, "ONE     ");
}

// The stop screen said the place would be saved: a stop that cannot save
// it says so, waits for a key and ends with 33.
TEST_F(SavedStateRun, NoFreeRecordEndsWithCode33) {
  BuildCourse(kLessonSections, 0);
  const std::string before = Course();
  // The course was built with 0 as second argument, so the stop finds no free record. The snap
  // comes before Enter because that key dismisses the message.
  headless::Result stop = Play({}, Register("ONE") + "F3\ntext:y\nsnap\nEnter\n");
  EXPECT_EQ(stop.exitCode, 33);
  ASSERT_FALSE(stop.snaps.empty());
  EXPECT_TRUE(stop.snaps[0].Contains("< A33 >  HELP: МЕСТО ОСТАНОВКИ НЕ СОХРАНЕНО ???"))
      << stop.snaps[0].Text();
  EXPECT_EQ(Course(), before);
}

TEST_F(SavedStateRun, ResumedRunWithAWrongPasswordEndsAndKeepsTheRecord) {
  BuildCourse(kLessonSections);
  // No Enter follows the password: "key" is accepted once it is complete. The start section in the
  // argument makes LOCKED the saved section, so the next run meets its password on resuming.
  ASSERT_EQ(Play({"VERANT,LOCKED"}, "Enter\ntext:key\nF3\ntext:y\n").exitCode, 0);
  const std::string before = Course();
  ASSERT_GT(ReadSaved(before).number, 0);
  // The wrong tries are seven characters long and also end without Enter. The third brings the
  // refusal, and the last Enter is the key it waits for.
  headless::Result refused = Play({}, "Enter\nsnap\ntext:aaaaaaa\ntext:bbbbbbb\ntext:ccccccc\nsnap\nEnter\n");
  EXPECT_EQ(refused.exitCode, 0) << (refused.final ? refused.final->Text() : "");
  ASSERT_EQ(refused.snaps.size(), 2u);
  // The screen says what it waits for: the section and the password prompt.
  EXPECT_TRUE(refused.snaps[0].Contains("Раздел курса: LOCKED")) << refused.snaps[0].Text();
  EXPECT_TRUE(refused.snaps[0].Contains("Пароль раздела (набирается без показа):"))
      << refused.snaps[0].Text();
  EXPECT_FALSE(refused.snaps[0].Contains("Нажмите любую клавишу...")) << "the start-up file's line is gone";
  EXPECT_TRUE(refused.snaps[1].Contains("Пароль неверен. Нажмите любую клавишу.")) << refused.snaps[1].Text();
  EXPECT_FALSE(refused.snaps[1].Contains("Начать с кадра")) << "only the password is asked";
  EXPECT_EQ(Course(), before);
  // The right password resumes.
  headless::Result resumed = Play({}, "Enter\ntext:key\nsnap\n");
  ASSERT_FALSE(resumed.snaps.empty());
  EXPECT_TRUE(resumed.snaps[0].Contains("BEHIND-THE-PASSWORD")) << resumed.snaps[0].Text();
}

// Puts frame numbers into the record that section ONE, with its frames 1 to 4, does not have. The
// run must fall back to frame 1 of the saved section.
TEST_F(SavedStateRun, ResumedFrameThatDoesNotExistStartsAtFrameOne) {
  BuildCourse(kLessonSections);
  ASSERT_EQ(Play({}, Register("ONE") + kStopOnQuestionTwo).exitCode, 0);
  std::string file = Course();
  int number = ReadSaved(file).number;
  for (int frame : {200, 9, -3}) {
    std::size_t at = std::size_t(number) * 512 + 42;
    // Low byte first: 200 is stored as C8 00, 9 as 09 00 and -3 as FD FF. Each turn rewrites the
    // whole file from this copy, so nothing the previous run saved is carried along.
    file[at] = char(frame & 0xFF);
    file[at + 1] = char((frame >> 8) & 0xFF);
    std::ofstream(dir_ / "DEMO.VRX", std::ios::binary) << file;
    headless::Result r = Play({}, "Enter\nsnap\n");
    ASSERT_FALSE(r.snaps.empty()) << frame;
    EXPECT_TRUE(r.snaps[0].Contains("QUESTION-ONE")) << frame << "\n" << r.snaps[0].Text();
  }
}

// Splits the system section and the lessons over two files; the state must be saved in the one
// that holds the lessons, and the other must not change.
TEST_F(SavedStateRun, SecondCourseFileHoldsTheLessonsAndTheSavedState) {
  BuildCourse("");
  // Frames written row by row (start-up item 1 without '+').
  std::string startup = ReadFile(dir_ / "VERANT.SYS");
  std::size_t item1 = startup.find("\n+\r\n");
  ASSERT_NE(item1, std::string::npos);
  // The match starts at the newline before the plus sign, hence the + 1. One character replaces
  // another, so the later items keep their places.
  startup[item1 + 1] = '-';
  std::ofstream(dir_ / "VERANT.SYS", std::ios::binary) << startup;
  BuildFile("LESSON.VRX", std::string("date 27/12/26\n") + kLessonSections);
  const std::string systemBefore = Course();
  const std::vector<std::string> args = {"VERANT,,DEMO.VRX,LESSON.VRX"};
  headless::Result stop = Play(args, Register("ONE") + "text:x\nEnter\nsnap\nF1\nsnap\nEnter\nF3\ntext:y\n");
  EXPECT_EQ(stop.exitCode, 0);
  ASSERT_EQ(stop.snaps.size(), 2u);
  EXPECT_TRUE(stop.snaps[0].Contains("WRONG-AGAIN")) << stop.snaps[0].Text();
  EXPECT_TRUE(stop.snaps[1].Contains("PETROV")) << stop.snaps[1].Text();
  EXPECT_EQ(Course(), systemBefore) << "the system course file is only read";
  SavedOnDisk saved = ReadSaved(ReadFile(dir_ / "LESSON.VRX"));
  ASSERT_GT(saved.number, 0);
  EXPECT_EQ(saved.section, "ONE     ");
  // The one answer given was wrong, so the lesson never left frame 1.
  EXPECT_EQ(saved.frame, 1);
  // The same arguments are needed, because they name the file that holds the record.
  headless::Result resume = Play(args, "Enter\nsnap\n");
  ASSERT_FALSE(resume.snaps.empty());
  EXPECT_TRUE(resume.snaps[0].Contains("QUESTION-ONE")) << resume.snaps[0].Text();
}

}  // namespace
