// The calculator played headless on the demo course's system frames 23 and
// 70, opened from the service menu and by a frame that asks for it. The
// lesson and the system section share one course file, so the lesson's own
// frame must come back after the calculator's frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless.h"
#include "lesson_fixture.h"

namespace {

using namespace lesson_fixture;

const char* kCalculatorSections = R"(
section CALC
  frame 1
    mode 1
    colour 48
    branch 0 2 : go
    branch 1 1 : *
    |  CALC-FRAME
    |  @I1      @
  frame 2
    mode 0
    nobranch
    |  A-IS @#A@ M-IS @#M@
section ASKS
  frame 1
    mode 1
    branch 0 2 : *
    |  BEFORE @#K=K+1@ K-IS @#K@ @KALK@
    |  @I1      @
  frame 2
    mode 0
    nobranch
    |  K-NOW @#K@ A-NOW @#A@
)";

// Rows of the working frame (the demo course's frame 70).
constexpr int kFormulaRow = 2, kCaretRow = 3, kMessageRow = 4, kResultRow = 5, kListTop = 8;
constexpr int kListRows = 12;

// The service menu's calculator, past its explanation.
std::string OpenFromMenu() { return "F2\ntext:3\nEnter\nEnter\n"; }

// A formula typed over the field's old text and entered.
std::string Formula(const std::string& text) { return "Alt-L\ntext:" + text + "\nEnter\n"; }

// The result place without the label, e.g. "5E+0".
std::string ResultPlace(const headless::Screen& s) {
  const std::string row = s.Trimmed(kResultRow);
  const std::string label = "M = ";
  const std::size_t at = row.find(label);
  if (at == std::string::npos) return "";
  std::string rest = row.substr(at + label.size());
  return rest.substr(0, rest.find(' '));
}

class Calculator : public LessonFolder {
 protected:
  void SetUp() override {
    LessonFolder::SetUp();
    BuildCourse(kCalculatorSections);
  }
  headless::Result Run(const std::string& section, const std::string& keys) {
    return Play({}, Register(section) + keys);
  }
};

struct ValueCase {
  const char* formulas;  // typed one after another, '\n' between them
  const char* format;    // typed after F1 before the formulas, "" for none
  const char* result;    // the result place afterwards
  const char* listLast;  // the list's last line
};

TEST_F(Calculator, ResultsAndListLines) {
  const std::vector<ValueCase> cases = {
      {"A=5", "", "5E+0", "5E+0"},
      {"1/3", "2", "3.3333334E-1", "0.33"},
      {"1/3", "", "3.3333334E-1", "3.3333334E-1"},
      {"2*-3", "0", "-6E+0", "-6"},
      {"B=2\nB^10", "", "1.0240000E+3", "1.0240000E+3"},
      {"SIN(0)+LG(100)", "3", "2E+0", "2"},
      {"2^0.4", "", "1E+0", "1E+0"},
      {"-1.5", "E", "-1.5000000E+0", "-1.5000000E+0"},
  };
  for (const ValueCase& c : cases) {
    std::string keys = OpenFromMenu();
    if (*c.format != '\0') keys += std::string("F1\nAlt-L\ntext:") + c.format + "\nEnter\n";
    int count = 0;
    std::string formulas = c.formulas;
    for (std::size_t from = 0; from <= formulas.size();) {
      std::size_t end = formulas.find('\n', from);
      if (end == std::string::npos) end = formulas.size();
      keys += Formula(formulas.substr(from, end - from));
      ++count;
      from = end + 1;
    }
    headless::Result r = Run("CALC", keys + "snap\n");
    const headless::Screen* s = ScreenOf(r, 0);
    ASSERT_NE(s, nullptr) << c.formulas;
    EXPECT_EQ(ResultPlace(*s), c.result) << c.formulas << "\n" << s->Text();
    EXPECT_EQ(s->Trimmed(kListTop + count), " " + std::string(c.listLast)) << c.formulas << "\n" << s->Text();
    EXPECT_EQ(s->Trimmed(kListTop + count + 1), "") << c.formulas;
  }
}

struct ErrorCase {
  const char* setup;  // a formula entered before, "" for none
  const char* formula;
  int error;
  int caretColumn;  // -1: a run error, no caret
};

TEST_F(Calculator, EveryErrorWithItsCaretOrText) {
  const std::vector<ErrorCase> cases = {
      {"", "2*(3", 4, 4},
      {"", "2*", 5, 2},
      {"", "-A", 6, 1},
      {"", "SIN 3", 7, 3},
      {"", "FOO(1)", 8, 0},
      {"", "1E40", 9, 4},
      {"", "1/0", 20, -1},
      {"", "1E30*1E30", 21, -1},
      {"A=9E35*100", "A+A", 22, -1},
      {"A=9E35*100", "A-(0-A)", 23, -1},
      {"", "EXP(81)", 24, -1},
      {"", "LG(0)", 25, -1},
      {"", "LN(-1)", 27, -1},
      {"", "SQRT(-1)", 28, -1},
      {"", "10^(-40)", 30, -1},
      {"", "10^40", 31, -1},
  };
  for (const ErrorCase& c : cases) {
    const std::string setup = *c.setup != '\0' ? Formula(c.setup) : "";
    headless::Result r =
        Run("CALC", OpenFromMenu() + setup + Formula(c.formula) + "snap\nEnter\n" + Formula("7") + "snap\n");
    const headless::Screen* error = ScreenOf(r, 0);
    const headless::Screen* after = ScreenOf(r, 1);
    ASSERT_NE(after, nullptr) << c.formula << "\n" << r.stderrText;
    const std::string message = "Ошибка " + std::to_string(c.error) + ":";
    EXPECT_EQ(error->Trimmed(kMessageRow).rfind(message, 0), 0u) << c.formula << "\n" << error->Text();
    if (c.caretColumn >= 0) {
      EXPECT_EQ(error->Trimmed(kCaretRow), std::string(std::size_t(c.caretColumn), ' ') + "^") << c.formula;
    } else {
      EXPECT_EQ(error->Trimmed(kCaretRow), "") << c.formula;
    }
    // The next correct formula: both error lines blank, its value listed.
    EXPECT_EQ(after->Trimmed(kCaretRow), "") << c.formula;
    EXPECT_EQ(after->Trimmed(kMessageRow), "") << c.formula;
    EXPECT_EQ(ResultPlace(*after), "7E+0") << c.formula;
  }
}

TEST_F(Calculator, FullListShowsItsAreaAndStartsAgain) {
  std::string keys = OpenFromMenu();
  for (int k = 1; k <= kListRows; ++k) keys += Formula(std::to_string(k));
  keys += Formula("13") + "snap\nEnter\nsnap\n";
  headless::Result r = Run("CALC", keys);
  const headless::Screen* full = ScreenOf(r, 0);
  const headless::Screen* again = ScreenOf(r, 1);
  ASSERT_NE(again, nullptr) << r.stderrText;
  EXPECT_TRUE(full->Contains("Список заполнен")) << full->Text();
  EXPECT_EQ(full->Trimmed(kListTop + kListRows), " 1.2000000E+1");
  EXPECT_FALSE(again->Contains("Список заполнен")) << again->Text();
  EXPECT_EQ(again->Trimmed(kListTop + 1), " 1.3000000E+1") << again->Text();
  EXPECT_EQ(again->Trimmed(kListTop + 2), "");
}

TEST_F(Calculator, F3ListsEveryVariableAndF2ShowsTheExplanation) {
  headless::Result r =
      Run("CALC", OpenFromMenu() + Formula("A=5") + Formula("Z=-2") + "F2\nsnap\nEnter\nsnap\nF3\nsnap\n");
  const headless::Screen* help = ScreenOf(r, 0);
  const headless::Screen* back = ScreenOf(r, 1);
  const headless::Screen* all = ScreenOf(r, 2);
  ASSERT_NE(all, nullptr) << r.stderrText;
  EXPECT_TRUE(help->Contains("Наберите формулу")) << help->Text();
  EXPECT_TRUE(back->Contains("Результат M = -2E+0")) << back->Text();
  // After the two results on rows 1 and 2 (the frame shown again blanks them),
  // A to J fill the list and the area asks for a key.
  EXPECT_EQ(all->Trimmed(kListTop + 3), " A=5E+0") << all->Text();
  EXPECT_EQ(all->Trimmed(kListTop + 4), " B=0E+0");
  EXPECT_TRUE(all->Contains("Список заполнен"));
}

TEST_F(Calculator, ResultsStayWithTheLessonAndItsFrameComesBack) {
  headless::Result r =
      Run("CALC", OpenFromMenu() + Formula("A=5") + "Esc\nsnap\ntext:K\nEnter\nsnap\ntext:go\nEnter\nsnap\n");
  const headless::Screen* menu = ScreenOf(r, 0);
  const headless::Screen* frame = ScreenOf(r, 1);
  const headless::Screen* next = ScreenOf(r, 2);
  ASSERT_NE(next, nullptr) << r.stderrText;
  EXPECT_TRUE(menu->Contains("СЛУЖЕБНОЕ МЕНЮ")) << menu->Text();
  EXPECT_TRUE(frame->Contains("CALC-FRAME")) << frame->Text();
  EXPECT_EQ(frame->Attr(0, 2), 0x30) << "the lesson frame in its own colours";
  // Its own branch table: "go" leads to frame 2, where A and M are 5.
  EXPECT_TRUE(next->Contains("A-IS 5 M-IS 5")) << next->Text();
}

TEST_F(Calculator, FrameThatAsksForItOpensItAndIsShownAgainAsItWas) {
  headless::Result r = Run("ASKS", "snap\n" + Formula("A=K*10") + "Esc\nsnap\ntext:x\nEnter\nsnap\n");
  const headless::Screen* help = ScreenOf(r, 0);
  const headless::Screen* again = ScreenOf(r, 1);
  const headless::Screen* next = ScreenOf(r, 2);
  ASSERT_NE(next, nullptr) << r.stderrText;
  EXPECT_TRUE(help->Contains("Наберите формулу")) << help->Text();
  // Shown again: the value its statement printed, not run a second time.
  EXPECT_TRUE(again->Contains("K-IS 1")) << again->Text();
  EXPECT_TRUE(next->Contains("K-NOW 1 A-NOW 10")) << next->Text();
}

}  // namespace
