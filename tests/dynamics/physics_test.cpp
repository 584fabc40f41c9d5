// The numbers of dynam34 against the physics, for No. 3 and No. 4, both
// directions of rotation, with and without a flywheel. The program runs
// through a pipe; its report and hand-over file are compared with an
// independent model of the linkage (linkage_oracle) and with identities of
// the motion: kinetic energy against DT, EP against OM dOM/dphi, the
// derivative of DJP, the period of OM and the work balance of MD.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynam_run.h"
#include "linkage_oracle.h"

namespace dyntest {
namespace {

constexpr double kDeg = M_PI / 180.0;

// A report row cut into fields of the given widths (after `lead` characters).
std::vector<double> Fields(const std::string& line, int lead, const std::vector<int>& widths) {
  std::vector<double> values;
  std::size_t at = lead;
  for (int w : widths) {
    values.push_back(std::stod(line.substr(at, w)));
    at += w;
  }
  return values;
}

// The index of the first line that starts with `text` (CP866 and ASCII agree
// for the headers searched here).
std::size_t Find(const std::vector<std::string>& lines, const std::string& text,
                 std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].rfind(text, 0) == 0) return i;
  }
  return lines.size();
}

struct ModelRow {
  int number;
  double FI, PC, MPC, MP, DJP, MMIN, MMAX;
};
struct EnergyRow {
  int number;
  double FI, ASS, DT, OM, DOM, N1, EP;
};

struct Report {
  std::vector<ModelRow> model;
  std::vector<EnergyRow> energy;
  double MD = 0;
};

Report ParseReport(const std::vector<std::string>& lines, int S, bool withoutFlywheel) {
  Report report;
  const std::size_t model = Find(lines, "  No.   FI      PC");
  EXPECT_LT(model, lines.size());
  for (int i = 0; i < S && model + 2 + i < lines.size(); ++i) {
    const std::string& row = lines[model + 2 + i];
    std::vector<int> widths = {2, 8, 9, 10, 10, 7};
    if (withoutFlywheel) {
      widths.push_back(10);
      widths.push_back(10);
    }
    EXPECT_EQ(row.size(), withoutFlywheel ? 68u : 48u) << row;
    const auto v = Fields(row, 2, widths);
    report.model.push_back({static_cast<int>(v[0]), v[1], v[2], v[3], v[4], v[5],
                            withoutFlywheel ? v[6] : 0, withoutFlywheel ? v[7] : 0});
  }
  for (const std::string& line : lines) {
    const std::size_t at = line.find("MD =");
    if (at != std::string::npos) report.MD = std::stod(line.substr(at + 4, 9));
  }
  const std::size_t energy = Find(lines, "  No.   FI       ASS");
  EXPECT_LT(energy, lines.size());
  for (int i = 0; i < S && energy + 2 + i < lines.size(); ++i) {
    const std::string& row = lines[energy + 2 + i];
    EXPECT_EQ(row.size(), 68u) << row;
    const auto v = Fields(row, 2, {2, 8, 10, 10, 9, 8, 10, 9});
    report.energy.push_back({static_cast<int>(v[0]), v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
  }
  return report;
}

struct PhysicsCase {
  const char* name;
  int mechanism;
  float T;
  float JM;
};

void PrintTo(const PhysicsCase& c, std::ostream* out) { *out << c.name; }

class Physics : public ::testing::TestWithParam<PhysicsCase> {};

TEST_P(Physics, ReportAndHandOverAgreeWithTheLinkage) {
  const PhysicsCase& p = GetParam();
  Case c = p.mechanism == 3 ? SampleNo3() : SampleNo4();
  c.T = p.T;
  c.JM = p.JM;
  c.S = 37;
  c.DFI = 10;
  c.PC.clear();
  for (int i = 0; i < c.S; ++i) {
    c.PC.push_back(static_cast<float>(200.0 + 150.0 * std::sin(0.3 * i)));
  }
  const ProgramRun run = RunDynam34(FinishedRun(c));
  ASSERT_EQ(run.exitStatus, 0);
  bool crlf = false;
  const auto lines = SplitReport(ReadBytes(run.drive / "r.dat"), &crlf);
  ASSERT_GT(lines.size(), 100u);
  EXPECT_TRUE(crlf);
  const std::string file = ReadBytes(run.drive / "h.fpd");
  ASSERT_EQ(file.size(), 1u + 86u + 18u * 37u);
  const auto positions = PositionsOf(file, 21);
  ASSERT_EQ(positions.size(), 37u);
  const bool withoutFlywheel = c.JM == 0;
  const Report report = ParseReport(lines, c.S, withoutFlywheel);
  ASSERT_EQ(report.model.size(), 37u);
  ASSERT_EQ(report.energy.size(), 37u);

  const LinkageData data = c.Oracle();
  const double J0 = ConstantInertia(data);
  const double h = c.DFI * kDeg;
  const int S = c.S;
  std::vector<double> psi(S);
  for (int i = 0; i < S; ++i) psi[i] = positions[i].FI * kDeg;

  // Position 1 is an extreme position: slider 5 stands still there.
  double fastest = 0;
  for (int i = 0; i < S; ++i) fastest = std::max(fastest, std::abs(SliderSpeed(data, psi[i])));
  EXPECT_LT(std::abs(SliderSpeed(data, psi[0])), 1e-3 * fastest);

  double largestEp = 0;
  for (const auto& pos : positions) largestEp = std::max(largestEp, std::abs(double(pos.EP)));
  double largestSlope = 0;
  for (int i = 0; i < S; ++i) {
    largestSlope = std::max(largestSlope, std::abs(ReducedInertiaSlope(data, psi[i])));
  }

  const double omegaN = M_PI * c.N1 / 30.0;
  const double ke1 = 0.5 * (J0 + ReducedInertia(data, psi[0])) * positions[0].OM * positions[0].OM;
  for (int i = 0; i < S; ++i) {
    SCOPED_TRACE("position " + std::to_string(i + 1));
    const ModelRow& m = report.model[i];
    const EnergyRow& e = report.energy[i];
    EXPECT_EQ(m.number, i + 1);
    // One turn in steps of DFI in the sense of rotation.
    const double expectedFi = std::fmod(positions[0].FI + 10.0 * i, 360.0);
    EXPECT_NEAR(std::fmod(positions[i].FI + 360.0, 360.0), expectedFi, 2e-3);
    EXPECT_NEAR(m.FI, positions[i].FI, 0.006);
    EXPECT_FLOAT_EQ(positions[i].PC, c.PC[i]);

    const double djp = ReducedInertia(data, psi[i]);
    EXPECT_NEAR(m.DJP, djp, 1e-3 + 1e-5 * djp);
    const double mpc = ReducedMoment(data, psi[i], c.PC[i]);
    EXPECT_NEAR(m.MPC, mpc, 2e-3 + 1e-5 * std::abs(mpc));
    EXPECT_NEAR(m.MP, m.MPC + report.MD, 2e-3);
    if (withoutFlywheel) {
      // MMIN and MMAX are DDJP times the squared limit speeds over 2.
      const double low = omegaN * (1 - c.DELTZ / 2), high = omegaN * (1 + c.DELTZ / 2);
      const double slope = ReducedInertiaSlope(data, psi[i]);
      EXPECT_NEAR(2 * m.MMIN / (low * low), slope, 1e-4 * largestSlope + 1e-4);
      EXPECT_NEAR(2 * m.MMAX / (high * high), slope, 1e-4 * largestSlope + 1e-4);
    }

    // The kinetic energy of all moving bodies minus its value at position 1.
    const double ke = 0.5 * (J0 + djp) * positions[i].OM * positions[i].OM;
    EXPECT_NEAR(e.DT, ke - ke1, 5e-3 + 2e-5 * ke);
    EXPECT_NEAR(e.OM, positions[i].OM, 6e-4);
    EXPECT_NEAR(e.N1, positions[i].OM * 30.0 / M_PI, 6e-4 + 1e-6 * e.N1);
    EXPECT_NEAR(e.DOM, positions[i].OM - omegaN, 6e-4);
    EXPECT_NEAR(e.EP, positions[i].EP, 6e-4);

    // EP = OM dOM/dphi, by a fourth-order difference over the periodic motion
    // (steps of 10 degrees: a few per cent near the quick return).
    const int n = S - 1;
    auto om = [&](int k) { return double(positions[((k % n) + n) % n].OM); };
    const double dom = (-om(i + 2) + 8 * om(i + 1) - 8 * om(i - 1) + om(i - 2)) / (12 * h);
    EXPECT_NEAR(positions[i].EP, om(i) * dom, 0.05 * largestEp);
    // And pointwise, from the energy balance d(J w^2 / 2)/dphi = M + MD with
    // the linkage's own J, dJ/dphi and M.
    const double w = positions[i].OM;
    const double balance =
        (mpc + report.MD - 0.5 * w * w * ReducedInertiaSlope(data, psi[i])) / (J0 + djp);
    EXPECT_NEAR(positions[i].EP, balance, 1e-4 * largestEp + 2e-3);
  }
  // The motion repeats after one turn and starts at the initial speed.
  EXPECT_NEAR(positions[S - 1].OM, positions[0].OM, 1e-5 * positions[0].OM);
  EXPECT_NEAR(positions[0].OM, omegaN, 1e-5 * omegaN);
  // The driving moment balances the work of the resistance over the cycle.
  double work = 0;
  for (int i = 1; i < S; ++i) work += (report.model[i].MPC + report.model[i - 1].MPC) * h / 2;
  EXPECT_NEAR(report.MD * (S - 1) * h, -work, 5e-3 * (S - 1) * h + 1e-4 * std::abs(work));
  EXPECT_NEAR(report.energy[S - 1].DT, 0.0, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Linkages, Physics,
    ::testing::Values(PhysicsCase{"No3_ccw", 3, 1.0f, 0.0f},
                      PhysicsCase{"No3_cw", 3, -1.0f, 0.0f},
                      PhysicsCase{"No3_ccw_flywheel", 3, 1.0f, 5.0f},
                      PhysicsCase{"No3_cw_flywheel", 3, -1.0f, 5.0f},
                      PhysicsCase{"No4_ccw", 4, 1.0f, 0.0f},
                      PhysicsCase{"No4_cw", 4, -1.0f, 0.0f},
                      PhysicsCase{"No4_ccw_flywheel", 4, 1.0f, 5.0f},
                      PhysicsCase{"No4_cw_flywheel", 4, -1.0f, 5.0f}),
    [](const ::testing::TestParamInfo<PhysicsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dyntest
