// kinem58 and kinem910 run through a pipe for each linkage; the report's
// numbers are checked against an independent double-precision solution of
// the linkage, its finite-difference velocities and accelerations, and the
// zeros of the output velocity found on a fine grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "cp866.h"
#include "linkage_cases_5_10.h"
#include "program_run.h"
#include "report_reader.h"

namespace kintest {
namespace {

// Compares every number in a report with values solved separately from the same linkage. For each
// case SetUp runs the program, splits its report, finds the zeros of the output velocity and
// derives the expected FIR and FIX from them. The three tests then read this shared state: the
// main tables, the extreme positions with the stroke, and the control rows. Angles are held in
// radians inside and turned into degrees only for comparison with the report.
constexpr double kPi = std::numbers::pi;
// Thirteen positions at 30 degrees span 12 steps, a full turn, so the last row returns to the
// starting angle. Both constants must match the S and DFI typed into the program.
constexpr int kPositions = 13;
constexpr double kStep = 30.0;

struct Case {
  int number;
  // The direction as a sign, 1 or -1; it is typed as T and also multiplies the roots when FIR is
  // chosen.
  int t;
  bool extremes;
  bool control;
  int variant = 0;  // 1: No. 6 with four reversals a turn
  int nv = 1;       // No. 6's data-variant number
};

// Forms the test name, so two cases must not give the same text. Case{6, 1, true, true, 1, 8}
// becomes No6_ccw_extremes_control_fourReversals_NV8; an nv other than 8 adds nothing.
std::string Describe(const Case& c) {
  return "No" + std::to_string(c.number) + (c.t > 0 ? "_ccw" : "_cw") +
         (c.extremes ? "_extremes" : "_fromZero") + (c.control ? "_control" : "") +
         (c.variant == 1 ? "_fourReversals" : "") + (c.nv == 8 ? "_NV8" : "");
}

void PrintTo(const Case& c, std::ostream* os) { *os << Describe(c); }

std::string Name(const testing::TestParamInfo<Case>& info) { return Describe(info.param); }

double Degrees(double radians) { return radians * 180 / kPi; }

class Kinem5to10Numbers : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    run_ = MakeLinkageRun(c.number, c.t, c.variant);
    const LinkageCase& mechanism = run_.mechanism;
    std::string file = "kin" + std::to_string(c.number) + "_3.dat";
    std::string program = c.number <= 8 ? KINEM58_PATH : KINEM910_PATH;
    program_ = RunProgram(program, TypedRun(run_, c.t, c.extremes, c.control, "b:\\" + file, c.nv));
    report_ = SplitReport(ReadFile(program_.drive / file));
    zeros_ = oracle::OutputVelocityZeros(mechanism.linkage);
    // Two zeros are the least that can give a smallest and a largest output. A failure here also
    // keeps the test body from running on unset extremes.
    ASSERT_GE(zeros_.size(), 2u) << "the test's linkage must reverse";
    ChooseExtremes();
  }

  // The output coordinate at input angle u.
  double Output(double u) const {
    const TableLayout& output = OutputTable(run_.mechanism);
    return output.values({u, 1, 0})[output.outputCoordinate];
  }

  // FIR and FIX: of the zeros of the output velocity the two where the
  // output is smallest and largest; of these, FIR is where the turn to FIX
  // in the direction of rotation (roots compared after multiplying by T)
  // is the shorter one, or the longer one for the second kind.
  void ChooseExtremes() {
    auto [low, high] = std::minmax_element(zeros_.begin(), zeros_.end(),
                                           [this](double a, double b) { return Output(a) < Output(b); });
    double r1 = std::min(*low, *high), r2 = std::max(*low, *high);
    int t = GetParam().t;
    double a1 = t * r1, a2 = t * r2;
    // Adds a full turn when the second root lies behind the first, so b - a1 is the turn from r1
    // to r2 in the direction of rotation. With roots at 80 and 250 degrees, T = 1 gives 170 and
    // FIR is 80; T = -1 gives 110 + 80 = 190, so FIR is 250. A longerTurn linkage swaps the two.
    double b = a2 > a1 ? a2 : 2 * kPi + a2;
    bool shorterFromR1 = kPi > b - a1;
    bool firstIsR1 = run_.longerTurn ? !shorterFromR1 : shorterFromR1;
    fir_ = firstIsR1 ? r1 : r2;
    fix_ = firstIsR1 ? r2 : r1;
  }

  // Rows start from FIR when extremes were asked for and from zero otherwise. The angle grows by
  // the step for either sign of T.
  oracle::Input MainInput(int i) const {
    double start = GetParam().extremes ? fir_ : 0.0;
    return {start + i * kStep * kPi / 180, 1, 0};
  }

  // The inner remainder can be negative, so a turn is added and the remainder taken again: -30
  // becomes 330 and 390 becomes 30.
  static double Shown(double u) { return std::fmod(std::fmod(Degrees(u), 360) + 360, 360); }

  void ExpectRow(const TableLayout& table, const std::vector<double>& row, const oracle::Input& in,
                 double displacement, double ratio, const std::string& where) const {
    std::vector<double> expected = table.values(in);
    // Only these two kinds of table carry displacement and ratio columns; for the others both
    // arguments are ignored.
    if (table.kind == TableKind::kOutput7 || table.kind == TableKind::kOutput8) {
      expected.push_back(displacement);
      expected.push_back(ratio);
    }
    std::vector<bool> angles = AngleColumns(table.kind);
    // A row begins with the position number and FI, hence the 2. The check must stop the function,
    // because the loop below indexes the row by the expected size.
    ASSERT_EQ(row.size(), expected.size() + 2) << where;
    EXPECT_LT(AngleGap(row[1], Shown(in.u)), 0.012) << where << " FI";
    for (std::size_t k = 0; k < expected.size(); ++k) {
      // Angles are compared around the circle, so 359.99 and 0.01 count as close.
      double gap = angles[k] ? AngleGap(row[k + 2], expected[k]) : std::fabs(row[k + 2] - expected[k]);
      EXPECT_LT(gap, Tolerance(expected[k], angles[k] ? 2 : 3))
          << where << " column " << k + 3 << ": report " << row[k + 2] << ", exact " << expected[k];
    }
  }

  LinkageRun run_;
  ProgramRun program_;
  ReportLines report_;
  std::vector<double> zeros_;
  double fir_ = 0, fix_ = 0;
};

TEST_P(Kinem5to10Numbers, ReportMatchesTheLinkage) {
  const Case& c = GetParam();
  ASSERT_EQ(program_.exitStatus, 0);
  ASSERT_FALSE(report_.lines.empty()) << "no report written";
  EXPECT_TRUE(report_.wellFormed) << "every line ends with CR LF";
  const TableLayout& output = OutputTable(run_.mechanism);
  // Signed, so it is negative when FIR is the end with the larger output.
  double maximum = c.extremes ? Output(fix_) - Output(fir_) : 0;
  for (const TableLayout& table : run_.mechanism.tables) {
    std::vector<std::vector<double>> rows =
        TableRows(report_, table.heading, kPositions, RowWidths(table.kind));
    double first = Output(MainInput(0).u);
    for (int i = 0; i < kPositions; ++i) {
      oracle::Input in = MainInput(i);
      EXPECT_EQ(static_cast<int>(rows[i][0]), i + 1);
      // The output table is recognised by its address, which relies on OutputTable returning a
      // reference to an element of this same list and not a copy.
      double displacement = &output == &table ? Output(in.u) - first : 0;
      // Without extremes the maximum is 0, so the condition also prevents a division by zero.
      double ratio = c.extremes && &output == &table ? displacement / maximum : 0;
      ExpectRow(table, rows[i], in, displacement, ratio, table.heading + " row " + std::to_string(i + 1));
    }
  }
}

TEST_P(Kinem5to10Numbers, ExtremePositionsAreTheEndsOfTheStroke) {
  const Case& c = GetParam();
  auto heading = FindLine(report_, "               ЗHAЧEHИE УГЛA FI B KPAЙHИX ПOЛOЖEHИЯX:");
  ASSERT_TRUE(heading.has_value());
  const std::string& line = report_.lines[*heading + 1];
  // The line is 18 blanks, "FIR= ", 6 characters, 7 blanks, "FIX= " and 6 characters, 47 in all;
  // the cuts at 23, 29 and 41 follow from that.
  ASSERT_EQ(line.size(), 47u) << line;
  EXPECT_EQ(line.substr(0, 23), std::string(18, ' ') + "FIR= ");
  EXPECT_EQ(line.substr(29, 12), std::string(7, ' ') + "FIX= ");
  // Without extremes the line still stands in the report, with both angles 0.
  double shownFir = c.extremes ? Shown(fir_) : 0, shownFix = c.extremes ? Shown(fix_) : 0;
  EXPECT_LT(AngleGap(std::stod(line.substr(23, 6)), shownFir), 0.02) << "FIR";
  EXPECT_LT(AngleGap(std::stod(line.substr(41, 6)), shownFix), 0.02) << "FIX";

  std::string prefix =
      cp866::Text("         МАКСИМАЛЬНОЕ ПЕРЕМЕЩЕНИЕ ВЫХОДНОГО ЗВЕНА  " + run_.mechanism.maxName + " =");
  int found = 0;
  for (const std::string& text : report_.lines) {
    if (text.rfind(prefix, 0) != 0) continue;
    ++found;
    double value = std::stod(text.substr(prefix.size()));
    double lo = 1e9, hi = -1e9;
    // Measures the stroke by stepping through the turn in tenths of a degree, independently of the
    // zeros used for FIR and FIX. This checks the size, and the later comparison checks the sign.
    for (int k = 0; k < 3600; ++k) {
      double q = Output(2 * kPi * k / 3600);
      lo = std::min(lo, q);
      hi = std::max(hi, q);
    }
    EXPECT_NEAR(std::fabs(value), hi - lo, 0.002) << "the maximum displacement is the whole stroke";
    EXPECT_NEAR(value, Output(fix_) - Output(fir_), 0.0015);
  }
  EXPECT_EQ(found, c.extremes ? 1 : 0) << "the maximum-displacement line stands only with extremes";
}

TEST_P(Kinem5to10Numbers, ControlCalculationGivesOneRowPerTable) {
  const Case& c = GetParam();
  auto heading = FindLine(report_, "               KИHEMATИЧECKИE ПAPAМЕТРЫ MEXAHИЗMA  ДЛЯ:");
  if (!c.control) {
    EXPECT_FALSE(heading.has_value());
    return;
  }
  ASSERT_TRUE(heading.has_value());
  oracle::Input in{90 * kPi / 180, 2, 0.5};
  for (const TableLayout& table : run_.mechanism.tables) {
    // The last argument selects the second table under this heading, the one from the control
    // calculation, while 0 selects the main one.
    std::vector<std::vector<double>> rows = TableRows(report_, table.heading, 1, RowWidths(table.kind), 1);
    // One row: its displacement is 0; the ratio column keeps row 1's.
    std::vector<std::vector<double>> main = TableRows(report_, table.heading, 1, RowWidths(table.kind), 0);
    double ratio =
        table.kind == TableKind::kOutput7 || table.kind == TableKind::kOutput8 ? main[0].back() : 0;
    ExpectRow(table, rows[0], in, 0, ratio, table.heading + " control row");
    // A third table under the same heading would mean that the control calculation ran more than
    // once.
    EXPECT_FALSE(FindLine(report_, table.heading, 2).has_value());
  }
}

// Each linkage runs in both directions, with and without extreme positions. No. 5 and 10 also have
// a control calculation without extremes, where the ratio has no maximum to refer to, and No. 6
// adds its four-reversal form and NV 8, separately and together.
INSTANTIATE_TEST_SUITE_P(
    Linkages, Kinem5to10Numbers,
    testing::Values(Case{5, 1, true, false}, Case{5, -1, true, true}, Case{5, 1, false, false},
                    Case{5, -1, false, true}, Case{6, 1, true, false}, Case{6, -1, true, true},
                    Case{6, 1, false, false}, Case{6, -1, false, false}, Case{6, 1, true, false, 1},
                    Case{6, -1, true, false, 1}, Case{6, 1, true, true, 1, 8}, Case{6, 1, true, false, 0, 8},
                    Case{7, 1, true, false}, Case{7, -1, true, true}, Case{7, 1, false, false},
                    Case{7, -1, false, false}, Case{8, 1, true, false}, Case{8, -1, true, true},
                    Case{8, 1, false, false}, Case{8, -1, false, false}, Case{9, 1, true, false},
                    Case{9, -1, true, true}, Case{9, 1, false, false}, Case{9, -1, false, false},
                    Case{10, 1, true, false}, Case{10, -1, true, true}, Case{10, 1, false, false},
                    Case{10, -1, false, true}),
    Name);

}  // namespace
}  // namespace kintest
