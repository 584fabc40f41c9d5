// The shared steps of the kinematics programs on their own: number fields of
// the report, the choice of FIR and FIX, the full-turn check, the search for
// the extreme positions and the position loop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ansi_screen.h"
#include "console.h"
#include "dialogue.h"
#include "positions.h"
#include "report_file.h"

namespace kintest {
namespace {

using namespace kinframe;

TEST(ReportFields, FixedPointFieldsAsTheReportWritesThem) {
  struct Case {
    float value;
    int width, decimals;
    const char* text;
  };
  const Case cases[] = {
      {1.0f, 3, 0, " 1."},
      {-1.0f, 3, 0, "-1."},
      {0.5f, 6, 3, " 0.500"},
      {-0.125f, 8, 3, "  -0.125"},
      {216.7049f, 6, 2, "216.70"},
      {-0.5f, 5, 3, "-.500"},
      {0.25f, 4, 3, ".250"},
      {1234.5f, 6, 3, "******"},
      {-99.9996f, 7, 3, "*******"},
      {std::numeric_limits<float>::quiet_NaN(), 8, 3, "********"},
      {std::numeric_limits<float>::infinity(), 6, 2, "******"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fixed(c.value, c.width, c.decimals), c.text) << c.value;
  EXPECT_EQ(Integer(7, 4), "   7");
  EXPECT_EQ(Integer(37, 2), "37");
  EXPECT_EQ(Integer(123, 2), "**");
}

constexpr float kDeg = kPi / 180.0f;

TEST(ExtremeChoice, ShorterAndLongerTurnFromTheRoots) {
  struct Case {
    float r1, r2, T;
    ExtremeRule rule;
    float fir, fix;  // degrees
  };
  ExtremeRule first;
  ExtremeRule second;
  second.kind = ExtremeKind::kLongerTurn;
  ExtremeRule asFound;
  asFound.comparison = RootComparison::kAsFound;
  const Case cases[] = {
      // 40 and 250 degrees, T = 1: the turn from 40 to 250 is 210 degrees.
      {40, 250, 1, first, 250, 40},
      {40, 250, 1, second, 40, 250},
      // 20 and 120 degrees: 100 degrees from the first root.
      {20, 120, 1, first, 20, 120},
      // T = -1 compares -R: the turn from R1 to R2 becomes 360 - 100.
      {20, 120, -1, first, 120, 20},
      {40, 250, -1, first, 40, 250},
      // Without T the clockwise run chooses as the counter-clockwise one.
      {20, 120, -1, asFound, 20, 120},
  };
  for (const Case& c : cases) {
    float fir = 0, fix = 0;
    ChooseExtremes(c.r1 * kDeg, c.r2 * kDeg, c.T, c.rule, fir, fix);
    EXPECT_NEAR(fir / kDeg, c.fir, 1e-3) << c.r1 << " " << c.r2 << " T=" << c.T;
    EXPECT_NEAR(fix / kDeg, c.fix, 1e-3) << c.r1 << " " << c.r2 << " T=" << c.T;
  }
}

TEST(FullTurn, PositionsAndStepMakeOneTurnWithinTheTables) {
  EXPECT_TRUE(IsFullTurn(37, 10));
  EXPECT_TRUE(IsFullTurn(13, 30));
  EXPECT_TRUE(IsFullTurn(2, 360));
  EXPECT_FALSE(IsFullTurn(36, 10));
  EXPECT_FALSE(IsFullTurn(73, 5)) << "more positions than the tables hold";
  EXPECT_FALSE(IsFullTurn(13, 0));
  EXPECT_FALSE(IsFullTurn(1, 1e30f)) << "one position is no turn";
  EXPECT_FALSE(IsFullTurn(-11, -36));
}

// Model functions for the search: the value whose zeros are sought.
float g_rootA = 0, g_rootB = 0;
void TwoRoots(float& X, float& Y) {
  float middle = (g_rootA + g_rootB) / 2, half = (g_rootB - g_rootA) / 2;
  Y = std::cos(X - middle) - std::cos(half);
}
void NoRoot(float& /*X*/, float& Y) { Y = 1.0f; }

// As the mechanism models do: with the extreme positions being determined,
// the model takes its angle from X into the record.
FrameElements* g_frame = nullptr;
void NoRootTakingX(float& X, float& Y) {
  if (g_frame->mode == kExtremesDetermined) g_frame->input.angle = X;
  Y = 1.0f;
}

TEST(ExtremeSearch, RootsOfTheModelBecomeFIRAndFIX) {
  calclib::ScriptedConsole console;
  calclib::ConsoleScope scope(console);
  g_rootA = 40 * kDeg;
  g_rootB = 250 * kDeg;
  FrameElements frame;
  frame.T = 1;
  frame.mode = kExtremesDetermined;
  RunData run;
  FindExtremePositions(TwoRoots, frame, run, {}, {12, 22, 13, 20, 45, true});
  EXPECT_EQ(frame.mode, kExtremesDetermined);
  EXPECT_NEAR(run.FIRdegrees, 250, 0.01);
  EXPECT_NEAR(run.FIXdegrees, 40, 0.01);
  EXPECT_EQ(frame.input.angle, run.FIR) << "the first position is FIR";
  tests::AnsiScreen screen;
  screen.FeedCp866(console.output());
  EXPECT_EQ(screen.Text(12, 22, 38), "ЗHAЧEHИЯ УГЛA FI B KPAЙHИX ПOЛOЖEHИЯX:");
  EXPECT_EQ(screen.Text(13, 20, 5), "FIR= ");
  EXPECT_EQ(screen.Text(13, 45, 5), "FIX= ");
}

TEST(ExtremeSearch, ClockwiseDegreesOfAnInputThatTurnsWithT) {
  calclib::ScriptedConsole console;
  calclib::ConsoleScope scope(console);
  g_rootA = 30 * kDeg;
  g_rootB = 100 * kDeg;
  FrameElements frame;
  frame.T = -1;
  frame.mode = kExtremesDetermined;
  RunData run;
  ExtremeRule rule;
  rule.comparison = RootComparison::kAsFound;
  rule.counting = StepRule::kInDirection;
  FindExtremePositions(TwoRoots, frame, run, rule, {10, 21, 11, 20, 45, false});
  EXPECT_NEAR(run.FIR / kDeg, 30, 0.01);
  EXPECT_NEAR(run.FIRdegrees, 330, 0.01);
  EXPECT_NEAR(run.FIXdegrees, 260, 0.01);
}

TEST(ExtremeSearch, WithoutRootsTheRunGoesOnFromItsStart) {
  calclib::ScriptedConsole console;
  calclib::ConsoleScope scope(console);
  FrameElements frame;
  frame.T = 1;
  frame.mode = kExtremesDetermined;
  frame.input.angle = 0;
  RunData run;
  FindExtremePositions(NoRoot, frame, run, {}, {12, 22, 13, 20, 45, true});
  EXPECT_EQ(frame.mode, kExtremesNotDetermined);
  EXPECT_EQ(frame.input.angle, 0.0f);
  EXPECT_EQ(run.FIRdegrees, 0.0f);
  EXPECT_EQ(run.FIXdegrees, 0.0f);
  tests::AnsiScreen screen;
  screen.FeedCp866(console.output());
  EXPECT_EQ(screen.Text(12, 22, 29), "КРАЙНИЕ ПОЛОЖЕНИЯ НЕ НАЙДЕНЫ:");
}

TEST(ExtremeSearch, WithoutRootsTheStartAngleSurvivesTheSearch) {
  calclib::ScriptedConsole console;
  calclib::ConsoleScope scope(console);
  struct Case {
    float T, start;
  };
  for (const Case c : {Case{1, 0}, Case{-1, 2 * kPi}}) {
    FrameElements frame;
    frame.T = c.T;
    frame.mode = kExtremesDetermined;
    frame.input.angle = c.start;
    g_frame = &frame;
    RunData run;
    FindExtremePositions(NoRootTakingX, frame, run, {}, {12, 22, 13, 20, 45, true});
    g_frame = nullptr;
    EXPECT_EQ(frame.mode, kExtremesNotDetermined);
    EXPECT_EQ(frame.input.angle, c.start) << "the first position stays at the start";
  }
}

// An output that reverses four times a turn: q = cos(2u) + 0.3 cos(u), whose
// velocity -sin(u) (4 cos(u) + 0.3) is the model's result; the stroke runs
// from its smallest value (-1.011 at 94.30 and 265.70 degrees) to its
// largest (1.3 at 0 degrees); 180 degrees is a local maximum of 0.7.
float g_output = 0;
void FourReversals(float& X, float& Y) {
  g_output = std::cos(2 * X) + 0.3f * std::cos(X);
  Y = -2 * std::sin(2 * X) - 0.3f * std::sin(X);
}

TEST(ExtremeSearch, MoreThanTwoRootsGiveTheEndsOfTheStroke) {
  calclib::ScriptedConsole console;
  calclib::ConsoleScope scope(console);
  FrameElements frame;
  frame.T = 1;
  frame.mode = kExtremesDetermined;
  RunData run;
  FindExtremePositions(FourReversals, frame, run, {}, {12, 22, 13, 20, 45, true}, [] { return g_output; });
  ASSERT_EQ(run.N - 1, 4) << "roots near 94.30, 180, 265.70 and 360 degrees";
  // Of the two smallest values the first found (94.30) pairs with the
  // largest (360); the turn from 360 to 94.30 is the shorter one.
  EXPECT_NEAR(run.FIRdegrees, 360, 0.05);
  EXPECT_NEAR(run.FIXdegrees, 94.30, 0.05);
  // Without the output the fixed pairing of the first two roots stands.
  RunData fixed;
  frame.mode = kExtremesDetermined;
  FindExtremePositions(FourReversals, frame, fixed, {}, {12, 22, 13, 20, 45, true});
  EXPECT_NEAR(fixed.FIRdegrees, 94.30, 0.05);
  EXPECT_NEAR(fixed.FIXdegrees, 180, 0.05);
}

TEST(DirectionAndPositions, OnePassTellsWhetherTheStudentCorrects) {
  struct Case {
    const char* answer;
    bool corrects;
  };
  for (const Case c : {Case{"Y", true}, Case{"n", false}}) {
    calclib::ScriptedConsole console({"-1", "37", "10", c.answer});
    calclib::ConsoleScope scope(console);
    FrameElements frame;
    RunData run;
    EXPECT_EQ(AskDirectionAndPositionsOnce(frame, run, {10, "?"}), c.corrects) << c.answer;
    EXPECT_EQ(frame.T, -1.0f);
    EXPECT_EQ(run.S, 37);
    EXPECT_EQ(console.linesLeft(), 0u);
  }
}

TEST(StartScreen, QuestionAndHeadingTextsOfTheUnit) {
  // A unit with its own spelling of the extreme-positions texts.
  calclib::ScriptedConsole console({"Y"});
  calclib::ConsoleScope scope(console);
  g_rootA = 40 * kDeg;
  g_rootB = 250 * kDeg;
  FrameElements frame;
  RunData run;
  run.S = 2;
  run.DFI = 360;
  StartLayout start{false, 6, 33, 8, 19};
  start.question = "Будете определять кpaйниe пoлoжeния? (Y/N)";
  StartCalculation(frame, run, start, 1.0f, 0.0f);
  EXPECT_EQ(frame.mode, kExtremesDetermined);
  ExtremeLayout shown{12, 22, 13, 20, 45, true};
  shown.heading = "Знaчeния углa FI в кpaйниx пoлoжeнияx:";
  FindExtremePositions(TwoRoots, frame, run, {}, shown);
  tests::AnsiScreen screen;
  screen.FeedCp866(console.output());
  EXPECT_EQ(screen.Text(8, 19, 42), "Будете определять кpaйниe пoлoжeния? (Y/N)");
  EXPECT_EQ(screen.Text(12, 22, 38), "Знaчeния углa FI в кpaйниx пoлoжeнияx:");
}

float g_lastAngle = 0;
void RecordAngle(float& X, float& Y) {
  g_lastAngle = X;
  Y = 0;
}

TEST(PositionLoop, AnglesStepInTheSenseOfT) {
  struct Case {
    StepRule rule;
    float T, start;
    float degrees[4];
  };
  const Case cases[] = {
      {StepRule::kForward, 1, 300 * kDeg, {300, 330, 0, 30}},
      {StepRule::kForward, -1, 0, {0, 30, 60, 90}},
      {StepRule::kInDirection, 1, 300 * kDeg, {300, 330, 0, 30}},
      {StepRule::kInDirection, -1, 2 * kPi, {0, 30, 60, 90}},
      {StepRule::kInDirection, -1, 20 * kDeg, {340, 10, 40, 70}},
  };
  for (const Case& c : cases) {
    FrameElements frame;
    frame.T = c.T;
    frame.mode = kExtremesDetermined;
    frame.input.angle = c.start;
    RunData run;
    run.NP = 4;
    run.DFI = 30 * kDeg;
    run.OM.fill(c.T);
    int rows = 0;
    RunPositionLoop(RecordAngle, frame, run, c.rule, [&rows](int) { ++rows; });
    EXPECT_EQ(rows, 4);
    for (int i = 0; i < 4; ++i) {
      float gap = std::fabs(std::remainder(run.FI[i] - c.degrees[i], 360.0f));
      EXPECT_LT(gap, 0.01f) << "row " << i + 1 << ": " << run.FI[i];
      EXPECT_GE(run.FI[i], 0.0f);
      EXPECT_LT(run.FI[i], 360.0f);
    }
    EXPECT_EQ(frame.input.omega, c.T) << "the main run takes OM from its table";
  }
}

TEST(RatioColumn, ZeroMaximumLeavesZeros) {
  OutputTable table{};
  table[0][6] = 0;
  table[1][6] = 0.1f;
  table[2][6] = -0.05f;
  FillRatioColumn(table, 3, 0.2f);
  EXPECT_FLOAT_EQ(table[1][7], 0.5f);
  EXPECT_FLOAT_EQ(table[2][7], -0.25f);
  FillRatioColumn(table, 3, 0.0f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(table[i][7], 0.0f);
}

}  // namespace
}  // namespace kintest
