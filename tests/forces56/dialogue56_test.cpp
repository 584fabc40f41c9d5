// The dialogue of forces56 run in-process with typed lines: the quiz of
// both mechanisms (question 1, the explained and the plain items, the
// question on neglected inertia), the checks of typed values, the refusals
// of hand-over files that cannot be No. 5's or No. 6's, and the data read
// from a file as the student sees them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cases56.h"
#include "cp866.h"
#include "force_frame.h"
#include "handover56.h"
#include "quiz.h"
#include "sila5.h"
#include "sila6.h"
#include "snapshot_console.h"

namespace {

using forces::ForceData;
using forces_test::ShowsAt;
using forces_test::SnapshotConsole;
using Script = std::vector<std::string>;

// The order of the lines matters: a line's index in the joined script is also the index of the
// screen snapshot taken while it is typed.
Script Join(std::initializer_list<Script> parts) {
  Script all;
  for (const Script& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The mechanisms are static so that the returned reference stays valid after the call. Any number
// other than 5 gives No. 6.
const forces::MechanismTexts& TextsOf(int number) {
  static const forces56::Sila5 no5;
  static const forces56::Sila6 no6;
  return number == 5 ? no5.Texts() : no6.Texts();
}

// The answers come from the mechanism's own texts, so scripts follow a change of them; a wrong
// answer in the texts themselves would not be noticed here.
Script RightPairs(int number) {
  Script right;
  for (const forces::PairQuizItem& item : TextsOf(number).pairs) right.emplace_back(item.answer);
  return right;
}

// Runs `body` on the console; a program end inside it is allowed.
template <typename Body>
int RunOn(SnapshotConsole& console, Body body) {
  // The scope is opened outside the try block, so the scripted console stays in place for the
  // whole body and is released on both ways out.
  calclib::ConsoleScope scope(console);
  try {
    body();
  } catch (const calclib::ProgramEnded& ended) {
    // A program end gives its own status, which is 0 when the typed lines run out, so -1 below can
    // be told apart from it.
    return ended.status;
  }
  return -1;  // returned normally
}

// --- The quiz --------------------------------------------------------------

struct Question1Case {
  // A reply to question 1 of one mechanism, and whether it counts as right.
  int number;
  std::string reply;
  bool right;
};

TEST(Quiz, Question1AcceptsTheMechanismsCounts) {
  // The two mechanisms differ at 13: No. 5 takes 13 to 15, No. 6 just 14 and 15.
  const Question1Case cases[] = {{5, "13", true},  {5, "14", true},  {5, "15", true},
                                 {5, "12", false}, {5, "16", false}, {6, "14", true},
                                 {6, "15", true},  {6, "13", false}, {6, "16", false}};
  for (const Question1Case& c : cases) {
    // The reply, Enter, the seven pairs and Enter again. Screen 1 is therefore the one at the
    // first Enter, with the verdict and the explanation on it.
    SnapshotConsole console(Join({{c.reply, ""}, RightPairs(c.number), {""}}));
    EXPECT_EQ(RunOn(console, [&c] { forces::RunTest(TextsOf(c.number)); }), -1);
    EXPECT_EQ(console.linesLeft(), 0u);
    const tests::AnsiScreen& atEnter = console.screens().at(1);
    const std::string what = "No. " + std::to_string(c.number) + " " + c.reply;
    // The wrong verdict is two characters shorter and starts one column further right, which keeps
    // both centred.
    if (c.right) {
      EXPECT_TRUE(ShowsAt(atEnter, 7, 31, "ОТВЕТ  ПРАВИЛЬНЫЙ !")) << what;
    } else {
      EXPECT_TRUE(ShowsAt(atEnter, 7, 32, "ОТВЕТ  НЕВЕРНЫЙ !")) << what;
    }
    // The explanation appears after a right reply as well as after a wrong one.
    EXPECT_TRUE(ShowsAt(atEnter, 14, 12, "определяемых при силовом расчете, может быть равным 15-ти."));
    if (c.number == 5) {
      EXPECT_TRUE(ShowsAt(atEnter, 19, 24, "расчете можно сократить до 13-ти."));
    } else {
      EXPECT_TRUE(ShowsAt(atEnter, 17, 16, "в данном силовом расчете можно сократить до 14-ти."));
    }
  }
}

struct ExplainedCase {
  // The item counts from 1, as on the screen; row and col place the first line of its explanation,
  // and retryRow the request to correct the input.
  int number, item;
  std::string wrong;
  int row, col;
  std::string firstLine;
  int retryRow;
};

// A wrong reply to an item of the explained kind shows its explanation and
// "исправьте, пожалуйста, введенные данные" instead of the correct answer.
TEST(Quiz, ExplainedItemsAnswerAWrongReplyWithTheirExplanation) {
  const ExplainedCase cases[] = {
      {5, 3, "R23", 17, 4, "В данном случае точка приложения реакции R23 известна (точка D3), поэтому", 22},
      {5, 6, "R45x,R45y", 20, 3,
       "В данном случае точка приложения реакции R45 известна (точка С5). Кроме того", 24},
      {5, 7, "R56,M56", 21, 9, "В данном случае вместо пары сил реакций R56=-R56' и ее  плеча h56", 24},
      {6, 3, "R23,M23", 17, 4, "В данном случае точка приложения реакции R23 известна (точка C3), поэтому",
       22},
      {6, 7, "R56y", 21, 3, "В данном случае точка приложения реакции R56 известна (точка F6). Кроме того",
       24},
  };
  for (const ExplainedCase& c : cases) {
    const std::string what = "No. " + std::to_string(c.number) + " item " + std::to_string(c.item);
    Script pairs = RightPairs(c.number);
    // The wrong reply goes in front of the right one, so this item is read twice and the other
    // items stay in step.
    pairs.insert(pairs.begin() + (c.item - 1), c.wrong);
    SnapshotConsole console(Join({{"14", ""}, pairs, {""}}));
    EXPECT_EQ(RunOn(console, [&c] { forces::RunTest(TextsOf(c.number)); }), -1) << what;
    EXPECT_EQ(console.linesLeft(), 0u) << what;
    const tests::AnsiScreen& again = console.screens().at(2 + c.item);
    // The label of item n stands on row 12 + n, here from column 15; plain items start theirs at
    // column 17.
    EXPECT_TRUE(ShowsAt(again, 12 + c.item, 15, std::string(TextsOf(c.number).pairs[c.item - 1].label)))
        << what;
    EXPECT_TRUE(ShowsAt(again, c.row, c.col, c.firstLine)) << what;
    EXPECT_TRUE(ShowsAt(again, c.retryRow, 21, "исправьте, пожалуйста, введенные данные")) << what;
    // The search covers the whole output, so the answer must not have been shown at any moment of
    // the quiz.
    EXPECT_EQ(console.OutputUtf8().find("Правильный ответ"), std::string::npos) << what;
  }
}

// A wrong reply to a plain item shows the correct answer; only the
// answer's characters are compared.
TEST(Quiz, PlainItemsShowTheAnswerAndCompareItsLength) {
  for (int number : {5, 6}) {
    const forces::MechanismTexts& texts = TextsOf(number);
    for (int k = 1; k <= 7; ++k) {
      const forces::PairQuizItem& item = texts.pairs[k - 1];
      // Items with an explanation behave differently and are left to the test above.
      if (!item.explanation.empty()) continue;
      Script pairs = RightPairs(number);
      // A lone R is shorter than the answer, so it is wrong even where the answer begins with R.
      pairs.insert(pairs.begin() + (k - 1), "R");
      SnapshotConsole console(Join({{"14", ""}, pairs, {""}}));
      RunOn(console, [&texts] { forces::RunTest(texts); });
      EXPECT_EQ(console.linesLeft(), 0u);
      const tests::AnsiScreen& again = console.screens().at(2 + k);
      EXPECT_TRUE(ShowsAt(again, 12 + k, 17, std::string(item.label))) << number << " " << k;
      EXPECT_TRUE(
          ShowsAt(again, 14 + k, 16, "ОТВЕТ  НЕВЕРНЫЙ !   Правильный ответ:   " + std::string(item.answer)))
          << number << " " << k;
    }
  }
  // No. 5's R45y and M56 are right with anything after them.
  Script pairs = RightPairs(5);
  // Both replies start with the full answer, R45y and M56, and the comparison stops there.
  pairs[5] = "R45y,R45x";
  pairs[6] = "M56 h56";
  SnapshotConsole console(Join({{"14", ""}, pairs, {""}}));
  RunOn(console, [] { forces::RunTest(TextsOf(5)); });
  EXPECT_EQ(console.linesLeft(), 0u);
  // The request to correct the input must be missing from the whole output, so neither long reply
  // was refused.
  EXPECT_EQ(console.OutputUtf8().find("исправьте, пожалуйста, введенные данные"), std::string::npos);
}

TEST(Quiz, NeglectedInertiaQuestions) {
  for (const auto& [number, reply, right] :
       {std::tuple{5, "N", true}, {5, "Y", false}, {6, "N", true}, {6, "Y", false}}) {
    SnapshotConsole console({reply, ""});
    RunOn(console, [number] { forces::AskNeglectedInertia(TextsOf(number)); });
    const tests::AnsiScreen& atEnter = console.screens().at(1);
    // No. 5 neglects JS4 as well, so its question names three links. No. 6 has JS4 among its typed
    // inertia values and names two.
    if (number == 5) {
      EXPECT_TRUE(ShowsAt(atEnter, 8, 10, "кулисы 3 (JS3), шатуна 4 (JS4) и ползуна 5 (JS5) ?"));
      EXPECT_TRUE(ShowsAt(atEnter, 8, 64, "(Y/N) "));
      EXPECT_TRUE(
          ShowsAt(atEnter, 13, 6, "а значения JS4 и JS5 не учитываем в силу того, что шатун 4 и ползун 5"));
    } else {
      EXPECT_TRUE(ShowsAt(atEnter, 8, 19, "кулисы 3 (JS3) и ползуна 5 (JS5) ?  (Y/N) "));
      EXPECT_TRUE(ShowsAt(atEnter, 13, 14, "а значение JS5 не учитываем в силу того, что ползун 5"));
    }
    EXPECT_TRUE(ShowsAt(atEnter, 12, 12, "Значением JS3 пренебрегаем из-за малых размеров кулисы 3,"));
    // N is the right reply for both mechanisms; the explanation checked above is shown either way.
    if (right) {
      EXPECT_TRUE(ShowsAt(atEnter, 10, 31, "ОТВЕТ  ПРАВИЛЬНЫЙ !")) << number << reply;
    } else {
      EXPECT_TRUE(ShowsAt(atEnter, 10, 32, "ОТВЕТ  НЕВЕРНЫЙ !")) << number << reply;
    }
  }
}

// --- Checks of typed values ------------------------------------------------

struct CheckCase {
  // One typed value offered to a mechanism's check, with the verdict expected.
  int number;
  bool weight;  // a weight, or a central moment of inertia
  // Counts from 1 in the order of typing, not by link: moment 3 of No. 6 is JS4.
  int k;
  float value;
  bool accepted;
};

// The data typed before a check: the dimensions and the weights.
ForceData Typed(std::array<float, 8> dims, std::array<float, 5> weights) {
  // Sets just the fields the bands are worked out from; the rest keep their defaults.
  ForceData d;
  d.dims = dims;
  d.G = weights;
  return d;
}

TEST(TypedChecks, WeightsAndMomentsStrictlyInsideTheirBands) {
  // No. 5 with XD = -0.3, AB = 0.1, BC = 0.2: the rod's reference length is
  // |XD| + AB + BC = 0.6, G2 strictly between 18 and 36; G5 above 0.
  const ForceData no5 = Typed({-0.3f, 0, -0.2f, 0.1f, 0.04f, 0.2f, 0.1f, -0.2f}, {3, 27, 3, 3, 10});
  // No. 5 with AB = 0.2 and G1 = 6: JS1 strictly between 0.0024465 and
  // 0.0030581; JS2 between 0.1 * 0.6^2 * 27 / 9.81 = 0.099083 and twice it.
  const ForceData no5b = Typed({-0.3f, 0, -0.2f, 0.2f, 0.04f, 0.1f, 0.1f, -0.2f}, {6, 27, 6, 6, 10});
  // No. 6 with AB = 0.1, BD = 0.5, DF = 0.4.
  const ForceData no6 = Typed({0.1f, 0, 0.5f, 0.25f, 0.25f, 0.4f, 0.2f, 0.6f}, {3, 15, 3, 12, 6});
  // Points at one of the data sets above, which live until the end of the test.
  struct Case {
    const ForceData* data;
    CheckCase check;
  };
  // The values sit close to the ends of the bands. For No. 6, JS2 goes by 0.1 * 0.5^2 * 15 / 9.81
  // = 0.0382 and JS4 by 0.1 * 0.4^2 * 12 / 9.81 = 0.0196. JS1 = 0.00034 is refused for No. 6,
  // though No. 5 takes it for the same AB and G1 in No5InertiaScreen.
  const Case cases[] = {
      {&no5, {5, true, 1, 3.0f, true}},        {&no5, {5, true, 1, 2.97f, false}},
      {&no5, {5, true, 2, 18.0f, false}},      {&no5, {5, true, 2, 18.01f, true}},
      {&no5, {5, true, 2, 35.99f, true}},      {&no5, {5, true, 2, 36.0f, false}},
      {&no5, {5, true, 3, 3.0f, true}},        {&no5, {5, true, 4, 3.04f, false}},
      {&no5, {5, true, 5, 0.0f, false}},       {&no5, {5, true, 5, -1.0f, false}},
      {&no5, {5, true, 5, 0.001f, true}},      {&no5, {5, true, 5, 1000.0f, true}},
      {&no5b, {5, false, 1, 0.00244f, false}}, {&no5b, {5, false, 1, 0.00245f, true}},
      {&no5b, {5, false, 1, 0.00305f, true}},  {&no5b, {5, false, 1, 0.00306f, false}},
      {&no5b, {5, false, 2, 0.099f, false}},   {&no5b, {5, false, 2, 0.0991f, true}},
      {&no5b, {5, false, 2, 0.198f, true}},    {&no5b, {5, false, 2, 0.1982f, false}},
      {&no6, {6, true, 1, 3.0f, true}},        {&no6, {6, true, 2, 15.0f, true}},
      {&no6, {6, true, 2, 15.2f, false}},      {&no6, {6, true, 4, 12.0f, true}},
      {&no6, {6, true, 5, 5.94f, false}},      {&no6, {6, true, 5, 5.95f, true}},
      {&no6, {6, true, 5, 6.06f, false}},      {&no6, {6, false, 1, 0.000306f, true}},
      {&no6, {6, false, 1, 0.00034f, false}},  {&no6, {6, false, 2, 0.0382f, true}},
      {&no6, {6, false, 2, 0.043f, false}},    {&no6, {6, false, 3, 0.0196f, true}},
      {&no6, {6, false, 3, 0.0174f, false}},
  };
  const forces56::Sila5 sila5;
  const forces56::Sila6 sila6;
  for (const Case& c : cases) {
    // The two classes share just their base, so one side is cast to it; the other then converts
    // too and the reference binds without a copy.
    const forces::ForceMechanism& m =
        c.check.number == 5 ? static_cast<const forces::ForceMechanism&>(sila5) : sila6;
    const forces::ValueCheck check =
        c.check.weight ? m.WeightCheck(c.check.k, *c.data) : m.InertiaCheck(c.check.k, *c.data);
    EXPECT_EQ(check.Accepts(c.check.value), c.check.accepted)
        << "No. " << c.check.number << (c.check.weight ? " G" : " JS") << c.check.k << " = " << c.check.value;
  }
  // The reference of G2 takes |XD|: XD = +0.3 gives the same band.
  ForceData mirrored = no5;
  // |0.3| + 0.1 + 0.2 is again 0.6. A signed sum would give 0 for XD = -0.3 and leave G2 no band
  // at all.
  mirrored.dims[0] = 0.3f;
  EXPECT_TRUE(sila5.WeightCheck(2, mirrored).Accepts(18.01f));
  EXPECT_FALSE(sila5.WeightCheck(2, mirrored).Accepts(18.0f));
}

TEST(TypedChecks, J0AsTheDynamicsComputesIt) {
  const forces56::Sila5 sila5;
  const forces56::Sila6 sila6;
  // With G1 = 3 and AS1 = 0.04 the mass term of No. 5 is 0.3058 * 0.0016 = 0.00049.
  ForceData d5 = forces56_test::CaseNo5(1), d6 = forces56_test::CaseNo6(1);
  const float m1 = d5.G[0] / 9.81f, AS1 = d5.dims[4];
  // The crank's inertia about A (its own and its mass at AS1), JR, JM.
  EXPECT_FLOAT_EQ(sila5.ComputeJ0(d5), 0.05f + (0.00034f + m1 * AS1 * AS1) + 0.1f);
  // Makes sure that the mass term is really in the sum: without it the difference would be about
  // zero, with it 0.00049.
  EXPECT_GT(sila5.ComputeJ0(d5) - (0.05f + 0.00034f + 0.1f), 4e-4f);
  // The crank of No. 6 has its centre of mass at A (AS1 = 0), so no mass term is added.
  EXPECT_FLOAT_EQ(sila6.ComputeJ0(d6), 0.05f + 0.000306f + 0.1f);
}

// --- Whole runs of the mechanism routines -----------------------------------

class RoutineRun : public ::testing::Test {
 protected:
  // Gives each test its own empty drive b:. The name holds the process number and the test's name,
  // and whatever an earlier run left there is removed first.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("forces56_dialogue_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ::setenv("PC_DRIVE_B", dir_.c_str(), 1);
    ::setenv("CALC_PAUSE", "0", 1);
  }
  // Runs after a failed check as well, so no directory is left behind.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Binary mode keeps the record bytes as they are. The stream is a temporary, closed at the end
  // of the statement, so the file is complete before the routine opens it.
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir_ / name); }

  // Up to the choice of the data source, with a right quiz.
  static Script Start(int number, const std::string& report) {
    return Join({{"Y", report, "14", ""}, RightPairs(number), {""}});
  }

  // The routines run on the console installed by RunOn, so this must be called inside its body.
  static void RunRoutine(int number) {
    if (number == 5) {
      forces56::sila5();
    } else {
      forces56::sila6();
    }
  }

  std::filesystem::path dir_;
};

TEST_F(RoutineRun, No6RefusesAnAS1OtherThanZeroAndTakesAnyVariantNumber) {
  // 1 chooses typing. AS1 is given twice, first as 0.001, which is refused, then as 0; the last
  // item is the variant number.
  const Script dims = {"1", "0.1", "0.001", "0", "0.3", "0.15", "0.05", "0.5", "0.25", "0.05", "-12345"};
  SnapshotConsole console(Join({Start(6, "b:\\r.dat"), dims, {"N"}}));
  EXPECT_EQ(RunOn(console, [] { forces56::sila6(); }), 0);  // the input ends at T
  // With the 12 lines of Start this is 14, the line where 0.001 is typed. The refusal is therefore
  // on screen 15, and BD is asked on screen 16.
  const std::size_t first = Start(6, "").size() + 2;        // the line after AS1 = 0.001
  const tests::AnsiScreen& refused = console.screens().at(first + 1);
  EXPECT_TRUE(ShowsAt(refused, 16, 11, "несмотря на предупреждение, Вы ввели НЕВЕРНОЕ значение AS1 !"));
  EXPECT_TRUE(ShowsAt(refused, 17, 18, "исправьте, пожалуйста, ошибку и повторите ввод"));
  EXPECT_TRUE(ShowsAt(refused, 13, 12, "внимание: в задании указано, что центр масс S1 кривошипа 1"));
  const tests::AnsiScreen& next = console.screens().at(first + 2);  // BD asked
  EXPECT_TRUE(ShowsAt(next, 12, 4, "Длина шатуна 2:"));
  // The refusal must be wiped once a right value has been typed.
  EXPECT_EQ(next.TrimmedRow(16), "");
  const tests::AnsiScreen& variant = console.screens().at(Start(6, "").size() + dims.size() - 1);
  EXPECT_TRUE(ShowsAt(variant, 21, 18, "Bведите номер варианта исходных данных NV = "));
  // Any whole number is taken; the block ends with its question.
  const tests::AnsiScreen& done = console.screens().at(Start(6, "").size() + dims.size());
  EXPECT_TRUE(ShowsAt(done, 23, 24, "Ввод размеров механизма закончен."));
  EXPECT_TRUE(ShowsAt(done, 24, 24, "Будете их корректировать? (Y/N) "));
}

TEST_F(RoutineRun, No5RefusesAPositiveXEAndXS5) {
  // XE is typed as 0.1 and then -0.2, XS5 as 0.01 and then -0.22, so each refusal is followed by a
  // value that passes.
  const Script dims = {"1", "0.3", "0.05", "0.1", "-0.2", "0.1", "0.04", "0.2", "0.1", "0.01", "-0.22", "N"};
  SnapshotConsole console(Join({Start(5, "b:\\r.dat"), dims}));
  RunOn(console, [] { forces56::sila5(); });
  const std::size_t xe = Start(5, "").size() + 3;  // the line after XE = 0.1
  EXPECT_TRUE(ShowsAt(console.screens().at(xe + 1), 15, 9,
                      "несмотря на предупреждение, Вы ввели положительное значение XE !"));
  EXPECT_TRUE(
      ShowsAt(console.screens().at(xe + 1), 13, 16, "внимание: значение XE должно быть отрицательным"));
  const tests::AnsiScreen& ab = console.screens().at(xe + 2);
  EXPECT_TRUE(ShowsAt(ab, 12, 4, "Длина кривошипа 1:"));
  EXPECT_EQ(ab.TrimmedRow(15), "");
  // AB, AS1, BC and BS2 come between the accepted XE and this line, 21.
  const std::size_t xs5 = xe + 6;  // the line after XS5 = 0.01
  EXPECT_TRUE(ShowsAt(console.screens().at(xs5 + 1), 22, 8,
                      "несмотря на предупреждение, Вы ввели положительное значение XS5 !"));
  EXPECT_TRUE(
      ShowsAt(console.screens().at(xs5 + 1), 23, 18, "исправьте, пожалуйста, ошибку и повторите ввод"));
  // Reaching the closing question shows that -0.22 was accepted.
  EXPECT_TRUE(ShowsAt(console.screens().at(xs5 + 2), 21, 24, "Ввод размеров механизма закончен."));
}

TEST_F(RoutineRun, No5InertiaScreen) {
  // After the source come eight dimensions, T = 1, two positions, five weights and the inertia
  // values; the N lines close the blocks. JS1 is typed as 0.001 and then 0.00034.
  const Script typed = {"1", "0.3",   "0.05",    "-0.2", "0.1",  "0.04", "0.2", "0.1", "-0.22",
                        "N", "1",     "2",       "N",    "3",    "27",   "3",   "3",   "10",
                        "N", "0.001", "0.00034", "0.15", "0.05", "0.1",  "N"};
  SnapshotConsole console(Join({Start(5, "b:\\r.dat"), typed}));
  RunOn(console, [] { forces56::sila5(); });
  const std::size_t js1 = Start(5, "").size() + 19;  // JS1 = 0.001, refused
  const tests::AnsiScreen& asked = console.screens().at(js1);
  EXPECT_TRUE(ShowsAt(asked, 3, 21, "BBEДИTE ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МЕХАНИЗМА"));
  EXPECT_TRUE(ShowsAt(asked, 5, 8, "Центральный момент инерции кривошипа 1  (кг.м^2)  :"));
  const tests::AnsiScreen& refused = console.screens().at(js1 + 1);
  EXPECT_TRUE(ShowsAt(refused, 7, 14, "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !"));
  EXPECT_TRUE(ShowsAt(refused, 8, 23, "исправте ошибку и повторите ввод"));
  const tests::AnsiScreen& jr = console.screens().at(js1 + 3);
  EXPECT_TRUE(ShowsAt(jr, 9, 8, "Приведенный момент инерции редуктора и"));
  EXPECT_TRUE(ShowsAt(jr, 10, 20, "ротора электродвигателя  (кг.м^2)     :"));
  EXPECT_TRUE(ShowsAt(jr, 10, 64, "JR = "));
  EXPECT_TRUE(ShowsAt(console.screens().at(js1 + 4), 14, 64, "JM = "));
}

struct RefusedFile {
  // The mechanism that is offered the file, not the one the file was written for.
  int number;
  std::string bytes;
  std::string reason;  // row 11 of the refusal, or empty for any reason
};

// A No. 3 file has as many items as No. 6's: its YC stands where No. 6 has
// AS1. A No. 8 file has as many as No. 5's: its S stands where No. 5 has T.
std::string No3File() {
  // Weights and inertia are No. 6's and the velocities are above zero; the dimensions are replaced
  // by No. 3's. The item at index 1 becomes 0.05 where No. 6 must have 0.
  ForceData d = forces56_test::CaseNo6(1);
  d.dims = {-0.3f, 0.05f, 0.5f, 0.1f, 0.6f, 0.3f, 0.3f, 0.15f};
  d.S = 2;
  forces56_test::SetPosition(d, 1, 0, 50, 10, 0);
  forces56_test::SetPosition(d, 2, 180, 50, 10, 0);
  return forces56_test::EncodeHandOver(6, d);
}

std::string No8File() {
  // Written item by item: seven dimensions, T, S and eleven more values make 20 items, as many as
  // No. 5's eight dimensions, T, S, five weights and five inertia values.
  std::string header;
  for (float v : {0.1f, 0.3f, 0.5f, 0.25f, 0.4f, 0.2f, 0.1f}) header += forces_test::Item(v);
  // S is stored as an integer and is the ninth item, where No. 5 looks for T. The bits of the
  // integer 2 read as a float give about 2.8e-45, neither +1 nor -1.
  header += forces_test::Item(1) + forces_test::IntItem(2);
  for (float v : {3.0f, 3.0f, 3.0f, 3.0f, 6.0f, 0.001f, 0.01f, 0.01f, 0.05f, 0.1f, 0.15f}) {
    header += forces_test::Item(v);
  }
  // The header is 80 bytes long, which fits the single length byte that Block puts before and
  // after it.
  std::string file = "\x4B" + forces_test::Block(header);
  // One record for each of the two positions, at 0 and 180 degrees.
  for (int i = 0; i < 2; ++i) {
    file += forces_test::Block(forces_test::Item(i * 180.0f) + forces_test::Item(0) + forces_test::Item(10) +
                               forces_test::Item(0));
  }
  return file;
}

// A law of motion that ended early: the dynamics stopped at position 3 and
// left zeros after it.
std::string EndedEarly() {
  ForceData d = forces56_test::CaseNo5(1);
  d.S = 5;
  // Positions 3 to 5 keep their angles, 144, 216 and 288, but have no velocity. The refusal must
  // name the first of them, No. 3.
  for (int i = 3; i <= 5; ++i) forces56_test::SetPosition(d, i, 72.0f * (i - 1), 0, 0, 50);
  forces56_test::SetPosition(d, 1, 0, 10, 3, 50);
  forces56_test::SetPosition(d, 2, 72, 9, -2, 50);
  return forces56_test::EncodeHandOver(5, d);
}

// A file of No. 5 with two positions.
std::string No5File(float T = 1) {
  // A sound No. 5 file, refused just because it is offered to No. 6.
  ForceData d = forces56_test::CaseNo5(T);
  d.S = 2;
  forces56_test::SetPosition(d, 1, 0, 10, 2, 50);
  forces56_test::SetPosition(d, 2, 120, 11, -3, 50);
  return forces56_test::EncodeHandOver(5, d);
}

TEST_F(RoutineRun, HandOverFilesOfOtherMechanismsAreRefused) {
  // The first two files have the right number of items and are told apart by a value. The next two
  // differ already in that number, 21 against 20. The last is a No. 5 file with a useless law of
  // motion.
  const RefusedFile cases[] = {
      {6, No3File(), "Значение AS1 в файле не равно нулю: это файл другого механизма."},
      {5, No8File(), "В файле неверное значение T (должно быть +1 или -1)."},
      {5, No3File(), "Вспомогательный файл записан для другого механизма."},
      {6, No5File(), "Вспомогательный файл записан для другого механизма."},
      {5, EndedEarly(), "В положении No. 3 угловая скорость OM не больше нуля."},
  };
  int n = 0;
  for (const RefusedFile& c : cases) {
    const std::string name = "f" + std::to_string(++n) + ".fpd";
    WriteFile(name, c.bytes);
    // 2 chooses the file, and the last line is the Enter after the refusal.
    SnapshotConsole console(Join({Start(c.number, "b:\\r.dat"), {"2", "b:\\" + name, ""}}));
    // A refusal returns from the routine normally; it does not end the program.
    EXPECT_EQ(RunOn(console, [&c] { RunRoutine(c.number); }), -1) << name;
    EXPECT_EQ(console.linesLeft(), 0u) << name;
    const tests::AnsiScreen& atEnter = console.screens().back();
    EXPECT_EQ(atEnter.TrimmedRow(10),
              std::string(17, ' ') + "Указанный Вами файл  b:\\" + name + " прочитать нельзя:");
    if (c.reason.empty()) {
      EXPECT_NE(atEnter.TrimmedRow(11), "") << name;
    } else {
      EXPECT_TRUE(ShowsAt(atEnter, 11, 7, c.reason)) << name << ": " << atEnter.TrimmedRow(11);
    }
    // The report name was typed at the start, yet a refused file must leave no report behind.
    EXPECT_FALSE(Exists("r.dat")) << name;
  }
}

// The data read, shown with one blank less than the report's layout has.
TEST_F(RoutineRun, DataShownFromTheFile) {
  for (int number : {5, 6}) {
    // No. 5 runs clockwise so that the minus sign of T is seen on the page.
    ForceData d = number == 5 ? forces56_test::CaseNo5(-1) : forces56_test::CaseNo6(1);
    d.S = 2;
    forces56_test::SetPosition(d, 1, 0, 10, 2, 50);
    forces56_test::SetPosition(d, 2, 120, 11, -3.5f, 50);
    WriteFile("d.fpd", forces56_test::EncodeHandOver(number, d));
    // After the file name, Y asks to see the data; the empty line after it is the Enter that
    // leaves page 1.
    const Script lines = Join({Start(number, "b:\\r.dat"), {"2", "b:\\d.fpd", "Y", "", "N", "N", "", "N"}});
    SnapshotConsole console(lines);
    EXPECT_EQ(RunOn(console, [number] { RunRoutine(number); }), -1);
    EXPECT_EQ(console.linesLeft(), 0u);
    const std::size_t page1 = lines.size() - 5;  // the Enter after page 1
    const tests::AnsiScreen& p1 = console.screens().at(page1);
    const tests::AnsiScreen& p2 = console.screens().at(page1 + 1);
    const std::string n = std::to_string(number);
    EXPECT_EQ(p1.TrimmedRow(2), std::string(23, ' ') + "PAЗMEPЫ MEXAHИЗMA No. " + n + " (метры):");
    EXPECT_EQ(p1.TrimmedRow(14), std::string(19, ' ') + "ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МЕХАНИЗМА (кг.м^2)");
    if (number == 5) {
      EXPECT_EQ(p1.TrimmedRow(3),
                std::string(12, ' ') + "XD     YD     XE     AB     AS1    BC     BS2    XS5");
      EXPECT_EQ(p1.TrimmedRow(6), std::string(16, ' ') + "Hаправление вращения входного звена   T = -1.");
      EXPECT_EQ(p1.TrimmedRow(15), std::string(18, ' ') + "JS1       JS2      JR        JM        J0");
      // Three decimals turn JS1 = 0.00034 into 0.000 and J0 = 0.15083 into 0.151.
      EXPECT_EQ(p1.TrimmedRow(16), std::string(13, ' ') + "   0.000     0.150     0.050     0.100     0.151");
      EXPECT_EQ(p2.TrimmedRow(4), std::string(20, ' ') + "No.   FI       OM      EP       Pc");
      EXPECT_EQ(p2.TrimmedRow(5), std::string(21, ' ') + "-   град.    рад/с  рад/с^2     Н");
      EXPECT_EQ(p2.TrimmedRow(7), std::string(20, ' ') + " 2  120.00   11.000  -3.500    50.000");
    } else {
      EXPECT_EQ(p1.TrimmedRow(3),
                std::string(12, ' ') + "AB     AS1    BD     BS2    XC     DF     DS4    XF");
      EXPECT_EQ(p1.TrimmedRow(8), std::string(16, ' ') + "Число расчетных положений механизма   S =  2");
      EXPECT_EQ(p1.TrimmedRow(15),
                std::string(13, ' ') + "JS1       JS2       JS4      JR        JM        J0");
      // Six values with JS4 among them, against five for No. 5; J0 = 0.150306 shows as 0.150.
      EXPECT_EQ(p1.TrimmedRow(16),
                std::string(8, ' ') + "   0.000     0.038     0.020     0.050     0.100     0.150");
      EXPECT_EQ(p2.TrimmedRow(4), std::string(20, ' ') + "No.   FI       OM       EP       PC");
      EXPECT_EQ(p2.TrimmedRow(5), std::string(21, ' ') + "-   град.    рад/с   рад/с^2     Н");
      // The EP field is one character wider than No. 5's, which moves PC one column to the right.
      EXPECT_EQ(p2.TrimmedRow(7), std::string(20, ' ') + " 2  120.00   11.000   -3.500    50.000");
    }
    EXPECT_TRUE(Exists("r.dat"));
  }
}

TEST(MainProgram, TakesProjectsFiveAndSixOnly) {
  // Two numbers outside the allowed pair, then a right one; the question must come back after each
  // refusal.
  SnapshotConsole console({"4", "3", "6"});
  int number = 0;
  RunOn(console, [&] {
    number = forces::AskProjectNumber("(только для 5-го и 6-го вариантов курсового проекта!)   ", {5, 6});
  });
  EXPECT_EQ(number, 6);
  // Screen 1 is the one while 3 is typed, with the refusal of 4 on it.
  EXPECT_TRUE(
      ShowsAt(console.screens().at(1), 16, 14, "Внимание: Вы ввели НЕВЕРНЫЙ номер курсового проекта !"));
}

}  // namespace
