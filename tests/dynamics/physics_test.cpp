// The numbers of dynam34 against the physics, for No. 3 and No. 4, both
// directions of rotation, with and without a flywheel. The program runs
// through a pipe; its report and hand-over file go through the checks every
// dynamics program must pass (motion_checks) with an independent model of
// the linkage (linkage_oracle).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynam_run.h"
#include "linkage_oracle.h"
#include "motion_checks.h"

namespace dyntest {
namespace {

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
  const dyncheck::ReportTables report = dyncheck::TablesOf(lines, c.S, c.JM == 0);
  ASSERT_TRUE(report.complete);

  const LinkageData data = c.Oracle();
  const dyncheck::LinkageModel model{
      .inertia = [&](double psi) { return ReducedInertia(data, psi); },
      .inertiaSlope = [&](double psi) { return ReducedInertiaSlope(data, psi); },
      .moment = [&](double psi, double pc) { return ReducedMoment(data, psi, pc); },
      .outputSpeed = [&](double psi) { return SliderSpeed(data, psi); },
      .constantInertia = ConstantInertia(data)};
  std::vector<dyncheck::Position> motion;
  for (const FilePosition& pos : positions) motion.push_back({pos.FI, pos.PC, pos.OM, pos.EP});
  dyncheck::ExpectTheMotion(model, {c.N1, c.DELTZ, c.DFI, c.JM == 0, c.PC}, report, motion);
}

INSTANTIATE_TEST_SUITE_P(
    Linkages, Physics,
    ::testing::Values(PhysicsCase{"No3_ccw", 3, 1.0f, 0.0f}, PhysicsCase{"No3_cw", 3, -1.0f, 0.0f},
                      PhysicsCase{"No3_ccw_flywheel", 3, 1.0f, 5.0f},
                      PhysicsCase{"No3_cw_flywheel", 3, -1.0f, 5.0f}, PhysicsCase{"No4_ccw", 4, 1.0f, 0.0f},
                      PhysicsCase{"No4_cw", 4, -1.0f, 0.0f}, PhysicsCase{"No4_ccw_flywheel", 4, 1.0f, 5.0f},
                      PhysicsCase{"No4_cw_flywheel", 4, -1.0f, 5.0f}),
    [](const ::testing::TestParamInfo<PhysicsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dyntest
