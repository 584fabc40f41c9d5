// The frame script: script texts run from the text plane, checked on the
// variables, the cells printed into video memory and the virtual clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "coursebuild.h"
#include "shell/container.h"

#include "frame_fixture.h"
#include "shell/frame_script.h"
#include "shell/number_text.h"

using namespace shell;
using script_test::FrameTest;
using script_test::Text80Of;

namespace {

// One row of the table below. The members screen and success have defaults, so a case that expects
// success and no particular output can stop after the variables. A variable or row that is not
// listed is not checked, which is why a case that must prove a statement was skipped lists its
// variable with the value 0.
struct ScriptCase {
  const char* name;
  std::string script;                      // UTF-8, from plane position 1 on
  std::map<char, float> before;            // variables set before the run
  std::map<char, float> after;             // variables expected after it
  std::map<int, std::string> screen = {};  // screen rows expected, trimmed
  bool success = true;
};

// Each case runs as its own test on a new fixture object, so variables set by one script do not
// carry over into the next.
class Scripts : public FrameTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(Scripts, VariablesAndPrintedCells) {
  const ScriptCase& c = GetParam();
  // Var takes the distance from 'A' as its index without checking it, so the tables have to use
  // capital letters as names.
  for (auto [name, value] : c.before) Var(name) = value;
  WritePlane(c.script);
  // Without this key the front end would set ranOut when the error display waits, and TearDown
  // would fail the test.
  if (!c.success) TypeAt(100, script_test::kBiosSpace);  // the key that closes the error display
  // Printing starts at the cursor, and the expected rows are counted from the top left corner.
  toolkit::ConsoleGotoRowCol(0, 0);
  std::uint16_t position = 1;
  // The position is both input and result. It comes back as 0 after a completed script, while
  // after an error it holds the 1-based place of the failing statement.
  EXPECT_EQ(RunFrameScript(slot_, *slot_.textPlane, position), c.success);
  if (c.success) {
    EXPECT_EQ(position, 0);
  }
  for (auto [name, value] : c.after) EXPECT_FLOAT_EQ(Var(name), value) << name;
  for (const auto& [row, text] : c.screen) EXPECT_EQ(ScreenRow(row), text) << "row " << row;
}

// An 80-character statement and what follows it on the plane.
std::string LongStatement() { return "A=1" + std::string(77, ' ') + "B=2;"; }

// A printed literal brings one blank before it, so a literal of one blank between two numbers
// gives two. A format stays until the next one: 2.5 prints as 2.50 twice, then |0 makes it 3. The
// cursor is limited to row 23 and column 79 before rounding, so 23.6,79.5 gives 23,79, where
// rounding first would give 24,80. Inside the frame, 2.4,3.6 rounds to row 2, column 4.
// LongStatement fills 80 cells without a semicolon, so B becomes 2 only if the statement is cut
// there.
INSTANTIATE_TEST_SUITE_P(
    Texts, Scripts,
    ::testing::Values(
        ScriptCase{"AssignAndPrint", "A=5; B=A*2; П \"B=\",B;", {}, {{'A', 5}, {'B', 10}}, {{0, " B=1E+1"}}},
        ScriptCase{"PrintWithoutComma", "B=7; п \"B=\" B|0", {}, {{'B', 7}}, {{0, " B=7"}}},
        ScriptCase{"LiteralKeepsItsBlanksAndBackslashStartsALine",
                   "П \"a  b\\cd\";",
                   {},
                   {},
                   {{0, " a  b"}, {1, "cd"}}},
        ScriptCase{"PrintFormatsStayForTheRestOfTheList",
                   "A=2.5; П A|2,\" \",A,\" \",A|0;",
                   {},
                   {},
                   {{0, "2.50  2.50  3"}}},
        ScriptCase{
            "PrintFormatBeyondTheLineIsRefused", "A=2.5; П A|200; B=1;", {}, {{'B', 0}}, {{0, ""}}, false},
        ScriptCase{"PrintListFormulaErrorEndsTheScript", "П 1/0; B=1;", {}, {{'B', 0}}, {{0, ""}}, false},
        ScriptCase{"JumpSkipsToTheLabel", "A=1; Е 1<2 -> L1; A=2; L1: B=3;", {}, {{'A', 1}, {'B', 3}}},
        ScriptCase{"LoopOverALabelAndStop", "N=0; again: N=N+1; E N<5 -> again; !; N=100;", {}, {{'N', 5}}},
        ScriptCase{"LastOfEqualLabelsWins", "-> L; L: A=1; L: B=1;", {}, {{'A', 0}, {'B', 1}}},
        ScriptCase{"LongLabelKeepsSixCharacters", "-> abcdef; A=1; abcdefgh: B=1;", {}, {{'A', 0}, {'B', 1}}},
        ScriptCase{"FalseConditionDoesNothing", "е 2<1 A=9;", {}, {{'A', 0}}},
        ScriptCase{"ConditionThenCondition", "E 1<2 E 3>2 A=1;", {}, {{'A', 1}}},
        ScriptCase{"LatinEAloneIsTheVariable", "E; E E=0 F=1;", {}, {{'F', 1}}},
        ScriptCase{"OperatorsAsSets",
                   "E 2=>2 A=1; E 2>=2 B=1; E 1<=>2 C=1; E 1<>2 D=1; E 1><2 G=1;",
                   {},
                   {{'A', 1}, {'B', 1}, {'C', 0}, {'D', 1}, {'G', 1}}},
        ScriptCase{"ConditionInBrackets", "E (A+1>0) B=1;", {}, {{'B', 1}}},
        ScriptCase{"CommentsAreSkipped", "A=1 {not B=2;} ; C=3;", {}, {{'A', 1}, {'B', 0}, {'C', 3}}},
        ScriptCase{"StatementOf81CharactersIsCut", LongStatement(), {}, {{'A', 1}, {'B', 2}}},
        ScriptCase{"StopStatement", "A=1; !; A=2;", {}, {{'A', 1}}},
        ScriptCase{"CursorLimitedToTheFrame",
                   "^ 30,100; П A|0;",
                   {{'A', 7}},
                   {},
                   {{23, std::string(79, ' ') + "7"}}},
        ScriptCase{"CursorLimitedBeforeRounding",
                   "^ 23.6,79.5; П A|0;",
                   {{'A', 8}},
                   {},
                   {{23, std::string(79, ' ') + "8"}}},
        ScriptCase{"CursorRounded", "^ 2.4,3.6; П A|0;", {{'A', 9}}, {}, {{2, "    9"}}},
        ScriptCase{"NegativeCursorIsTheCorner", "^ -5,-1E30; П A|0;", {{'A', 6}}, {}, {{0, "6"}}},
        ScriptCase{
            "CursorAndClearTheLine", "^ 5,0; П \"xxxxxx\"; ^^ 5,3; П A|0;", {{'A', 1}}, {}, {{5, " xx1"}}},
        ScriptCase{"FormulaErrorIsAScriptError", "A=1; B=(; C=1;", {}, {{'A', 1}, {'C', 0}}, {}, false},
        ScriptCase{"MissingLabelIsAScriptError", "-> nowhere; A=1;", {}, {{'A', 0}}, {}, false},
        ScriptCase{"UnendedCommentIsAScriptError", "A=1; { no end", {}, {{'A', 1}}, {}, false},
        ScriptCase{"ConditionErrorIsAScriptError", "E A/0>1 B=1;", {}, {{'B', 0}}, {}, false}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// A script error shows the script in light grey and the failing statement
// in inverse, at their places in the frame, and waits for a key.
class ScriptError : public FrameTest {};

// The script is read from row 1 of the plane, so the test also shows that the error display puts
// the text back at its own place and not at the top of the screen.
TEST_F(ScriptError, TheScriptIsShownWithTheStatementHighlighted) {
  // The script starts at row 1, column 4; the failing statement at column 11.
  WriteRows({"", "    A=1; B=(; C=1;"});
  // The key is due 100 ms ahead, so it is not yet waiting while the script runs and is left for
  // the error display.
  TypeAt(100, script_test::kBiosSpace);
  const int beeps = keys_->beeps;
  // Positions count from 1 over rows of 80 cells, so 80 + 5 is row 1, column 4, the cell of the A.
  std::uint16_t position = 80 + 5;
  EXPECT_FALSE(RunFrameScript(slot_, *slot_.textPlane, position));
  // 80 + 10 is row 1, column 9, the cell of the B. The blank after the first semicolon is not
  // counted as part of the statement.
  EXPECT_EQ(position, 80 + 10) << "the failing statement's start";
  EXPECT_EQ(ScreenRow(1), "    A=1; B=(; C=1;");
  EXPECT_EQ(ScreenAttr(1, 4), 0x07);
  // Columns 9 to 11 hold the failing B=( and are inverse. Column 4 belongs to the statement before
  // it and column 14 to the one after it, and both keep the normal colour.
  EXPECT_EQ(ScreenAttr(1, 9), 0x70);
  EXPECT_EQ(ScreenAttr(1, 11), 0x70);
  EXPECT_EQ(ScreenAttr(1, 14), 0x07);
  EXPECT_EQ(keys_->beeps, beeps + 1);
  EXPECT_FALSE(M().KeyWaiting()) << "the key was taken";
  EXPECT_FLOAT_EQ(Var('C'), 0);
}

// Row 23 is the last row of the plane, and the Z stands in its last cell: 4 characters of
// statement and 75 blanks put it in column 79. Writing that cell must neither scroll the screen
// nor spill into row 24.
TEST_F(ScriptError, TheScriptIsShownToTheLastCellOfThePlane) {
  std::vector<std::string> rows(24);
  rows[23] = "B=(;" + std::string(75, ' ') + "Z";
  WriteRows(rows);
  TypeAt(100, script_test::kBiosSpace);
  std::uint16_t position = 23 * 80 + 1;
  EXPECT_FALSE(RunFrameScript(slot_, *slot_.textPlane, position));
  EXPECT_EQ(ScreenRow(23), rows[23]);
  EXPECT_EQ(ScreenAttr(23, 79), 0x07);
  EXPECT_EQ(ScreenAttr(23, 0), 0x70);
  EXPECT_EQ(ScreenRow(24), "") << "nothing scrolled";
}

// Keys, pauses and the virtual clock.
class ScriptTime : public FrameTest {
 protected:
  // Runs a script from the first plane cell and returns its success. WritePlane blanks the plane
  // first, so a second call does not see the rest of a longer script. The final position is
  // dropped.
  bool Run(const std::string& script) {
    WritePlane(script);
    std::uint16_t position = 1;
    return RunFrameScript(slot_, *slot_.textPlane, position);
  }
};

// WaitKey moves the clock straight to the time of the next key, so the test takes no real time. An
// elapsed time of at least 2000 ms proves that the script waited for Enter before it went on to
// A=1.
TEST_F(ScriptTime, PauseKeywordAloneWaitsForAKey) {
  TypeAt(2000, script_test::kBiosEnter);
  const std::int64_t start = Now();
  EXPECT_TRUE(Run("%; A=1;"));
  EXPECT_FLOAT_EQ(Var('A'), 1);
  EXPECT_GE(Now() - start, 2000);
}

// No key is typed here. Each empty poll adds a millisecond, and that alone brings the pause to its
// end. The upper bound leaves less than a second of slack.
TEST_F(ScriptTime, PauseOfThreeSecondsEndsByTheClock) {
  const std::int64_t start = Now();
  EXPECT_TRUE(Run("% 3; A=1;"));
  EXPECT_FLOAT_EQ(Var('A'), 1);
  EXPECT_GE(Now() - start, 3000);
  EXPECT_LT(Now() - start, 4000);
}

// The length is a formula, 1+2, so without Esc the pause would last 3 seconds. Ending it early is
// not an error, and the next statement still runs.
TEST_F(ScriptTime, PauseEndedByEsc) {
  TypeAt(500, script_test::kBiosEsc);
  const std::int64_t start = Now();
  EXPECT_TRUE(Run("% 1+2; A=1;"));
  EXPECT_FLOAT_EQ(Var('A'), 1);
  EXPECT_LT(Now() - start, 1000);
}

TEST_F(ScriptTime, OtherKeysDoNotEndThePause) {
  TypeAt(500, script_test::kBiosSpace);
  const std::int64_t start = Now();
  EXPECT_TRUE(Run("% 3;"));
  EXPECT_GE(Now() - start, 3000);
  EXPECT_FALSE(M().KeyWaiting()) << "dropped";
}

// Midnight comes 2 seconds into the 3-second pause, when a time of day starts again from zero. A
// pause that compared times of day without allowing for this would run far beyond the upper bound.
// The argument keeps its 3 because the clock, not a key, ended the pause.
TEST_F(ScriptTime, PauseOverMidnightEndsWhenItsSecondsHavePassed) {
  SetClock("2026-01-15T23:59:58");
  const std::int64_t start = Now();
  std::int32_t seconds = 3;
  TimedPause(seconds);
  EXPECT_GE(Now() - start, 2000);
  EXPECT_LT(Now() - start, 4000);
  EXPECT_EQ(seconds, 3);
}

// TimedPause takes its argument by reference and overwrites it when a key ends the pause: F10
// after 10 ms turns 5 into -284. With 0 it returns before any poll, so the virtual clock does not
// move at all.
TEST_F(ScriptTime, PauseArgumentTellsTheKeyThatEndedIt) {
  TypeAt(10, script_test::kBiosF10);
  std::int32_t seconds = 5;
  TimedPause(seconds);
  EXPECT_EQ(seconds, -284);
  std::int32_t none = 0;
  const std::int64_t start = Now();
  TimedPause(none);
  EXPECT_EQ(Now(), start) << "no wait for 0 seconds";
}

// 1E30 is far beyond a 32-bit count of seconds, so it has to be limited before it is converted.
// Esc then ends the pause, which would otherwise go on for a very long virtual time.
TEST_F(ScriptTime, HugePauseIsLimited) {
  TypeAt(1000, script_test::kBiosEsc);
  EXPECT_TRUE(Run("% 1E30; A=1;"));
  EXPECT_FLOAT_EQ(Var('A'), 1);
}

// The script has no end of its own, so F10 has to be noticed while statements run. Stopping this
// way counts as success, but the rest is not run and A stays 0. N above 100 shows that the loop
// kept turning until the key came.
TEST_F(ScriptTime, LabelJumpingToItselfRunsUntilF10) {
  TypeAt(1500, script_test::kBiosF10);
  const std::int64_t start = Now();
  EXPECT_TRUE(Run("L: N=N+1; -> L; A=1;"));
  EXPECT_GE(Now() - start, 1500);
  EXPECT_GT(Var('N'), 100);
  EXPECT_FLOAT_EQ(Var('A'), 0);
}

// Both keys are in the buffer before the script starts. They must not be left for whatever reads
// the keyboard next, and they must not stop the script either.
TEST_F(ScriptTime, KeysTypedDuringTheScriptAreTaken) {
  TypeNow('x');
  TypeNow('y');
  EXPECT_TRUE(Run("A=1; B=2; C=3;"));
  EXPECT_FALSE(M().KeyWaiting());
  EXPECT_FLOAT_EQ(Var('C'), 3);
}

// Text areas and output places of the frame, through ShowFrame.
class ScriptOnAFrame : public FrameTest {};

// The script shows area 1, moves to output place 1 and prints 12 there, then shows the area marked
// x. Comparing rfind(text, 0) with 0 tests for a prefix, so whatever follows the area's text on
// the row is left open.
TEST_F(ScriptOnAFrame, ShowsHiddenAreasAndPrintsAtOutputPlaces) {
  Show({"@H1 shown later@", "value: @O1    @", "@Hx by number@", "@SCRIPT@ Н 1; A=12; ^ 1; П A|0; H x;"});
  EXPECT_EQ(ScreenRow(0).rfind("shown later", 0), 0u) << ScreenRow(0);
  EXPECT_EQ(ScreenRow(1), "value: 12");
  EXPECT_EQ(ScreenRow(2).rfind("by number", 0), 0u) << ScreenRow(2);
  EXPECT_EQ(ScreenRow(3), "") << "the script is never shown";
}

// K is 1, so K+2 selects area 3.
TEST_F(ScriptOnAFrame, AreaNumberFromAFormula) {
  Show({"@H3 three@", "@SCRIPT@ K=1; Н K+2;"});
  EXPECT_EQ(ScreenRow(0).rfind("three", 0), 0u) << ScreenRow(0);
}

// With the cursor set to 5,10 the area appears at row 5, column 10 instead of at its own place in
// row 0. Row 1 ends up empty although zz was printed there, because ^^ with a place number clears
// that place.
TEST_F(ScriptOnAFrame, AreaAtTheCursorAndClearingAnOutputPlace) {
  Show({"@H1 moved@", "@O1xxxxx@", "@SCRIPT@ ^ 5,10; О 1; ^ 1; П \"zz\"; ^^ 1;"});
  EXPECT_EQ(ScreenRow(5).rfind(std::string(10, ' ') + "moved", 0), 0u) << ScreenRow(5);
  EXPECT_EQ(ScreenRow(1), "");
}

// The bit has to be set before Show, since ShowFrame runs the script. A stays 0 because the script
// did not run.
TEST_F(ScriptOnAFrame, ScriptBarredByOptionBit3) {
  SetBit(Record().optionBits, 3);
  Show({"@SCRIPT@ A=7;"});
  EXPECT_FLOAT_EQ(Var('A'), 0);
}

// The formula language's error display wired to a course slot: the places
// of the frame shown and the texts of the system frames 43 and 44.
class FormulaErrorOnTheFrame : public FrameTest {
 protected:
  // Builds a small course file in a directory of its own and opens it through the slot. The
  // process id in the directory name keeps test processes running side by side apart, and the file
  // is opened by its bare name, so the working directory has to change first.
  void SetUp() override {
    FrameTest::SetUp();
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("script_formula_error_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    std::string errors43, errors44;
    // The texts carry running numbers: frame 43 holds errors 1 to 9 and frame 44 holds 10 to 31. A
    // test can therefore tell from the number which frame and line a message came from.
    for (int line = 1; line <= 9; ++line) errors43 += "    |compile error " + std::to_string(line) + "\n";
    for (int line = 1; line <= 22; ++line) errors44 += "    |run error " + std::to_string(line + 9) + "\n";
    // Frame 70 has the output places the error display writes to: OI on row 1 for the caret and OO
    // on row 2 for the message.
    const std::string description =
        "section SYSTEM\n  frame 43\n    nobranch\n" + errors43 + "  frame 44\n    nobranch\n" + errors44 +
        "  frame 70\n    nobranch\n    |  formula: A+\n    |@OI                  @\n"
        "    |@OO                                        @\n";
    const std::vector<std::uint8_t> bytes =
        coursebuild::BuildCourse(coursebuild::ParseDescription(description));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is opened below.
    std::ofstream(dir_ / "COURSE.VRX", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Text80 name = Text80Of("COURSE");
    int count = 0;
    ASSERT_GT(OpenDirectFile(count, "VRX ", name, slot_.container), 0);
    InitCourseSlot(slot_);
    slot_.systemSection = script_test::Name8("SYSTEM");
    GotoFrame(slot_, slot_.systemSection, 70, 1);
  }
  // The course file is closed and the old working directory restored before the directory is
  // removed, so the process is not left in a directory that is gone. The base class comes last and
  // checks for missing keys.
  void TearDown() override {
    slot_.container.file.Close();
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    FrameTest::TearDown();
  }
  std::filesystem::path dir_, old_;
};

TEST_F(FormulaErrorOnTheFrame, CaretUnderTheFormulaAndTheTextOfFrame43) {
  std::string caretRow, messageRow;
  // ShowFormulaError blanks both rows again after the key, so they have to be read while it waits.
  // The front end calls onWait before it hands out the key.
  keys_->onWait = [&] {
    caretRow = ScreenRow(1);
    messageRow = ScreenRow(2);
  };
  TypeAt(100, script_test::kBiosSpace);
  // Position 3 counts from 1, so the caret has two blanks before it.
  ShowFormulaError(slot_, kErrorNoOperand, 3);
  EXPECT_EQ(caretRow, "  ^");
  EXPECT_EQ(messageRow, "compile error 5");
  EXPECT_EQ(ScreenRow(1), "") << "blank again after the key";
  EXPECT_EQ(ScreenRow(2), "");
}

TEST_F(FormulaErrorOnTheFrame, RunErrorsFromFrame44) {
  std::string messageRow;
  keys_->onWait = [&] { messageRow = ScreenRow(2); };
  TypeAt(100, script_test::kBiosSpace);
  ShowFormulaError(slot_, kErrorDivision, 0);
  EXPECT_EQ(messageRow, "run error 20");
}

// Conditions on their own.
TEST(Condition, OperandsOperatorAndIndex) {
  CourseSlot slot;
  slot.variables['X' - 'A'] = 2;
  struct Case {
    std::string text;
    bool result;
    int error;
    int index;  // after the call
  };
  const Case cases[] = {
      {"X>1 rest", true, 0, 4},   {"  X = 2 rest", true, 0, 8}, {"X<<<2", false, 0, 6},
      {"X=>=2", true, 0, 6},      {"X<=>2", false, 0, 6},       {"X>Y", true, 0, 4},
      {"(X+1)*2>5", true, 0, 10}, {"(X+1>3)", false, 0, 8},     {"X>(1", false, 4, 5},
      {"X", false, 0, 81},
  };
  for (const Case& c : cases) {
    // The error starts at -1, so an expected 0 proves that the call set it.
    int index = 1, error = -1;
    EXPECT_EQ(EvalCondition(slot, Text80Of(c.text), index, error), c.result) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(index, c.index) << c.text;
  }
}

// The literal forms an element by itself, so the blank before its comma counts as an empty one.
// With the two formatted values, the gap between the double commas and the last A, that makes six.
TEST(PrintList, LiteralsExpressionsAndFormats) {
  CourseSlot slot;
  slot.variables[0] = 1234.5f;
  std::vector<Text80> list;
  int error = 0;
  ASSERT_TRUE(BuildPrintList(slot, Text80Of("\"x=\" , A|1, A|e ,,A"), list, error));
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(std::string(list[0].data(), 4), " x=\x18");
  Text80 fixed, exponent;
  RealToText(1234.5f, fixed, 1);
  RealToText(1234.5f, exponent, -1);
  EXPECT_EQ(list[1], BlankText80()) << "the empty element before the comma prints nothing";
  EXPECT_EQ(list[2], fixed);
  EXPECT_EQ(list[3], exponent);
  EXPECT_EQ(list[4], BlankText80());
  EXPECT_EQ(list[5], exponent) << "the exponent form stays";
  // An empty list is refused, and 77 is the largest number of decimals accepted.
  EXPECT_FALSE(BuildPrintList(slot, BlankText80(), list, error));
  EXPECT_FALSE(BuildPrintList(slot, Text80Of("A|78"), list, error));
  EXPECT_TRUE(BuildPrintList(slot, Text80Of("A|77"), list, error));
}

// Positions count from 1, and 0 means not found. SplitAt drops the first separator, leaving what
// stands before it in text and the rest in tail. Without a separator, text stays whole and tail
// becomes blank.
TEST(TextOperations, SplitFindTrimCount) {
  Text80 text = Text80Of("  ab,cd,e");
  Text80 tail;
  EXPECT_EQ(FindCharIn80(text, ','), 5);
  EXPECT_EQ(FindCharIn80(text, ';'), 0);
  EXPECT_EQ(CountChar80(text, ','), 2);
  SplitAt(',', tail, text);
  EXPECT_EQ(text, Text80Of("  ab"));
  EXPECT_EQ(tail, Text80Of("cd,e"));
  TrimLeft80(text);
  EXPECT_EQ(text, Text80Of("ab"));
  SplitAt(';', tail, text);
  EXPECT_EQ(text, Text80Of("ab"));
  EXPECT_TRUE(IsBlankText(tail));
  Blank80(text);
  EXPECT_TRUE(IsBlankText(text));
}

// The script starts at position 81, so x stands at 81, its colon at 82 and its target is 83. The
// name longname starts at 87 and keeps six characters, with its target right behind them at 93.
// The k stands at 99, giving 101. The empty statement between the two semicolons adds no label.
TEST(Labels, NamesAndTargets) {
  TextPlane plane;
  plane.fill(' ');
  const std::string script = "x:A=1;longname:B;;k: ";
  std::copy(script.begin(), script.end(), plane.begin() + 80);
  plane[0] = 'z';
  plane[1] = ':';
  std::vector<ScriptLabel> labels;
  CollectLabels(labels, plane, 81);
  ASSERT_EQ(labels.size(), 3u) << "labels before the start are not collected";
  EXPECT_EQ(std::string(labels[0].name.data(), 6), "x     ");
  EXPECT_EQ(labels[0].target, 83);
  EXPECT_EQ(std::string(labels[1].name.data(), 6), "longna");
  EXPECT_EQ(labels[1].target, 87 + 6);
  EXPECT_EQ(std::string(labels[2].name.data(), 6), "k     ");
  EXPECT_EQ(labels[2].target, 101);
}

}  // namespace
