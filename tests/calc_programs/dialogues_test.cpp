// The dimension dialogue that every calculation program runs from its
// description: where values are stored, a rule that refuses a value and asks
// only that one again, the correction question, and when each family's
// programs clear an input field (the screens of the three families differ
// there byte for byte).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi_screen.h"
#include "calclib.h"
#include "console.h"
#include "cp866.h"
#include "dialogues.h"
#include "screen_text.h"

namespace {

using calcprog::DimensionDialogue;
using calcprog::FieldClearing;

// Two dimensions stored in the other order; the first must not be positive.
const DimensionDialogue& TwoFields() {
  // XC is asked first but has index 1, while AB has index 0, so a dialogue that stored answers in
  // asking order would fail the comparisons below. Only XC has a rule, which lets the clearing
  // test tell checked fields from plain ones.
  static const DimensionDialogue dialogue{
      .blocks = {
          {.opening = {calcprog::ClearPage()},
           .fields = {{.texts = {{10, 4, "Абсцисса шарнира C:"}},
                       .prompt = "XC = ",
                       .row = 10,
                       .col = 55,
                       .index = 1,
                       .rule = {calcprog::NotPositive,
                                {{14, 9, "несмотря на предупреждение, Вы ввели положительное значение XC !"},
                                 {15, 18, calcprog::kCorrectIt}}}},
                      {.texts = {{12, 4, "Длина кривошипа 1:"}},
                       .prompt = "AB = ",
                       .row = 12,
                       .col = 55,
                       .index = 0}},
           .closing = {{21, 24, "Ввод размеров механизма закончен."}},
           .question = {23, 24, "Будете их корректировать? (Y/N) "}}}};
  return dialogue;
}

// What one scripted run leaves behind: the stored values, the raw console bytes, and the number of
// scripted lines not consumed.
struct Answered {
  std::vector<float> dims;
  std::string output;
  std::size_t left = 0;
};

// The first-output flag is global, so it is reset to keep one run from affecting the next. The
// scope ends before the output is collected.
Answered Ask(const std::vector<std::string>& lines, FieldClearing clearing) {
  calclib::PliFirstOutput() = 0;
  calclib::ScriptedConsole console(lines);
  Answered run;
  run.dims = {0.0f, 0.0f};
  {
    calclib::ConsoleScope scope(console);
    calcprog::AskDimensions(TwoFields(), run.dims, clearing);
  }
  run.output = console.output();
  run.left = console.linesLeft();
  return run;
}

// The search resumes one byte after each hit, so overlapping matches would count too. An empty
// part must not be passed.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// 0.5 is refused, -0.2 answers the repeated XC, 0.1 goes to AB and N ends the block, giving {0.1,
// -0.2} in index order.
TEST(DimensionDialogue, ARefusedValueIsAskedAloneAndTheValuesGoToTheirPlaces) {
  const Answered run = Ask({"0.5", "-0.2", "0.1", "N"}, FieldClearing::kBeforeRetries);
  EXPECT_EQ(run.dims, (std::vector<float>{0.1f, -0.2f}));
  EXPECT_EQ(run.left, 0u);
  tests::AnsiScreen screen;
  screen.FeedCp866(run.output);
  EXPECT_EQ(screen.Text(14, 9, 64), "несмотря на предупреждение, Вы ввели положительное значение XC !");
  EXPECT_EQ(screen.Text(21, 24, 33), "Ввод размеров механизма закончен.");
  EXPECT_EQ(Count(run.output, cp866::Text("AB = ")), 1) << "the other value is asked once";
}

// If zero were refused, 0.3 would be taken as the second try for XC and the stored values would
// differ.
TEST(DimensionDialogue, ZeroKeepsARuleThatAsksForANegativeValue) {
  const Answered run = Ask({"0", "0.3", "N"}, FieldClearing::kBeforeRetries);
  EXPECT_EQ(run.dims, (std::vector<float>{0.3f, 0.0f}));
  EXPECT_EQ(run.output.find(cp866::Text("несмотря")), std::string::npos);
}

// The second round overwrites both values: -3 replaces -1 at index 1, and 4 replaces 2 at index 0.
TEST(DimensionDialogue, YesToTheQuestionAsksTheBlockAgain) {
  const Answered run = Ask({"-1", "2", "Y", "-3", "4", "N"}, FieldClearing::kBeforeRetries);
  EXPECT_EQ(run.dims, (std::vector<float>{4.0f, -3.0f}));
  EXPECT_EQ(run.left, 0u);
}

TEST(DimensionDialogue, EachFamilyClearsTheFieldsItsOwnWay) {
  struct Case {
    FieldClearing clearing;
    int clearsOfXC;  // one refused value, then an accepted one
    int clearsOfAB;
  };
  // The script gives XC two tries and AB one. Clearing only retries gives 1 and 0, clearing fields
  // that have a rule gives 2 and 0, and clearing each field gives 2 and 1.
  const Case cases[] = {
      {FieldClearing::kBeforeRetries, 1, 0},
      {FieldClearing::kBeforeCheckedFields, 2, 0},
      {FieldClearing::kBeforeEveryField, 2, 1},
  };
  for (const Case& c : cases) {
    const Answered run = Ask({"1", "-1", "2", "N"}, c.clearing);
    // The searched bytes move the cursor to the field's row and column 55, then erase to the end
    // of the line. Cursor moves without an erase are not counted.
    EXPECT_EQ(Count(run.output, "\x1b[10;55H\x1b[K"), c.clearsOfXC) << static_cast<int>(c.clearing);
    EXPECT_EQ(Count(run.output, "\x1b[12;55H\x1b[K"), c.clearsOfAB) << static_cast<int>(c.clearing);
  }
}

}  // namespace
