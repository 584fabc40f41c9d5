// The command tail cut into its fields, the start frames and the option letters.
#include <gtest/gtest.h>

#include <string>

#include "entry.h"

using shell::CommandLine;

namespace {

// Feeds each command tail in a table to ParseCommandTailText and compares the five comma-separated
// fields, the two frame numbers and the option letters with what the row expects. The generator at
// the end turns each row into its own test, named after the row, so row names must be unique and
// hold only letters, digits and underscores. Every row parses into a fresh CommandLine, so rows
// cannot affect each other.
struct TailCase {
  const char* name;
  std::string tail;
  std::string base, section, course1, course2, text;
  // Start and end frame from the parentheses, 0 when absent or rejected. A bad start drops both,
  // as in (0-5), while an end before the start drops only the end: (9-4) gives 9 and 0.
  int n, m;
  std::string letters;
};

class CommandTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTail, Fields) {
  const TailCase& c = GetParam();
  CommandLine r;
  shell::ParseCommandTailText(c.tail, r);
  EXPECT_EQ(r.fields[0], c.base);
  EXPECT_EQ(r.fields[1], c.section);
  EXPECT_EQ(r.fields[2], c.course1);
  EXPECT_EQ(r.fields[3], c.course2);
  EXPECT_EQ(r.fields[4], c.text);
  EXPECT_EQ(r.n, c.n);
  EXPECT_EQ(r.m, c.m);
  EXPECT_EQ(r.optionLetters, c.letters);
}

// Longer than a field can hold: 90 characters must come back as the first 79, without disturbing
// the field after the next comma.
const std::string k90(90, 'L');
const std::string k79(79, 'L');

// Option letters are the first characters of the non-empty pieces after a slash in the fifth
// field, case kept: T//c///nox gives text T and letters cn. A slash that opens the field belongs
// to the text, so /C/N gives text /C and letter N.
INSTANTIATE_TEST_SUITE_P(
    Tails, CommandTail,
    ::testing::Values(TailCase{"Empty", "", "", "", "", "", "", 0, 0, ""},
                      TailCase{"OnlyBlanks", "    ", "", "", "", "", "", 0, 0, ""},
                      TailCase{"BaseSectionFrameCourse", " A,B(3),C", "A", "B", "C", "", "", 3, 0, ""},
                      TailCase{"FramesOutOfRange", " X,S(130-140)", "X", "S", "", "", "", 0, 0, ""},
                      TailCase{"EndBeforeStart", " X,S(9-4)", "X", "S", "", "", "", 9, 0, ""},
                      TailCase{"StartAndEnd", " X,INTRO(5-12)", "X", "INTRO", "", "", "", 5, 12, ""},
                      TailCase{"EndAt128", " X,S(1-128)", "X", "S", "", "", "", 1, 128, ""},
                      TailCase{"FrameZero", " X,S(0-5)", "X", "S", "", "", "", 0, 0, ""},
                      TailCase{"FrameNotANumber", " X,S(3a)", "X", "S", "", "", "", 0, 0, ""},
                      TailCase{"TextAndLetters", " X,,,,T/c/n", "X", "", "", "", "T", 0, 0, "cn"},
                      TailCase{"SlashFirst", " X,,,,/C", "X", "", "", "", "/C", 0, 0, ""},
                      TailCase{"SlashFirstThenLetter", " X,,,,/C/N", "X", "", "", "", "/C", 0, 0, "N"},
                      TailCase{"EmptyPiecesNotCounted", " X,,,,T//c///nox", "X", "", "", "", "T", 0, 0, "cn"},
                      TailCase{"BlanksRemovedEverywhere", " A B , S ( 2 - 3 ) , CO URSE ", "AB", "S",
                               "COURSE", "", "", 2, 3, ""},
                      TailCase{"ThirdFieldOnly", ",,COURSE.VRX", "", "", "COURSE.VRX", "", "", 0, 0, ""},
                      TailCase{"FifthFieldEndsAtComma", "A,B,C,D,E/X,F,G", "A", "B", "C", "D", "E", 0, 0,
                               "X"},
                      TailCase{"FieldOver79Characters", "A," + k90 + ",C", "A", k79, "C", "", "", 0, 0, ""},
                      TailCase{"BaseOver79Characters", k90, k79, "", "", "", "", 0, 0, ""}),
    [](const ::testing::TestParamInfo<TailCase>& info) { return std::string(info.param.name); });

}  // namespace
