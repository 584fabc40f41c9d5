// Markup commands: frame rows shown in the test process, checked on the
// screen cells the stand-in's video memory holds and on the slot state that
// the lesson driver reads after the frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "shell/markup_commands.h"
#include "shell/number_text.h"

using namespace shell;
using script_test::FrameTest;
using script_test::Name8;

namespace {

using Setup = std::function<void(CourseSlot&, SavedStateRecord&)>;
using Check = std::function<void(const CourseSlot&, const SavedStateRecord&)>;

// One frame of markup. The setup changes the slot and the record before the frame is shown, the
// check looks at them afterwards, and either may be empty. Rows past the end of the expected
// screen are not compared.
struct MarkupCase {
  const char* name;
  std::vector<std::string> rows;    // the frame, UTF-8
  std::vector<std::string> screen;  // the screen rows from row 0, trimmed
  Setup setup = nullptr;
  Check check = nullptr;
};

// Surname and group fill their fixed fields with trailing blanks, which do not reach the screen:
// the case shows "IVANOV of M-21". The answer overwrites just the first five characters of its
// field.
void Student(CourseSlot&, SavedStateRecord& r) {
  r.surname = {'I', 'V', 'A', 'N', 'O', 'V', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  r.group = {'M', '-', '2', '1', ' ', ' ', ' ', ' '};
  const std::string answer = "42 mm";
  std::copy(answer.begin(), answer.end(), r.lastAnswer.begin());
}

Setup Counters(int questions, int right, int wrong = 0) {
  return [=](CourseSlot&, SavedStateRecord& r) {
    r.questions = std::int16_t(questions);
    r.rightAnswers = std::int16_t(right);
    r.wrongAnswers = std::int16_t(wrong);
  };
}

// Option bit 1 takes the mark from variable C instead of the counters. Sign and fraction are
// dropped, so -7.9 gives 7, and 250 is the ceiling that both 1000 and 3E38 reach.
Setup MarkFromC(float c) {
  return [=](CourseSlot& s, SavedStateRecord& r) {
    SetBit(r.optionBits, 1);
    s.variables['C' - 'A'] = c;
  };
}

Setup Vars(std::vector<std::pair<char, float>> values) {
  return [=](CourseSlot& s, SavedStateRecord&) {
    for (auto [name, value] : values) s.variables[std::size_t(name - 'A')] = value;
  };
}

// Checks the mark kept in the record; the expected screen of the case covers the printed one.
Check Mark(int mark) {
  return [=](const CourseSlot&, const SavedStateRecord& r) { EXPECT_EQ(r.mark, mark); };
}

Check VarIs(char name, float value) {
  return [=](const CourseSlot& s, const SavedStateRecord&) {
    EXPECT_FLOAT_EQ(s.variables[std::size_t(name - 'A')], value) << name;
  };
}

// A jump is left in the slot as a pending section and frame. An empty section in the statement
// means the current one, so "->,K+1" with K 1 gives INTRO, 2. The frame is held to 1 to 128: 0 and
// -1E30 give 1, 500 and 1E30 give 128.
Check JumpTo(const std::string& section, int frame) {
  return [=](const CourseSlot& s, const SavedStateRecord&) {
    EXPECT_EQ(std::string(s.pendingSection.data(), 8), std::string(Name8(section).data(), 8));
    EXPECT_EQ(s.pendingFrame, frame);
  };
}

// Frame 0 can stand for no jump because the frame of a jump is raised to at least 1.
Check NoJump() {
  return [](const CourseSlot& s, const SavedStateRecord&) { EXPECT_EQ(s.pendingFrame, 0); };
}

class MarkupRows : public FrameTest, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(MarkupRows, ScreenAndSlotState) {
  const MarkupCase& c = GetParam();
  // Has to run before Show, which expands the commands while it displays the rows.
  if (c.setup) c.setup(slot_, Record());
  Show(c.rows);
  for (std::size_t row = 0; row < c.screen.size(); ++row) {
    EXPECT_EQ(ScreenRow(int(row)), c.screen[row]) << "row " << row;
  }
  if (c.check) c.check(slot_, Record());
}

// Option bits: 0x10 is bit 4, so switching 1 and 6 on and 4 off leaves 0x02 + 0x40 = 0x42. A
// silent token leaves blanks as wide as itself, eight for @#B=A*2@, and the text after it keeps
// its column. A syntax error adds a question mark where reading stopped, as in A+?, while a run
// error overwrites the first two characters, so A/0 becomes !!0. The Cyrillic Е opens a condition;
// the Latin E does so when a condition follows and is a variable when alone.
INSTANTIATE_TEST_SUITE_P(
    Frames, MarkupRows,
    ::testing::Values(
        // Student data, counters, clock and frame.
        MarkupCase{"StudentData", {"@NAME@ of @GROUP@: [@ANSWER@]"}, {"IVANOV of M-21: [42 mm]"}, Student},
        MarkupCase{"CommandWordsInEitherCaseAndCyrillic", {"@name@/@наме@"}, {"IVANOV/IVANOV"}, Student},
        MarkupCase{"Counters",
                   {"@QUEST@ @RIGHT@ @LAST@"},
                   {"6 5 12"},
                   [](CourseSlot&, SavedStateRecord& r) {
                     r.questions = 6;
                     r.rightAnswers = 5;
                     r.lastAnswerSeconds = 12;
                   }},
        MarkupCase{"DateAndTimeOnTheClock", {"@DATE@ @TIME@"}, {"15/01/26 10:00:00"}},
        MarkupCase{"SectionFrameAndVersion", {"@SECTION@:@FRAME@ v@VERSION@"}, {"INTRO:7 v1.3-07"}},
        MarkupCase{"OwnWordAsWritten", {"<@word@>"}, {"<word>"}},
        MarkupCase{"WordsPastTheListShowAsWritten", {"@EXTRA@ @ZZZ@"}, {"@EXTRA@ @ZZZ@"}},
        // The mark rule.
        MarkupCase{"MarkWithoutQuestions", {"@MARK@"}, {"0"}, Counters(0, 0), Mark(0)},
        MarkupCase{"MarkFiveOfSix", {"@MARK@"}, {"5"}, Counters(6, 5), Mark(5)},
        MarkupCase{"MarkThreeOfSix", {"@MARK@"}, {"3"}, Counters(6, 3), Mark(3)},
        MarkupCase{"MarkOneOfFour", {"@MARK@"}, {"2"}, Counters(4, 1), Mark(2)},
        MarkupCase{"MarkFourOfFive", {"@MARK@"}, {"5"}, Counters(5, 4), Mark(5)},
        MarkupCase{"MarkSevenOfTen", {"@MARK@"}, {"4"}, Counters(10, 7), Mark(4)},
        MarkupCase{"MarkAtFourAndAHalfIsFour", {"@MARK@"}, {"4"}, Counters(4, 3), Mark(4)},
        MarkupCase{"MarkAtThreeAndAHalfIsThree", {"@MARK@"}, {"3"}, Counters(12, 7), Mark(3)},
        MarkupCase{"MarkAtTwoAndAHalfIsTwo", {"@MARK@"}, {"2"}, Counters(12, 5), Mark(2)},
        MarkupCase{"MarkFromCTruncated", {"@MARK@"}, {"7"}, MarkFromC(-7.9f), Mark(7)},
        MarkupCase{"MarkFromCAtMost250", {"@MARK@"}, {"250"}, MarkFromC(1000), Mark(250)},
        MarkupCase{"MarkFromCHuge", {"@MARK@"}, {"250"}, MarkFromC(3E38f), Mark(250)},
        // Option bits, counters and variables: blanks over the whole token.
        MarkupCase{"OptionBitsSetAndCleared",
                   {"x@B1ON@@B6ON@@B4OFF@y"},
                   {"x                   y"},
                   [](CourseSlot&, SavedStateRecord& r) { r.optionBits = 0x10; },
                   [](const CourseSlot&, const SavedStateRecord& r) { EXPECT_EQ(r.optionBits, 0x42); }},
        MarkupCase{"QuestionsAndRightIntoOAndV",
                   {"@OQ@@VR@|"},
                   {"        |"},
                   Counters(9, 4),
                   [](const CourseSlot& s, const SavedStateRecord&) {
                     // Both tokens are four characters long, which makes the eight blanks before
                     // the bar.
                     EXPECT_FLOAT_EQ(s.variables['O' - 'A'], 9);
                     EXPECT_FLOAT_EQ(s.variables['V' - 'A'], 4);
                   }},
        MarkupCase{"ResetCounters",
                   {"@RESET@"},
                   {""},
                   Counters(9, 4, 5),
                   [](const CourseSlot&, const SavedStateRecord& r) {
                     EXPECT_EQ(r.questions, 0);
                     EXPECT_EQ(r.rightAnswers, 0);
                     EXPECT_EQ(r.wrongAnswers, 0);
                   }},
        MarkupCase{"ReturnPoint",
                   {"@RETURN@"},
                   {""},
                   {},
                   [](const CourseSlot&, const SavedStateRecord& r) {
                     // The return point is the frame being shown, INTRO 7 in this fixture.
                     EXPECT_EQ(std::string(r.returnSection.data(), 8), "INTRO   ");
                     EXPECT_EQ(r.returnFrame, 7);
                   }},
        MarkupCase{"StopTheRun",
                   {"@STOP@"},
                   {""},
                   {},
                   [](const CourseSlot& s, const SavedStateRecord&) { EXPECT_EQ(s.runState, kStopped); }},
        MarkupCase{"AnswerFlagCalculatorAndNoFolding",
                   {"@AON@@CALC@@NOFOLD@"},
                   {""},
                   {},
                   [](const CourseSlot& s, const SavedStateRecord&) {
                     EXPECT_EQ(s.answerFlag, 1);
                     EXPECT_EQ(s.calculatorKind, 1);
                     EXPECT_EQ(s.caseFolding, 0);
                   }},
        MarkupCase{"PlotterAndFolding",
                   {"@AOFF@@PLOT@@FOLD@"},
                   {""},
                   [](CourseSlot& s, SavedStateRecord&) {
                     // Starts from the opposite values, so that the commands have something to
                     // change.
                     s.answerFlag = 1;
                     s.caseFolding = 0;
                   },
                   [](const CourseSlot& s, const SavedStateRecord&) {
                     EXPECT_EQ(s.answerFlag, 0);
                     EXPECT_EQ(s.calculatorKind, 2);
                     EXPECT_EQ(s.caseFolding, 1);
                   }},
        // Rendering switches.
        MarkupCase{"FieldsOffShowsFieldCommandsAsWritten",
                   {"@FOFF@@DATE@@FON@@DATE@"},
                   {"      @DATE@     15/01/26"}},
        MarkupCase{"InputSlotsOn",
                   {"@SLOTON@__ and _"},
                   {"           and"},
                   {},
                   [](const CourseSlot& s, const SavedStateRecord&) {
                     // Three underscores make two slots: the adjacent pair is one field and the
                     // single one another. Markers of other kinds are left out of the count.
                     int slots = 0;
                     for (const Marker& m : s.markers) slots += m.kind == 'S' ? 1 : 0;
                     EXPECT_EQ(slots, 2);
                   }},
        MarkupCase{"CommandListMarker",
                   {"first row", "run @CMD@ prog.exe"},
                   {"first row", ""},
                   {},
                   [](const CourseSlot& s, const SavedStateRecord&) {
                     EXPECT_EQ(s.runState, kCommandFrame);
                     // An offset in cells, 80 to a row: row 1, then column 10, where prog.exe
                     // begins after "run " with four characters, @CMD@ with five and a blank.
                     EXPECT_EQ(s.commandList[0], 80 + 10);
                   }},
        MarkupCase{"CommandListBarredByOptionBit2",
                   {"run @CMD@ prog.exe"},
                   {""},
                   [](CourseSlot&, SavedStateRecord& r) { SetBit(r.optionBits, 2); },
                   [](const CourseSlot& s, const SavedStateRecord&) { EXPECT_EQ(s.runState, kRunning); }},
        // Statements of '#' tokens.
        MarkupCase{"StatementShowsASingleVariable", {"A=@#A@;"}, {"A=2.500000;"}, Vars({{'A', 2.5f}})},
        MarkupCase{"StatementAssignsSilently",
                   {"@#B=A*2@|@#B@"},
                   {"        |5"},
                   Vars({{'A', 2.5f}}),
                   VarIs('B', 5)},
        MarkupCase{"LatinEAloneIsTheVariable", {"@#E@"}, {"4"}, Vars({{'E', 4}})},
        MarkupCase{
            "TrueConditionAssigns", {"@#Е X>0 Y=1@|"}, {"            |"}, Vars({{'X', 1}}), VarIs('Y', 1)},
        MarkupCase{"FalseConditionLeavesBlanks",
                   {"@#Е X>0 Y=1@|"},
                   {"            |"},
                   Vars({{'X', -1}}),
                   VarIs('Y', 0)},
        MarkupCase{
            "LatinEWithAConditionIsACondition", {"@#E X>1 Y=2@"}, {""}, Vars({{'X', 3}}), VarIs('Y', 2)},
        MarkupCase{"JumpToASection", {"@#Е K>=3 -> TEST,5@"}, {""}, Vars({{'K', 3}}), JumpTo("TEST", 5)},
        MarkupCase{"NoJumpWhenFalse", {"@#Е K>=3 -> TEST,5@"}, {""}, Vars({{'K', 2}}), NoJump()},
        MarkupCase{
            "JumpInTheCurrentSection", {"@#Е K<3 ->,K+1@"}, {""}, Vars({{'K', 1}}), JumpTo("INTRO", 2)},
        MarkupCase{"JumpToFrame0GoesTo1", {"@#е 1=1 ->,0@"}, {""}, {}, JumpTo("INTRO", 1)},
        MarkupCase{"JumpToFrame500GoesTo128", {"@#е 1=1 ->,500@"}, {""}, {}, JumpTo("INTRO", 128)},
        MarkupCase{"JumpToFrame40000GoesTo128", {"@#е 1=1 ->,40000@"}, {""}, {}, JumpTo("INTRO", 128)},
        MarkupCase{"JumpToFrame1E30GoesTo128", {"@#е 1=1 ->,1E30@"}, {""}, {}, JumpTo("INTRO", 128)},
        MarkupCase{"JumpToNegativeFrameGoesTo1", {"@#е 1=1 ->,-1E30@"}, {""}, {}, JumpTo("INTRO", 1)},
        MarkupCase{"JumpWithOnlyASectionShowsMarks", {"@#Е 1=1 -> TEST@"}, {"!!1=1 -> TEST"}, {}, NoJump()},
        MarkupCase{"SyntaxErrorMarkedInPlace", {"@#A+@|"}, {"A+?|"}},
        MarkupCase{"RunErrorMarkedAtTheStart", {"@#A/0@|"}, {"!!0|"}},
        MarkupCase{"StatementsBarredByOptionBit3",
                   {"@#B=1@|"},
                   {"      |"},
                   [](CourseSlot&, SavedStateRecord& r) { SetBit(r.optionBits, 3); },
                   VarIs('B', 0)}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

// Without a saved-state record the student's commands stay as written; the
// date, the time, the section, the frame number and the version still expand.
class WithoutRecord : public FrameTest {};

// A '+' token opens the viewer on the file it names; a file that does not
// open is named on a cleared screen until a key, and the rest of the frame
// is not shown.
TEST_F(FrameTest, ViewerTokenOnAMissingFileNamesItAndEndsTheVisibleText) {
  // Queued before Show, which waits for a key while the message about the file stands.
  TypeNow(script_test::kBiosEnter);
  Show({"before @+notes.txt@ after", "next row"});
  EXPECT_EQ(ScreenRow(1), "");
  EXPECT_EQ(ScreenRow(0).find("after"), std::string::npos) << ScreenRow(0);
  EXPECT_EQ(keys_->beeps, 1);
}

TEST_F(WithoutRecord, StudentCommandsShowAsWritten) {
  slot_.savedState.reset();
  Show({"@NAME@ @MARK@ @B1ON@", "@DATE@ @TIME@ @SECTION@ @FRAME@ @VERSION@", "@#A@|"});
  EXPECT_EQ(ScreenRow(0), "@NAME@ @MARK@ @B1ON@");
  EXPECT_EQ(ScreenRow(1), "15/01/26 10:00:00 INTRO 7 1.3-07");
  // The statement token turns into four blanks, with neither a value nor an error mark.
  EXPECT_EQ(ScreenRow(2), "    |");
}

TEST_F(WithoutRecord, ScriptMarkerRunsNoScript) {
  slot_.savedState.reset();
  Show({"@SCRIPT@ A=7;"});
  EXPECT_FLOAT_EQ(Var('A'), 0);
}

// Used seconds are brought up to date from the lesson clock's stamp.
class UsedSeconds : public FrameTest {};

TEST_F(UsedSeconds, AddsTheSecondsSinceTheStampAndStampsAgain) {
  Record().usedSeconds = 10;
  // From 09:59:00 to the clock's 10:00:00 is 60 seconds, which added to 10 gives 70.
  Record().clockStamp = TimeStampRecord{9 * 60 + 59, 0};
  Show({"@USED@"});
  EXPECT_EQ(ScreenRow(0), "70");
  EXPECT_EQ(Record().usedSeconds, 70);
  const TimeStampRecord stamp = Record().clockStamp;
  // The new stamp is 10:00:00, 600 minutes after midnight, so the seconds just added are not
  // counted a second time.
  EXPECT_EQ(stamp.minutes, 600);
  EXPECT_EQ(stamp.seconds, 0);
}

TEST_F(UsedSeconds, NeverGoDownOverMidnight) {
  SetClock("2026-01-16T00:00:10");
  Record().usedSeconds = 100;
  // From 23:59:50 to 00:00:10 is 20 seconds, so 100 becomes 120. A plain difference of the two
  // times of day would be negative.
  Record().clockStamp = TimeStampRecord{23 * 60 + 59, 50};
  Show({"@USED@"});
  EXPECT_EQ(ScreenRow(0), "120");
}

TEST_F(UsedSeconds, StopAtTheLargest16BitCount) {
  Record().usedSeconds = 32760;
  // The hour since 09:00 adds 3600 to 32760, and 36360 does not fit a signed 16-bit field, so the
  // count rests at 32767 instead of wrapping.
  Record().clockStamp = TimeStampRecord{9 * 60, 0};
  Show({"@USED@"});
  EXPECT_EQ(Record().usedSeconds, 32767);
}

// The lesson's registration and counters come from the last course slot;
// what the commands change belongs to the frame's own slot.
class TwoSlots : public FrameTest {};

TEST_F(TwoSlots, CountersFromTheLessonSlotChangesToTheFramesSlot) {
  CourseSlot lesson;
  lesson.sectionName = Name8("LESSON");
  lesson.currentFrame = 12;
  // The slot keeps its record in encoded form, so the counters are set in a decoded copy and then
  // written into this buffer.
  lesson.savedState = std::make_unique<RecordBuffer>();
  SavedStateRecord record = BlankSavedState();
  record.questions = 3;
  record.rightAnswers = 3;
  EncodeSavedState(record, *lesson.savedState);
  lesson.variables['A' - 'A'] = 8;
  SlotTable table;
  table.slots[0] = &slot_;
  // Being last in the table makes this the lesson slot. The table holds plain pointers, so the
  // slots and the table have to live until Show returns.
  table.slots[1] = &lesson;
  table.count = 2;
  slot_.slotTable = &table;
  lesson.slotTable = &table;

  // 3 of 3 right gives mark 5. The condition reads A from the lesson slot: 8 > 5 holds and A + 1
  // is 9. The empty section name becomes LESSON, and the jump is left in slot_.
  Show({"@SECTION@ @FRAME@ @QUEST@ @MARK@ @#A@", "@#Е A>5 ->,A+1@"});
  EXPECT_EQ(ScreenRow(0), "LESSON 12 3 5 8");
  EXPECT_EQ(Record().mark, 5) << "the frame's own record keeps the mark";
  EXPECT_EQ(std::string(slot_.pendingSection.data(), 8), "LESSON  ");
  EXPECT_EQ(slot_.pendingFrame, 9);
}

// The markup statement on its own: errors and positions.
TEST(MarkupStatement, ErrorsPositionsAndTargets) {
  CourseSlot lesson;
  lesson.sectionName = Name8("HOME");
  struct Case {
    std::string text;
    bool success;
    int error;
    int frame;
  };
  // Positive errors are positions counted from 1, here one past the end where an operand is
  // missing: "2*" gives 3 and the ten characters of "E 1<2 A=2*" give 11. Negative errors carry no
  // position, such as -20 for the division by zero. A condition that does not hold returns false
  // with error 0 and frame 0; frame -1 goes with texts that yield no target.
  const Case cases[] = {
      {"", true, 0, -1},           {"2*3", true, 0, -1},           {"2*", false, 3, -1},
      {"1/0", false, -20, -1},     {"E 1<2 -> ,3", true, 0, 3},    {"E 1<2 ->", false, -1, -1},
      {"E 1>2 ->,3", false, 0, 0}, {"E 1<2 ->,3*", false, 12, -1}, {"E 1<2 A=2*", false, 11, -1},
  };
  for (const Case& c : cases) {
    Text80 text = script_test::Text80Of(c.text);
    // Start values that no case expects, so an output left unwritten shows up as a mismatch.
    int error = 6, frame = 99;
    bool condition = false;
    EXPECT_EQ(EvalMarkupStatement(lesson, text, error, frame, condition), c.success) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(frame, c.frame) << c.text;
    // Searching backwards from position 0 tests for a prefix. The flag tells that the text is a
    // conditional statement, not that its condition held: it is true for "E 1>2 ->,3" as well.
    EXPECT_EQ(condition, c.text.rfind("E ", 0) == 0) << c.text;
  }
}

}  // namespace
