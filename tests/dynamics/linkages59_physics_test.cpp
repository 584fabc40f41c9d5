// The numbers of dynam56, dynam78 and dynam9 against the physics, for
// linkages No. 5 to No. 9, both directions of rotation, with and without a
// flywheel. The program runs through a pipe; its report and hand-over file
// go through the checks every dynamics program must pass (motion_checks)
// with the independent model of the linkage's bodies (body_oracle).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "body_oracle.h"
#include "dyn59_run.h"

namespace dyn59 {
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
  const ReportTables report = TablesOf(lines, c.S, c.JM == 0, EpWidth(c.mechanism));
  ASSERT_TRUE(report.complete);

  const Linkage59 data = c.Oracle();
  // The constant part of the reduced inertia: the input link about its pivot.
  const double J0 = ConstantInertia(data);
  EXPECT_NEAR(header.moments.back(), J0, 1e-5 * J0);
  const dyncheck::LinkageModel model{
      .inertia = [&](double psi) { return ReducedInertia(data, psi); },
      .inertiaSlope = [&](double psi) { return ReducedInertiaSlope(data, psi); },
      .moment = [&](double psi, double pc) { return ReducedMoment(data, psi, pc); },
      .outputSpeed = [&](double psi) { return OutputSpeed(data, psi); },
      .constantInertia = J0};
  std::vector<dyncheck::Position> motion;
  for (const FilePosition& pos : positions) motion.push_back({pos.FI, pos.PC, pos.OM, pos.EP});
  // No. 8's rocker reverses sharply: the difference quotient misses more.
  const double differenceError = c.mechanism == 8 ? 0.08 : 0.05;
  dyncheck::ExpectTheMotion(model, {c.N1, c.DELTZ, c.DFI, c.JM == 0, c.PC, differenceError}, report, motion);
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
