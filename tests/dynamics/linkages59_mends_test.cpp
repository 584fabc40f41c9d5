// Where the programs for linkages No. 5 to No. 9 compute what is sound
// rather than what a formula taken literally would give: each case is one
// where the two differ, so the test fails for the literal formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ansi_screen.h"
#include "body_oracle.h"
#include "cp866.h"
#include "dyn59_run.h"

namespace dyn59 {
namespace {

constexpr float kG = 9.81f;
constexpr double kDeg = M_PI / 180.0;

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

int Width(const std::string& utf8) {
  int count = 0;
  for (unsigned char ch : utf8) count += (ch & 0xC0) != 0x80;
  return count;
}

// The screen the input left, before the program cleared it at its end.
tests::AnsiScreen ScreenOf(const ProgramRun& run) {
  std::string screen = run.screen;
  const std::size_t at = screen.rfind("\x1b[37;40;0m");
  if (at != std::string::npos) screen = screen.substr(0, at);
  tests::AnsiScreen s;
  s.FeedCp866(screen);
  return s;
}

bool Shows(const tests::AnsiScreen& s, int row, int col, const std::string& text) {
  return s.Text(row, col, Width(text)) == text;
}

void SkipWithout(int mechanism) {
  if (ProgramOf(mechanism).empty()) GTEST_SKIP() << "program not built";
}

// --- The input link's moment of inertia about its pivot ---------------------

struct J0Case {
  const char* name;
  int mechanism;
  int offset;  // index of the centre-of-mass distance among the dimensions
};

class ConstantInertia : public ::testing::TestWithParam<J0Case> {};

// No. 5's crank has its centre of mass at AS1, not at AB/2; No. 9's at
// OS1, not on the axis: J0 holds JS1 + m1 x distance^2.
TEST_P(ConstantInertia, HoldsTheCranksMassAtItsCentre) {
  const J0Case& p = GetParam();
  if (ProgramOf(p.mechanism).empty()) GTEST_SKIP() << "program not built";
  const Case59 c = Sample(p.mechanism);
  const ProgramRun run = RunLinkage(c.mechanism, FinishedRun(c));
  ASSERT_EQ(run.exitStatus, 0);
  const FileHeader h =
      HeaderOf(ReadBytes(run.drive / "h.fpd"), FileDimensions(c.mechanism), FileMoments(c.mechanism));
  ASSERT_TRUE(h.framed);
  const float distance = c.dims[static_cast<std::size_t>(p.offset)];
  const float J1 = c.JS[0] + (c.G[0] / kG) * distance * distance;
  const float sound = c.JR + J1 + c.JM;
  EXPECT_FLOAT_EQ(h.moments.back(), sound);
  // What the literal formulas give, far from it.
  const float literal = p.mechanism == 5 ? c.dims[3] * c.dims[3] * c.G[0] / (4 * kG) + c.JR + c.JS[0] + c.JM
                                         : c.JR + c.JS[0] + c.JM;
  EXPECT_GT(std::abs(literal - sound), 0.1f);
  // The report shows the same J0.
  const auto lines = SplitReport(ReadBytes(run.drive / "r.dat"), nullptr);
  const std::size_t header = LineStarting(lines, std::string(p.mechanism == 5 ? 8 : 3, ' ') + "JS1");
  ASSERT_LT(header + 2, lines.size());
  char field[16];
  std::snprintf(field, sizeof field, "%8.3f", static_cast<double>(sound));
  EXPECT_NE(lines[header + 2].find(field), std::string::npos) << lines[header + 2];
}

INSTANTIATE_TEST_SUITE_P(Cranks, ConstantInertia,
                         ::testing::Values(J0Case{"No5_AS1", 5, 4}, J0Case{"No9_OS1", 9, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- No. 7: the weight of block 3 -------------------------------------------

// Block 3 rides on slider 5, so its weight does work with the slider's
// speed, not with that of the rod's own point B2 on the slider's line (the
// rod slides through the block, so the two differ).
TEST(No7BlockWeight, ActsWithTheSlider) {
  SkipWithout(7);
  Case59 c = Sample(7);
  c.G[2] = 15;
  const ProgramRun run = RunLinkage(7, FinishedRun(c));
  ASSERT_EQ(run.exitStatus, 0);
  const auto positions = PositionsOf(ReadBytes(run.drive / "h.fpd"), 17);
  ASSERT_EQ(positions.size(), 13u);
  const ReportTables report =
      TablesOf(SplitReport(ReadBytes(run.drive / "r.dat"), nullptr), c.S, true, EpWidth(7));
  ASSERT_TRUE(report.complete);
  const Linkage59 data = c.Oracle();
  double largestGap = 0;
  for (int i = 0; i < c.S; ++i) {
    SCOPED_TRACE("position " + std::to_string(i + 1));
    const double psi = positions[i].FI * kDeg;
    const double sound = ReducedMoment(data, psi, c.PC[i]);
    const double literal = sound + c.G[2] * (OutputSpeed(data, psi) - RodPointB2Speed(data, psi));
    EXPECT_NEAR(report.model[i].MPC, sound, 2e-3 + 2e-5 * std::abs(sound));
    largestGap = std::max(largestGap, std::abs(literal - sound));
  }
  EXPECT_GT(largestGap, 1.0);
}

// --- No. 5: the references of rod 2 and slider 5 ----------------------------

// No. 5 with the block's pivot D left of A, so that XD + AB + BC < 0, up to
// the weights: XD = -0.5, AB = 0.1, BC = 0.2 (the reach |XD| + AB + BC is 0.8).
std::vector<std::string> No5LeftPivotToWeights() {
  return {"5",   "Y",   "b:\\r.dat", "b:\\h.fpd", "N",   "-0.5", "0",  "-0.6", "0.1", "0.02",
          "0.2", "0.1", "-0.6",      "N",         "120", "1",    "13", "30",   "N"};
}

TEST(No5References, RodWeightIsMeasuredWithTheDistanceOfD) {
  SkipWithout(5);
  // 30 x 0.8 = 24: 30 lies between 24 and 48 (with the signed XD the band
  // would be empty and every G2 refused).
  const ProgramRun run = RunLinkage(5, Join(No5LeftPivotToWeights(), {"3", "30", "3", "3", "1"}));
  const tests::AnsiScreen s = ScreenOf(run);
  EXPECT_TRUE(Shows(s, 14, 18, "Будете корректировать веса звеньев ? (Y/N) ")) << s.Dump();
  EXPECT_FALSE(Shows(s, 8, 16, "значение веса шатуна 2")) << s.Dump();
}

TEST(No5References, RodWeightOutsideItsBandIsRefused) {
  SkipWithout(5);
  const ProgramRun run = RunLinkage(5, Join(No5LeftPivotToWeights(), {"3", "48"}));
  const tests::AnsiScreen s = ScreenOf(run);
  EXPECT_TRUE(Shows(s, 8, 16, "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !")) << s.Dump();
}

struct SliderWeight {
  const char* typed;
  bool accepted;
};

TEST(No5References, SliderWeightMustBeAboveZero) {
  SkipWithout(5);
  for (const SliderWeight& w : {SliderWeight{"0", false}, SliderWeight{"-2", false},
                                SliderWeight{"0.1", true}, SliderWeight{"500", true}}) {
    SCOPED_TRACE(w.typed);
    const ProgramRun run = RunLinkage(5, Join(No5LeftPivotToWeights(), {"3", "30", "3", "3", w.typed}));
    const tests::AnsiScreen s = ScreenOf(run);
    EXPECT_EQ(Shows(s, 14, 16, "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !"), !w.accepted) << s.Dump();
  }
}

// The rod's moment of inertia is checked against the weight typed for it:
// with G2 = 45.6 (1.9 x 24) its reference is 0.1 x 0.8^2 x 45.6 / g.
std::vector<std::string> No5ToInertia() {
  auto lines = Join(No5LeftPivotToWeights(), {"3", "45.6", "3", "3", "1", "N"});
  for (int i = 0; i < 13; ++i) lines.push_back("10");
  lines.push_back("N");
  return Join(lines, {"0.00033"});  // JS1 inside 0.1 .. 0.125 x 0.01 x 3 / g
}

TEST(No5References, RodInertiaFollowsTheTypedWeight) {
  SkipWithout(5);
  const float reference = 0.1f * 0.8f * 0.8f * 45.6f / kG;  // about 0.2975
  // 1.5 times the reference from the typed weight; 2.85 times the one from
  // the weight's own reference, which would refuse it.
  const std::string typed = Typed(1.5f * reference);
  const ProgramRun run = RunLinkage(5, Join(No5ToInertia(), {typed}));
  const tests::AnsiScreen s = ScreenOf(run);
  EXPECT_TRUE(Shows(s, 9, 20, "ротора электродвигателя  (кг.м^2)     :")) << s.Dump();
  EXPECT_FALSE(Shows(s, 8, 13, "значение момента инерции JS2")) << s.Dump();
}

TEST(No5References, RodInertiaBelowItsReferenceIsRefusedWithTheShortRequest) {
  SkipWithout(5);
  const float reference = 0.1f * 0.8f * 0.8f * 45.6f / kG;
  const ProgramRun run = RunLinkage(5, Join(No5ToInertia(), {Typed(0.9f * reference)}));
  const tests::AnsiScreen s = ScreenOf(run);
  EXPECT_TRUE(Shows(s, 8, 13, "значение момента инерции JS2 рассчитано Вами НЕВЕРНО !")) << s.Dump();
  EXPECT_TRUE(Shows(s, 9, 23, "исправте ошибку и повторите ввод")) << s.Dump();
}

// --- No. 6: the extreme positions --------------------------------------------

// No. 6 whose slider reverses four times a turn: the ends of its stroke are
// at about 13.4 and 339.7 degrees, with a local reversal at 124.3 and one at
// 228.2 between them. AB, AS1, BD, BS2, XC, DF, DS4, XF.
Case59 No6FourReversals(int NV, float T) {
  Case59 c;
  c.mechanism = 6;
  c.NV = NV;
  c.T = T;
  c.dims = {1, 0, 1.5f, 0.75f, 1.2f, 3, 1.5f, 1};
  c.G = {30, 45, 30, 90, 60};
  c.JS = {0.1f * c.G[0] / kG, 0.1f * 2.25f * c.G[1] / kG, 0.1f * 9 * c.G[3] / kG};
  for (int i = 0; i < c.S; ++i) c.PC.push_back(50);
  return c;
}

struct StrokeCase {
  const char* name;
  int NV;
  float T;
  double firstFi;  // degrees
};

void PrintTo(const StrokeCase& c, std::ostream* out) { *out << c.name; }

class No6Stroke : public ::testing::TestWithParam<StrokeCase> {};

// The stroke runs between the lowest and the highest position of slider 5,
// whatever the order in which the search met the reversals.
TEST_P(No6Stroke, EndsWhereTheSliderIsLowestAndHighest) {
  SkipWithout(6);
  const StrokeCase& p = GetParam();
  const Case59 c = No6FourReversals(p.NV, p.T);
  const ProgramRun run = RunLinkage(6, FinishedRun(c));
  ASSERT_EQ(run.exitStatus, 0);
  const auto positions = PositionsOf(ReadBytes(run.drive / "h.fpd"), 21);
  ASSERT_EQ(positions.size(), 13u);
  EXPECT_NEAR(positions[0].FI, p.firstFi, 0.05);
  // Position 1 is where slider 5 is lowest or highest over the whole turn.
  const Linkage59 data = c.Oracle();
  double low = 1e9, high = -1e9;
  for (int k = 0; k < 3600; ++k) {
    const double y = Output(data, k * 0.1 * kDeg);
    low = std::min(low, y);
    high = std::max(high, y);
  }
  const double first = Output(data, positions[0].FI * kDeg);
  EXPECT_LT(std::min(std::abs(first - low), std::abs(first - high)), 1e-4);
}

// T = +1: the ends 13.4 and 339.7 are 326.4 degrees apart in the sense of
// rotation, so the stroke starts at 339.7 (taking the first two reversals
// would start it at 13.4, a turn of 110.9 to the local high at 124.3).
// T = -1 mirrors the angles: the search meets the ends at 20.3 (the
// highest) and 346.6; -20.3 and -346.6 (+360 = 13.4) are a turn of 33.6
// apart, so the stroke starts at 20.3.
INSTANTIATE_TEST_SUITE_P(Variants, No6Stroke,
                         ::testing::Values(StrokeCase{"AnyVariantCounterClockwise", 1, 1.0f, 339.73},
                                           StrokeCase{"VariantEightCounterClockwise", 8, 1.0f, 339.73},
                                           StrokeCase{"AnyVariantClockwise", 3, -1.0f, 20.27}),
                         [](const auto& info) { return std::string(info.param.name); });

// Variant 8 asks for a fourth reversal; the usual No. 6 has two: said on the
// screen, and the positions counted from FI = 0.
TEST(No6Stroke, VariantEightWithTwoReversalsSaysSoAndStartsAtZero) {
  SkipWithout(6);
  Case59 c = Sample(6);
  c.NV = 8;
  auto lines = InputLines(c);
  const ProgramRun shown = RunLinkage(6, lines);
  const tests::AnsiScreen s = ScreenOf(shown);
  EXPECT_TRUE(Shows(s, 6, 10, "Крайние положения механизма не найдены: положения будут")) << s.Dump();
  EXPECT_TRUE(Shows(s, 7, 10, "отсчитываться от угла FI = 0.")) << s.Dump();

  lines.push_back("");  // Enter at the message
  lines.insert(lines.end(), {"3", "N"});
  const ProgramRun run = RunLinkage(6, lines);
  ASSERT_EQ(run.exitStatus, 0);
  const auto positions = PositionsOf(ReadBytes(run.drive / "h.fpd"), 21);
  ASSERT_EQ(positions.size(), 13u);
  EXPECT_FLOAT_EQ(positions[0].FI, 0.0f);
  EXPECT_NEAR(positions[1].FI, 30.0f, 1e-3);
}

// --- STOP, then finish -------------------------------------------------------

// Steady motion impossible and the calculation finished at the STOP screen:
// the hand-over file keeps the law of motion as far as it got, the failing
// position holding Q (negative), zeros after it. A huge constant resistance
// does no work over the turn, so the kinetic energy follows it: one of its
// two signs makes the machine stop in the first half turn.
TEST(StopAndFinish, HandOverFileKeepsTheLawOfMotionThatEndedEarly) {
  for (int mechanism = 5; mechanism <= 9; ++mechanism) {
    if (ProgramOf(mechanism).empty()) continue;
    SCOPED_TRACE("No. " + std::to_string(mechanism));
    bool stopped = false;
    for (float sign : {1.0f, -1.0f}) {
      Case59 c = Sample(mechanism);
      c.PC.assign(static_cast<std::size_t>(c.S), sign * 1.0e6f);
      const ProgramRun run = RunLinkage(mechanism, Join(InputLines(c), {"3", "N"}));
      ASSERT_EQ(run.exitStatus, 0);
      const int items = FileDimensions(mechanism) + 7 + FileMoments(mechanism);
      const auto positions = PositionsOf(ReadBytes(run.drive / "h.fpd"), items);
      ASSERT_EQ(positions.size(), 13u);
      std::size_t failing = 1;
      while (failing < positions.size() && positions[failing].OM > 0) ++failing;
      if (failing == positions.size()) continue;  // the quiz took the 3
      stopped = true;
      EXPECT_NEAR(positions[0].OM, 3.1415925 * c.N1 / 30, 1e-4);
      EXPECT_LT(positions[failing].OM, 0.0f);
      EXPECT_EQ(positions[failing].EP, 0.0f);
      for (std::size_t i = failing + 1; i < positions.size(); ++i) {
        EXPECT_EQ(positions[i].OM, 0.0f);
        EXPECT_EQ(positions[i].EP, 0.0f);
      }
    }
    EXPECT_TRUE(stopped);
  }
}

}  // namespace
}  // namespace dyn59
