// The numbers of dynam56, dynam78 and dynam9 against the physics, for
// linkages No. 5 to No. 9, both directions of rotation, with and without a
// flywheel. The program runs through a pipe; its report and hand-over file
// are compared with an independent model of the linkage's bodies
// (body_oracle) and with identities of the motion: kinetic energy against
// DT, EP against OM dOM/dphi and against the energy balance, the derivative
// of DJP, the period of OM and the work balance of MD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "body_oracle.h"
#include "dyn59_run.h"

namespace dyn59 {
namespace {

constexpr double kDeg = M_PI / 180.0;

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
  if (ProgramOf(p.mechanism).empty()) GTEST_SKIP() << "program not built";
  Case59 c = Sample(p.mechanism);
  c.T = p.T;
  c.JM = p.JM;
  c.S = 37;
  c.DFI = 10;
  c.PC.clear();
  for (int i = 0; i < c.S; ++i) {
    c.PC.push_back(static_cast<float>(200.0 + 150.0 * std::sin(0.3 * i)));
  }
  const ProgramRun run = RunLinkage(c.mechanism, FinishedRun(c));
  ASSERT_EQ(run.exitStatus, 0);
  bool crlf = false;
  const auto lines = SplitReport(ReadBytes(run.drive / "r.dat"), &crlf);
  ASSERT_GT(lines.size(), 100u);
  EXPECT_TRUE(crlf);
  const std::string file = ReadBytes(run.drive / "h.fpd");
  const int dims = FileDimensions(c.mechanism), moments = FileMoments(c.mechanism);
  const int items = dims + 7 + moments;
  ASSERT_EQ(file.size(), 1u + (4u * items + 2) + 18u * 37u);
  const FileHeader header = HeaderOf(file, dims, moments);
  ASSERT_TRUE(header.framed);
  const auto positions = PositionsOf(file, items);
  ASSERT_EQ(positions.size(), 37u);
  const bool withoutFlywheel = c.JM == 0;
  const ReportTables report = TablesOf(lines, c.S, withoutFlywheel, EpWidth(c.mechanism));
  ASSERT_TRUE(report.complete);

  const Linkage59 data = c.Oracle();
  // The constant part of the reduced inertia: the input link about its pivot.
  const double J0 = ConstantInertia(data);
  EXPECT_NEAR(header.moments.back(), J0, 1e-5 * J0);
  const double h = c.DFI * kDeg;
  const int S = c.S;
  std::vector<double> psi(S);
  for (int i = 0; i < S; ++i) psi[i] = positions[i].FI * kDeg;

  // Position 1 is an extreme position: slider 5 stands still there.
  double fastest = 0;
  for (int i = 0; i < S; ++i) fastest = std::max(fastest, std::abs(OutputSpeed(data, psi[i])));
  EXPECT_LT(std::abs(OutputSpeed(data, psi[0])), 1e-3 * fastest);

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
    // One turn in steps of DFI.
    const double expectedFi = std::fmod(positions[0].FI + 10.0 * i, 360.0);
    EXPECT_NEAR(std::fmod(positions[i].FI + 360.0, 360.0), expectedFi, 2e-3);
    EXPECT_NEAR(m.FI, positions[i].FI, 0.006);
    EXPECT_FLOAT_EQ(positions[i].PC, c.PC[i]);

    const double djp = ReducedInertia(data, psi[i]);
    EXPECT_NEAR(m.DJP, djp, 1e-3 + 2e-5 * djp);
    const double mpc = ReducedMoment(data, psi[i], c.PC[i]);
    EXPECT_NEAR(m.MPC, mpc, 2e-3 + 2e-5 * std::abs(mpc));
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

    // EP = OM dOM/dphi, by a fourth-order difference over the periodic motion.
    const int n = S - 1;
    auto om = [&](int k) { return double(positions[((k % n) + n) % n].OM); };
    const double dom = (-om(i + 2) + 8 * om(i + 1) - 8 * om(i - 1) + om(i - 2)) / (12 * h);
    EXPECT_NEAR(positions[i].EP, om(i) * dom, 0.06 * largestEp);
    // And pointwise from the energy balance d(J w^2 / 2)/dphi = M + MD with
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

std::vector<PhysicsCase> Cases() {
  static const char* names[] = {"No5", "No6", "No7", "No8", "No9"};
  static std::vector<std::string> keep;
  std::vector<PhysicsCase> cases;
  for (int mechanism = 5; mechanism <= 9; ++mechanism) {
    for (float T : {1.0f, -1.0f}) {
      for (float JM : {0.0f, 50.0f}) {
        keep.push_back(std::string(names[mechanism - 5]) + (T > 0 ? "_ccw" : "_cw") +
                       (JM > 0 ? "_flywheel" : ""));
        cases.push_back({nullptr, mechanism, T, JM});
      }
    }
  }
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i].name = keep[i].c_str();
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Linkages, Physics, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PhysicsCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace dyn59
