// kinem14 run through a pipe for each linkage; the report's numbers are
// checked against an independent double-precision solution of the linkage,
// its finite-difference velocities and accelerations, and the zeros of the
// output velocity found on a fine grid.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "cp866.h"
#include "linkage_cases.h"
#include "program_run.h"
#include "report_reader.h"

namespace kintest {
namespace {

// Checks the numbers in a kinem14 report against the oracle's solution of the same linkage. Before
// each test the fixture runs the program, splits the report and works out which turning points
// should be FIR and FIX. The tests then rebuild the input state behind each row, have the table's
// own function compute the exact values and compare them column by column. Rows, extreme positions
// and control calculation share these results, so a wrong FIR shows up in all tables of a run that
// starts from it.
constexpr double kPi = std::numbers::pi;
// Twelve steps of 30 degrees make 360, so row 13 is the position of row 1 one turn later. Both
// constants must agree with the S and DFI that TypedRun types.
constexpr int kPositions = 13;
constexpr double kStep = 30.0;

// t is the direction of rotation, 1 or -1. Without extremes the main run starts from zero instead
// of FIR.
struct Case {
  int number;
  int t;
  bool extremes;
  bool control;
};

// The result becomes part of the test's name, so it may hold only letters, digits and underscores
// and must differ for each case. Case{2, -1, true, true} gives No2_cw_extremes_control.
std::string Name(const testing::TestParamInfo<Case>& info) {
  const Case& c = info.param;
  return "No" + std::to_string(c.number) + (c.t > 0 ? "_ccw" : "_cw") +
         (c.extremes ? "_extremes" : "_fromZero") + (c.control ? "_control" : "");
}

double Degrees(double radians) { return radians * 180 / kPi; }

// FIR and FIX from two roots by the rule of the program (the shorter turn
// in the direction of rotation, the roots compared after multiplying by T,
// except for No. 4).
void ChooseExtremes(double r1, double r2, int t, bool timesT, double& fir, double& fix) {
  // Example with roots 1 and 4: for t = 1 the way from 1 to 4 is 3, less than pi, so FIR = 1. For
  // t = -1 they become -1 and -4; b = 2.28 and b - a1 = 3.28 exceeds pi, so FIR = 4 and FIX = 1.
  double a1 = timesT ? t * r1 : r1, a2 = timesT ? t * r2 : r2;
  double b = a2 > a1 ? a2 : 2 * kPi + a2;
  bool firstIsR1 = kPi > b - a1;
  // The roots are handed back as they came, without the factor T, because the callers use them as
  // input angles of the linkage.
  fir = firstIsR1 ? r1 : r2;
  fix = firstIsR1 ? r2 : r1;
}

class Kinem14Numbers : public testing::TestWithParam<Case> {
 protected:
  // Runs again for every test of a case, as each gets a fixture of its own. The count of zeros is
  // asserted before two of them are used, and a failure there keeps the test body from running.
  void SetUp() override {
    const Case& c = GetParam();
    case_ = MakeLinkage(c.number, c.t);
    std::string file = "kin" + std::to_string(c.number) + "_3.dat";
    run_ = RunProgram(KINEM14_PATH, TypedRun(case_, c.t, c.extremes, c.control, "b:\\" + file));
    report_ = SplitReport(ReadFile(run_.drive / file));
    std::vector<double> zeros = oracle::OutputVelocityZeros(case_.linkage);
    ASSERT_EQ(zeros.size(), 2u) << "the test's linkage must reverse twice a turn";
    ChooseExtremes(zeros[0], zeros[1], c.t, c.number != 4, fir_, fix_);
  }

  // The input state of row i of the main run.
  oracle::Input MainInput(int i) const {
    const Case& c = GetParam();
    // For a linkage whose input turns with T, a negative run starts at a full turn and counts
    // down: row index 1 has u = 330 degrees.
    double start = c.extremes ? fir_ : (case_.inputTurnsWithT && c.t < 0 ? 2 * kPi : 0.0);
    double sense = case_.inputTurnsWithT ? c.t : 1;
    double om = case_.inputTurnsWithT ? c.t : 1;
    return {start + sense * i * kStep * kPi / 180, om, 0};
  }

  // The degrees the FI column shows for input angle u.
  double ShownDegrees(double u) const {
    double d = Degrees(u);
    // Turns the angle back into the one counted in the direction of rotation: 330 degrees is shown
    // as 30. The double fmod below brings negative angles into range too, so -30 becomes 330.
    if (case_.inputTurnsWithT && GetParam().t < 0) d = 360 - d;
    return std::fmod(std::fmod(d, 360) + 360, 360);
  }

  double OutputCoordinate(const TableLayout& table, double u) const {
    return table.values({u, 1, 0})[table.outputCoordinate];
  }

  void ExpectRow(const TableLayout& table, const std::vector<double>& row, const oracle::Input& in,
                 double displacement, double ratio, const std::string& where) const {
    std::vector<double> expected = table.values(in);
    // Displacement and ratio depend on the whole run and not on one position, so the caller
    // supplies them. They are appended in the order of the report's last two columns.
    if (table.kind == TableKind::kOutput7 || table.kind == TableKind::kOutput8) {
      expected.push_back(displacement);
      expected.push_back(ratio);
    }
    std::vector<bool> angles = AngleColumns(table.kind);
    // A row starts with its number and FI, which the expected values lack, hence the + 2 here and
    // in the index below.
    ASSERT_EQ(row.size(), expected.size() + 2) << where;
    EXPECT_LT(AngleGap(row[1], ShownDegrees(in.u)), 0.012) << where << " FI";
    for (std::size_t k = 0; k < expected.size(); ++k) {
      bool angle = angles[k];
      bool twoDecimals = angle;
      double gap = angle ? AngleGap(row[k + 2], expected[k]) : std::fabs(row[k + 2] - expected[k]);
      // Angles are printed with two decimals and the rest with three, so the tolerance follows the
      // column.
      EXPECT_LT(gap, Tolerance(expected[k], twoDecimals ? 2 : 3))
          << where << " column " << k + 3 << ": report " << row[k + 2] << ", exact " << expected[k];
    }
  }

  LinkageCase case_;
  ProgramRun run_;
  ReportLines report_;
  double fir_ = 0, fix_ = 0;
};

TEST_P(Kinem14Numbers, ReportMatchesTheLinkage) {
  const Case& c = GetParam();
  ASSERT_EQ(run_.exitStatus, 0);
  ASSERT_FALSE(report_.lines.empty()) << "no report written";
  EXPECT_TRUE(report_.wellFormed) << "every line ends with CR LF";

  // The maximum displacement: the output between FIR and FIX.
  double maximum = 0;
  const TableLayout* output = nullptr;
  for (const TableLayout& table : case_.tables)
    if (table.kind == TableKind::kOutput7 || table.kind == TableKind::kOutput8) output = &table;
  ASSERT_NE(output, nullptr);
  // Without extremes the maximum stays 0 and the ratio column is expected to be 0. A nonzero
  // typedMaximum takes precedence over the computed stroke.
  if (c.extremes) {
    maximum = case_.typedMaximum != 0 ? case_.typedMaximum
                                      : OutputCoordinate(*output, fix_) - OutputCoordinate(*output, fir_);
  }

  for (const TableLayout& table : case_.tables) {
    std::vector<std::vector<double>> rows =
        TableRows(report_, table.heading, kPositions, RowWidths(table.kind));
    // Displacement is counted from row 1, which stands at FIR when extremes are asked for.
    // Measured against the computed maximum, the ratio would be 1 at FIX, even for an output that
    // moves in the negative direction.
    double first = output == &table ? OutputCoordinate(table, MainInput(0).u) : 0;
    for (int i = 0; i < kPositions; ++i) {
      oracle::Input in = MainInput(i);
      EXPECT_EQ(static_cast<int>(rows[i][0]), i + 1);
      double displacement = output == &table ? OutputCoordinate(table, in.u) - first : 0;
      double ratio = c.extremes && maximum != 0 ? displacement / maximum : 0;
      ExpectRow(table, rows[i], in, displacement, ratio, table.heading + " row " + std::to_string(i + 1));
    }
  }
}

TEST_P(Kinem14Numbers, ExtremePositionsAreTheOutputsTurningPoints) {
  const Case& c = GetParam();
  auto heading = FindLine(report_, "               ЗHAЧEHИE УГЛA FI B KPAЙHИX ПOЛOЖEHИЯX:");
  ASSERT_TRUE(heading.has_value());
  const std::string& line = report_.lines[*heading + 1];
  // The fixed layout adds up to 47: 18 blanks and "FIR= " make 23, the number takes 6, 7 blanks
  // and "FIX= " take 12, and the second number 6.
  ASSERT_EQ(line.size(), 47u) << line;
  EXPECT_EQ(line.substr(0, 23), std::string(18, ' ') + "FIR= ");
  EXPECT_EQ(line.substr(29, 12), std::string(7, ' ') + "FIX= ");
  std::vector<double> values = {0, std::stod(line.substr(23, 6)), 0, std::stod(line.substr(41, 6))};
  // The line is in the report even when no extremes were asked for, and then shows 0 for both
  // angles.
  double shownFir = c.extremes ? ShownDegrees(fir_) : 0;
  double shownFix = c.extremes ? ShownDegrees(fix_) : 0;
  EXPECT_LT(AngleGap(values[1], shownFir), 0.02) << "FIR";
  EXPECT_LT(AngleGap(values[3], shownFix), 0.02) << "FIX";

  std::string maxLine = "         МАКСИМАЛЬНОЕ ПЕРЕМЕЩЕНИЕ ВЫХОДНОГО ЗВЕНА  " + case_.maxName + " =";
  bool found = false;
  for (const std::string& line : report_.lines) {
    std::string prefix = cp866::Text(maxLine);
    if (line.rfind(prefix, 0) != 0) continue;
    found = true;
    double value = std::stod(line.substr(prefix.size()));
    // Between the two turning points the output covers its whole stroke.
    const TableLayout* output = nullptr;
    for (const TableLayout& table : case_.tables)
      if (table.kind == TableKind::kOutput7 || table.kind == TableKind::kOutput8) output = &table;
    double lo = 1e9, hi = -1e9;
    // Samples the turn every 0.1 degree. The output hardly changes near its turning points, so the
    // grid comes close enough to the true stroke.
    for (int k = 0; k < 3600; ++k) {
      double q = OutputCoordinate(*output, 2 * kPi * k / 3600);
      lo = std::min(lo, q);
      hi = std::max(hi, q);
    }
    // The value has the sign of the motion from FIR to FIX, while the stroke is positive, hence
    // the absolute value.
    EXPECT_NEAR(std::fabs(value), hi - lo, 0.002) << "the maximum displacement is the stroke";
    if (case_.typedMaximum == 0) {
      EXPECT_NEAR(value, OutputCoordinate(*output, fix_) - OutputCoordinate(*output, fir_), 0.0015);
    }
  }
  EXPECT_EQ(found, c.extremes) << "the maximum-displacement line stands only with extremes";
}

TEST_P(Kinem14Numbers, ControlCalculationGivesOneRowPerTable) {
  const Case& c = GetParam();
  auto heading = FindLine(report_, "               KИHEMATИЧECKИE ПAPAМЕТРЫ MEXAHИЗMA  ДЛЯ:");
  if (!c.control) {
    EXPECT_FALSE(heading.has_value());
    return;
  }
  ASSERT_TRUE(heading.has_value());
  double u = 90 * kPi / 180;
  // The typed 90 degrees count in the direction of rotation, so a negative run has u = 270
  // degrees, which ShownDegrees turns back into 90.
  if (case_.inputTurnsWithT && c.t < 0) u = 2 * kPi - u;
  oracle::Input in{u, 2, 0.5};
  for (const TableLayout& table : case_.tables) {
    // Occurrences count from 0: the main run's table is 0 and the control table 1. The search for
    // number 2 below makes sure there is no third.
    std::vector<std::vector<double>> rows = TableRows(report_, table.heading, 1, RowWidths(table.kind), 1);
    // One row: its displacement is 0 and its ratio the one row 1 had.
    ExpectRow(table, rows[0], in, 0, 0, table.heading + " control row");
    EXPECT_FALSE(FindLine(report_, table.heading, 2).has_value());
  }
}

// Each linkage runs in both directions, with and without extremes. The last case of No. 4 also has
// a control calculation without extremes.
INSTANTIATE_TEST_SUITE_P(Linkages, Kinem14Numbers,
                         testing::Values(Case{1, 1, true, false}, Case{1, -1, true, true},
                                         Case{1, 1, false, false}, Case{1, -1, false, false},
                                         Case{2, 1, true, false}, Case{2, -1, true, true},
                                         Case{2, 1, false, false}, Case{2, -1, false, false},
                                         Case{3, 1, true, false}, Case{3, -1, true, true},
                                         Case{3, 1, false, false}, Case{3, -1, false, false},
                                         Case{4, 1, true, false}, Case{4, -1, true, true},
                                         Case{4, 1, false, false}, Case{4, -1, false, true}),
                         Name);

}  // namespace
}  // namespace kintest
