// The field editor typed into headless, one key script per case: the text
// it gives back, the exit key, and the screen row as the stand-in's dump
// of video memory shows it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "headless.h"

namespace fs = std::filesystem;

namespace {

// The field starts at row 5, column 10; the probe marks the column after
// a narrower field with '|'.
constexpr int kRow = 5;
// These ten blanks match the column "10" that both test bodies pass to the probe. Expected rows
// begin with them, so the two have to change together.
const std::string kIndent(10, ' ');

using Results = std::map<std::string, std::string>;

// What one probe process leaves behind: the headless run with its screens, exit code and error
// text, and the name=value lines from its result file.
struct ProbeRun {
  headless::Result run;
  Results results;
};

// Gives a test a directory of its own and starts the probe in it. The probe reports through a file
// there, because the exit key, the length and the elapsed time can't be read off the screen.
class Probe : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Names of parameterised tests contain slashes, as in "Cases/FieldEdit". Left in, they would
    // nest directories under the temporary path, and TearDown would remove just the innermost one.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process number keeps apart test processes running at the same time; the test name keeps
    // apart the cases inside one process.
    dir_ = fs::temp_directory_path() / ("field_probe_" + std::to_string(::getpid()) + "_" + name);
    // A directory left by an aborted run with the same process number could still hold a result
    // file, which Run might read as a fresh one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the probe to its end and parses its result file. `args` starts with the kind of run and
  // is taken by value, since the result path is put in front of it. An empty `clock` leaves
  // PC_CLOCK out of the options.
  ProbeRun Run(std::vector<std::string> args, const std::string& keys, const std::string& clock = "") {
    std::string resultFile = (dir_ / "result").string();
    args.insert(args.begin(), resultFile);
    headless::Options options;
    options.args = args;
    options.keys = keys;
    options.workDir = dir_.string();
    if (!clock.empty()) options.env["PC_CLOCK"] = clock;
    ProbeRun probe;
    probe.run = headless::Run(FIELD_PROBE, options);
    // If the probe stopped before writing, there are no lines to read; the map stays empty, and
    // FieldText and Value give their fallbacks.
    std::ifstream in(resultFile);
    for (std::string line; std::getline(in, line);) {
      // Splitting at the first '=' keeps a later one in the value: "text=|a=b|" gives the name
      // "text" and the value "|a=b|". Lines without '=' are skipped.
      std::size_t eq = line.find('=');
      if (eq != std::string::npos) probe.results[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return probe;
  }

  fs::path dir_;
};

// The field text as the probe writes it: 80 characters between two '|',
// here without its trailing blanks.
std::string FieldText(const Results& results) {
  auto it = results.find("text");
  // The size is checked before the bars are cut off, because substr(1, ...) throws on an empty
  // string. "<no result>" matches no expected text, so a missing result fails the comparison.
  if (it == results.end() || it->second.size() < 2) return "<no result>";
  // "|abc     |" loses its bars here and its padding in the loop, which leaves "abc". Blanks typed
  // at the end can't be told from the padding.
  std::string text = it->second.substr(1, it->second.size() - 2);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A missing name gives -99999, which no case expects, so the comparison fails without an
// exception. A value that is not a number does make std::stoi throw.
int Value(const Results& results, const std::string& name) {
  auto it = results.find(name);
  return it == results.end() ? -99999 : std::stoi(it->second);
}

// Characters of a UTF-8 text: the position of its last one in the field.
int Characters(const std::string& utf8) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "Дом ё" takes 9 bytes,
  // two for each of its four letters and one for the blank, and gives 5.
  for (unsigned char byte : utf8) n += (byte & 0xC0) != 0x80;
  return n;
}

// One key script with its expectations. The table uses designated initialisers, which must follow
// the order of the members, so moving a member can break the table. The defaults describe an empty
// field of 8 columns in mode 0.
struct FieldCase {
  const char* name;
  // Bits as the cases use them: 0x01 timing, 0x02 no new line after Enter, 0x04 insert, 0x08 keep
  // the given text, 0x10 exits at the edges, 0x20 cursor to the start, 0x40 hidden input. They
  // combine: 0x28 keeps the text and starts on its first character.
  int options = 0;
  // The probe draws its '|' at column 10 + width, so width 8 puts it in column 18. With width 0 it
  // draws none.
  int width = 8;
  int mode = 0;  // the end-key mode
  // Seconds of the virtual clock, counted over the whole edit and not restarted by a key. With
  // 0x01 set and a limit of 0 the edit waits for its keys and still reports the elapsed time.
  int limit = 0;
  std::string given = "";  // the field text passed in
  int cursor = 0;          // passed in when above 0
  std::string keys;
  std::string text;  // the field text at the end, trimmed
  // The mode goes in and the key comes out through the same control field of the probe. In mode 0
  // an edit ended by Enter, Ctrl-J or the time limit is expected to give 0, while an edge exit
  // still gives its key.
  int exitKey = 0;
  std::string row;           // screen row 5, trimmed
  // Unchecked is -1 and not 0, because 0 is a time the probe can report.
  int elapsed = -1;          // checked when 0 or more
  std::string console = "";  // the console cursor at the end, "row,column"
  int options_out = -1;      // checked when 0 or more
  // Lets a case start just before midnight: from 23:59:58 a limit of 5 runs out at 00:00:03, where
  // the time of day is smaller than at the start, and elapsed must still be 5.
  std::string clock = "";    // PC_CLOCK when given
};

// GoogleTest finds this function by argument-dependent lookup and names the case in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldEdit : public Probe, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldEdit, TextExitKeyAndScreen) {
  const FieldCase& c = GetParam();
  std::vector<std::string> args = {"field",
                                   std::to_string(c.options),
                                   std::to_string(c.width),
                                   std::to_string(c.mode),
                                   std::to_string(c.limit),
                                   std::to_string(kRow),
                                   "10"};
  // The probe reads text and cursor by position, so a cursor needs a text argument in front of it,
  // even an empty one.
  if (!c.given.empty() || c.cursor > 0) args.push_back(c.given);
  if (c.cursor > 0) args.push_back(std::to_string(c.cursor));
  ProbeRun p = Run(args, c.keys, c.clock);
  // These two are assertions because the later checks mean nothing after a failed probe, and
  // `final` must hold a screen before it is dereferenced.
  ASSERT_EQ(p.run.exitCode, 0) << p.run.stderrText;
  ASSERT_TRUE(p.run.final.has_value());
  EXPECT_EQ(FieldText(p.results), c.text);
  EXPECT_EQ(Value(p.results, "exit"), c.exitKey);
  EXPECT_EQ(p.run.final->Trimmed(kRow), c.row);
  // Compares the reported length with the trimmed text, so it has to be the position of the last
  // non-blank character: "a c" in a field of 8 gives 3, not 2 or 8.
  EXPECT_EQ(Value(p.results, "length"), Characters(c.text));
  if (c.elapsed >= 0) {
    EXPECT_EQ(Value(p.results, "elapsed"), c.elapsed);
  }
  if (!c.console.empty()) {
    // operator[] adds an empty entry when the name is missing, and that differs from the expected
    // position, so the check fails as it should.
    EXPECT_EQ(p.results["console"], c.console);
  }
  if (c.options_out >= 0) {
    EXPECT_EQ(Value(p.results, "options"), c.options_out);
  }
}

// In InsertMovesTheRestRight two Lefts bring the cursor back onto c, and X pushes c and d right:
// "abXcd". In TheLimitCoversTheWholeEdit a comes at 0 seconds and b at 2; the limit of 3 runs out
// before c at 4, which leaves "ab". In EdgeExitsTakeTheCursorAsGiven the kept text is not drawn,
// so the row shows just the X that replaced the third character.
const FieldCase kFieldCases[] = {
    // Typing, overwrite and insert.
    {.name = "TypingEndsWithEnterAndANewLine",
     .keys = "text:abc\nEnter",
     .text = "abc",
     .row = kIndent + "abc     |",
     .console = "6,0"},
    {.name = "OverwriteReplacesUnderTheCursor",
     .keys = "text:abcd\nLeft\nLeft\ntext:X\nEnter",
     .text = "abXd",
     .row = kIndent + "abXd    |",
     .options_out = 0},
    {.name = "InsertMovesTheRestRight",
     .options = 0x04,
     .keys = "text:abcd\nLeft\nLeft\ntext:X\nEnter",
     .text = "abXcd",
     .row = kIndent + "abXcd   |",
     .options_out = 0x04},
    {.name = "F4TogglesInsertAndReportsIt",
     .keys = "text:abcd\nLeft\nLeft\nF4\ntext:X\nEnter",
     .text = "abXcd",
     .row = kIndent + "abXcd   |",
     .options_out = 0x04},
    {.name = "InsertIntoAFullFieldDropsTheLastCharacter",
     .options = 0x0C,
     .width = 4,
     .given = "abcd",
     .keys = "Left\nLeft\nLeft\nLeft\ntext:X\nEnter",
     .text = "Xabc",
     .row = kIndent + "Xabc|"},
    {.name = "TypingBeyondTheFieldWritesNothing",
     .width = 3,
     .keys = "text:abcde\nEnter",
     .text = "abc",
     .row = kIndent + "abc|"},
    {.name = "CyrillicLettersAreTyped",
     .keys = "text:Дом ё\nEnter",
     .text = "Дом ё",
     .row = kIndent + "Дом ё   |"},

    // Editing keys.
    {.name = "BackspaceInOverwriteLeavesBlanks",
     .keys = "text:abc\nLeft\nBackspace\nEnter",
     .text = "a c",
     .row = kIndent + "a c     |"},
    {.name = "BackspaceInInsertClosesUp",
     .options = 0x04,
     .keys = "text:abc\nLeft\nBackspace\nEnter",
     .text = "ac",
     .row = kIndent + "ac      |"},
    {.name = "DelThenF5PutsTheCharacterBack",
     .keys = "text:abc\nLeft\nLeft\nDel\nRight\nF5\nEnter",
     .text = "acb",
     .row = kIndent + "acb     |"},
    {.name = "InsOpensABlankUnderTheCursor",
     .keys = "text:ac\nLeft\nIns\ntext:b\nEnter",
     .text = "abc",
     .row = kIndent + "abc     |"},
    {.name = "AltLClearsToTheEnd",
     .keys = "text:abcdef\nLeft\nLeft\nLeft\nAlt-L\nEnter",
     .text = "abc",
     .row = kIndent + "abc     |"},
    {.name = "AltLOnAFullLineFieldClearsTheLine",
     .width = 0,
     .keys = "text:abcdef\nLeft\nLeft\nLeft\nAlt-L\nEnter",
     .text = "abc",
     .row = kIndent + "abc"},
    {.name = "RightRewritesAndMoves",
     .options = 0x28,
     .given = "abc",
     .keys = "Right\nRight\ntext:X\nEnter",
     .text = "abX",
     .row = kIndent + "abX     |"},

    // Given text and cursor placement.
    {.name = "GivenTextIsDroppedWithoutKeep",
     .given = "hello",
     .keys = "text:x\nEnter",
     .text = "x",
     .row = kIndent + "x       |"},
    {.name = "KeptTextIsShownAndContinued",
     .options = 0x08,
     .given = "hello",
     .keys = "text:!\nEnter",
     .text = "hello!",
     .row = kIndent + "hello!  |"},
    {.name = "CursorHomeAfterDrawing",
     .options = 0x28,
     .given = "hello",
     .keys = "text:J\nEnter",
     .text = "Jello",
     .row = kIndent + "Jello   |"},
    {.name = "NoNewLineAfterEnter",
     .options = 0x02,
     .keys = "text:ab\nEnter",
     .text = "ab",
     .row = kIndent + "ab      |",
     .console = "5,12"},

    // End-key modes.
    {.name = "Mode0IgnoresSpecialKeys",
     .keys = "text:ab\nF2\nUp\nEsc\nTab\ntext:c\nEnter",
     .text = "abc",
     .row = kIndent + "abc     |"},
    {.name = "Mode0CtrlJEndsWithKeyZero",
     .keys = "text:ab\nCtrl-J",
     .text = "ab",
     .row = kIndent + "ab      |",
     .console = "6,0"},
    {.name = "ModeMinus1EnterIsStored",
     .mode = -1,
     .keys = "text:ab\nEnter",
     .text = "ab",
     .exitKey = 259,
     .row = kIndent + "ab      |"},
    {.name = "ModeMinus1SpecialKeyEndsWithoutNewLine",
     .mode = -1,
     .keys = "text:ab\nF2",
     .text = "ab",
     .exitKey = 266,
     .row = kIndent + "ab      |",
     .console = "5,12"},
    {.name = "ModeMinus1TabEnds",
     .mode = -1,
     .keys = "text:ab\nTab",
     .text = "ab",
     .exitKey = 9,
     .row = kIndent + "ab      |"},
    {.name = "ModeMinus1F4StillEdits",
     .mode = -1,
     .keys = "text:ab\nLeft\nF4\ntext:X\nEnter",
     .text = "aXb",
     .exitKey = 259,
     .row = kIndent + "aXb     |"},
    {.name = "ModeMinus100F4Ends",
     .mode = -100,
     .keys = "text:ab\nF4",
     .text = "ab",
     .exitKey = 278,
     .row = kIndent + "ab      |",
     .options_out = 0},
    {.name = "ModeMinus100F5Ends",
     .mode = -100,
     .keys = "text:ab\nBackspace\nF5",
     .text = "a",
     .exitKey = 279,
     .row = kIndent + "a       |"},
    {.name = "ModeMinus100EscEnds",
     .mode = -100,
     .keys = "text:ab\nEsc",
     .text = "ab",
     .exitKey = 269,
     .row = kIndent + "ab      |"},

    // Edge exits.
    {.name = "EdgeExitRightAfterTheLastPosition",
     .options = 0x10,
     .width = 3,
     .keys = "text:abc",
     .text = "abc",
     .exitKey = 263,
     .row = kIndent + "abc|"},
    {.name = "EdgeExitLeftAtTheStart",
     .options = 0x10,
     .keys = "text:a\nLeft\nLeft",
     .text = "a",
     .exitKey = 264,
     .row = kIndent + "a       |"},
    {.name = "EdgeExitBackspaceAtTheStart",
     .options = 0x10,
     .keys = "Backspace",
     .text = "",
     .exitKey = 127,
     .row = kIndent + "        |"},
    {.name = "EdgeExitsTakeTheCursorAsGiven",
     .options = 0x18,
     .given = "abc",
     .cursor = 3,
     .keys = "text:X\nEnter",
     .text = "abX",
     .row = kIndent + "X       |"},

    // Hidden input.
    {.name = "HiddenInputShowsBlanks",
     .options = 0x40,
     .keys = "text:secret\nEnter",
     .text = "secret",
     .row = kIndent + "        |"},
    {.name = "HiddenKeptTextIsNotShown",
     .options = 0x48,
     .given = "pass",
     .keys = "Backspace\ntext:t\nEnter",
     .text = "past",
     .row = kIndent + "        |"},

    // The time limit on the virtual clock.
    {.name = "TimeOutInMode0EndsAsEnter",
     .options = 0x01,
     .limit = 3,
     .keys = "text:ab\nwait:10",
     .text = "ab",
     .row = kIndent + "ab      |",
     .elapsed = 3,
     .console = "6,0"},
    {.name = "TimeOutInModeMinus1GivesEnter",
     .options = 0x01,
     .mode = -1,
     .limit = 3,
     .keys = "text:ab\nwait:10",
     .text = "ab",
     .exitKey = 259,
     .row = kIndent + "ab      |",
     .elapsed = 3},
    {.name = "TheLimitCoversTheWholeEdit",
     .options = 0x01,
     .limit = 3,
     .keys = "text:a\nwait:2\ntext:b\nwait:2\ntext:c\nwait:10",
     .text = "ab",
     .row = kIndent + "ab      |",
     .elapsed = 3},
    {.name = "LimitZeroWaitsAndReportsElapsed",
     .options = 0x01,
     .limit = 0,
     .keys = "wait:5\ntext:a\nEnter",
     .text = "a",
     .row = kIndent + "a       |",
     .elapsed = 5},
    {.name = "TheLimitRunsOutOverMidnight",
     .options = 0x01,
     .mode = -1,
     .limit = 5,
     .keys = "text:z\nwait:20",
     .text = "z",
     .exitKey = 259,
     .row = kIndent + "z       |",
     .elapsed = 5,
     .clock = "2026-01-15T23:59:58"},
    {.name = "KeyBeforeTheLimitEndsNormally",
     .options = 0x01,
     .mode = -1,
     .limit = 60,
     .keys = "wait:7\nF2",
     .text = "",
     .exitKey = 266,
     .row = kIndent + "        |",
     .elapsed = 7},
};

// The case name becomes the last part of the test name, so it must be unique in the table and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FieldEdit, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// ReadBoundedInteger in its 6-character field.
struct IntegerCase {
  const char* name;
  // The probe narrows these to 16 bits, so table entries have to stay within -32768 .. 32767. A
  // starting value outside least .. greatest leaves the field empty.
  int least, greatest, value;
  int mode = 0;
  std::string keys;
  int result = 0;
  int exitKey = 0;
  // Number of entries in the speaker log at the end; a refused number adds one.
  int beeps = 0;
  std::string firstSnap = "";  // screen row 5 at the first snap, trimmed, when given
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }

class BoundedInteger : public Probe, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(BoundedInteger, ValueExitKeyAndBeeps) {
  const IntegerCase& c = GetParam();
  // The probe sets the field width of 6 itself. It passes the mode in and takes the exit key out
  // through one variable, as in the field runs.
  ProbeRun p = Run({"integer", std::to_string(c.least), std::to_string(c.greatest), std::to_string(c.value),
                    std::to_string(c.mode), std::to_string(kRow), "10"},
                   c.keys);
  ASSERT_EQ(p.run.exitCode, 0) << p.run.stderrText;
  EXPECT_EQ(Value(p.results, "value"), c.result);
  EXPECT_EQ(Value(p.results, "exit"), c.exitKey);
  EXPECT_EQ(Value(p.results, "beeps"), c.beeps);
  if (!c.firstSnap.empty()) {
    // There must be a snap before the first one is indexed; a script without "snap" has to leave
    // firstSnap empty.
    ASSERT_FALSE(p.run.snaps.empty());
    EXPECT_EQ(p.run.snaps[0].Trimmed(kRow), c.firstSnap);
  }
}

// Cut to 16 bits, 65537 would become 1 and -32769 would become 32767, both inside the limits, so
// these cases show that the full number is judged. "-32768" fills the six characters exactly. In
// the last case the refused Enter must not replace mode -100, or F4 would no longer end the second
// try.
const IntegerCase kIntegerCases[] = {
    {.name = "StartingValueIsShownAndTaken",
     .least = 1,
     .greatest = 128,
     .value = 5,
     .keys = "snap\nEnter",
     .result = 5,
     .firstSnap = kIndent + "5     |"},
    {.name = "NegativeStartingValue",
     .least = -50,
     .greatest = 50,
     .value = -7,
     .keys = "snap\nEnter",
     .result = -7,
     .firstSnap = kIndent + "-7    |"},
    {.name = "StartingValueOutsideShowsAnEmptyField",
     .least = 1,
     .greatest = 128,
     .value = 200,
     .keys = "snap\ntext:7\nEnter",
     .result = 7,
     .firstSnap = kIndent + "      |"},
    {.name = "OutsideTheLimitsBeepsAndShowsTheDigitsAgain",
     .least = 1,
     .greatest = 128,
     .value = 0,
     .keys = "text:200\nEnter\nsnap\nAlt-L\ntext:12\nEnter",
     .result = 12,
     .beeps = 1,
     .firstSnap = kIndent + "200   |"},
    {.name = "BeyondSixteenBitsIsRefused",
     .least = -32768,
     .greatest = 32767,
     .value = 0,
     .keys = "text:65537\nEnter\nAlt-L\ntext:1\nEnter",
     .result = 1,
     .beeps = 1},
    {.name = "BelowSixteenBitsIsRefused",
     .least = -32768,
     .greatest = 32767,
     .value = 0,
     .keys = "text:-32769\nEnter\nAlt-L\ntext:-32768\nEnter",
     .result = -32768,
     .beeps = 1},
    {.name = "TheSixteenBitLimitsAreTaken",
     .least = -32768,
     .greatest = 32767,
     .value = 0,
     .keys = "text:32767\nEnter",
     .result = 32767},
    {.name = "EscGivesTheNumberEvenOutside",
     .least = 1,
     .greatest = 10,
     .value = 3,
     .mode = -1,
     .keys = "Alt-L\ntext:99\nEsc",
     .result = 99,
     .exitKey = 269},
    {.name = "ModeMinus1StoresEnter",
     .least = 1,
     .greatest = 10,
     .value = 3,
     .mode = -1,
     .keys = "Enter",
     .result = 3,
     .exitKey = 259},
    {.name = "ModeMinus1OtherKeyWithAGoodValue",
     .least = 1,
     .greatest = 10,
     .value = 3,
     .mode = -1,
     .keys = "F8",
     .result = 3,
     .exitKey = 282},
    {.name = "ModeMinus100KeepsF4AsEndKeyOnTheSecondTry",
     .least = 1,
     .greatest = 10,
     .value = 3,
     .mode = -100,
     .keys = "Alt-L\ntext:50\nEnter\nAlt-L\ntext:5\nF4",
     .result = 5,
     .exitKey = 278,
     .beeps = 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, BoundedInteger, ::testing::ValuesIn(kIntegerCases),
                         [](const ::testing::TestParamInfo<IntegerCase>& info) { return info.param.name; });

}  // namespace
