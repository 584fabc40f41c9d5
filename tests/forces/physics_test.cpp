// The joint reactions of linkages No. 3 and No. 4 checked against the
// mechanics, written here link by link in vector form (not from the
// program's coefficient table): every link is in equilibrium under its
// reactions, weight, working force and inertia (d'Alembert), the whole
// mechanism is in equilibrium with the frame, the prismatic reactions are
// normal to their guides, the power balance gives the same balancing moment,
// and a clockwise run equals the counter-clockwise run of the same physical
// motion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console.h"
#include "equilibrium_checks.h"
#include "force_frame.h"
#include "sila3.h"
#include "sila4.h"

namespace {

using forces::ForceData;
using forces_test::kPiD;
constexpr float g = 9.81f;

ForceData CaseNo3(float T) {
  ForceData d;
  d.T = T;
  d.S = 1;
  d.dims = {-0.3f, 0.05f, 0.5f, 0.1f, 0.6f, 0.3f, 0.3f, 0.15f};  // XC YC XE AB CD CS3 DE DS4
  d.G = {3, 3, 18, 9, 6};
  d.inertia = {0.0034f, 0.0734f, 0.0092f, 0.05f, 0.1f, 0};
  d.J0() = d.inertia[0] + d.inertia[3] + d.inertia[4];
  return d;
}

ForceData CaseNo4(float T) {
  ForceData d;
  d.T = T;
  d.S = 1;
  d.dims = {0.05f, 0.1f, 0.1f, 0.1f, 0.2f, 0.1f, 0.5f, 0.25f};  // XC YC YD AS1 CB CS3 BD BS4
  d.G = {10, 3, 6, 15, 15};
  d.inertia = {0.02f, 0.0025f, 0.038f, 0.05f, 0.1f, 0};
  d.J0() = d.inertia[3] + (d.G[0] / g * d.dims[3] * d.dims[3] + d.inertia[0]) + d.inertia[4];
  return d;
}

void SetPosition(ForceData& d, float fi, float om, float ep, float pc) {
  d.law.FI[0] = fi;
  d.law.OM[0] = om;
  d.law.EP[0] = ep;
  d.law.PC[0] = pc;
}

struct MotionCase {
  float T, fi, om, ep, pc;
};

// Directions, angles across the turn, accelerations of both signs, a
// working force and none.
const MotionCase kMotions[] = {
    {1, 0, 10, 0, 100},    {1, 37, 12.5f, 30, 250}, {1, 135, 8, -45, 0},   {1, 250, 15, 80, 60},
    {-1, 30, 10, 20, 150}, {-1, 200, 9, -60, 0},    {-1, 320, 14, 5, 300},
};

std::string Name(const MotionCase& m) {
  return "T=" + std::to_string(static_cast<int>(m.T)) + " FI=" + std::to_string(m.fi);
}

void PrintTo(const MotionCase& m, std::ostream* os) { *os << Name(m); }

class ForcesNo3 : public ::testing::TestWithParam<MotionCase> {};
class ForcesNo4 : public ::testing::TestWithParam<MotionCase> {};

TEST_P(ForcesNo3, EveryLinkAndTheWholeMechanismAreInEquilibrium) {
  const MotionCase m = GetParam();
  ForceData d = CaseNo3(m.T);
  SetPosition(d, m.fi, m.om, m.ep, m.pc);
  forces_test::ExpectEquilibriumNo3(d, 1, Name(m));
}

TEST_P(ForcesNo4, EveryLinkAndTheWholeMechanismAreInEquilibrium) {
  const MotionCase m = GetParam();
  ForceData d = CaseNo4(m.T);
  SetPosition(d, m.fi, m.om, m.ep, m.pc);
  forces_test::ExpectEquilibriumNo4(d, 1, Name(m));
}

INSTANTIATE_TEST_SUITE_P(Motions, ForcesNo3, ::testing::ValuesIn(kMotions));
INSTANTIATE_TEST_SUITE_P(Motions, ForcesNo4, ::testing::ValuesIn(kMotions));

// A clockwise run (T = -1, the file's angle and motion in the sense of
// rotation) is the same physical motion as a counter-clockwise run with the
// physical angle and the signed velocity and acceleration: the same
// reactions and the same balancing moment.
template <typename Row>
void ExpectSamePhysics(const Row& a, const Row& b) {
  EXPECT_NEAR(a.Mb, b.Mb, 1e-3 + 1e-4 * std::fabs(a.Mb));
  EXPECT_NEAR(a.MbPower, b.MbPower, 1e-3 + 1e-4 * std::fabs(a.Mb));
}

TEST(ClockwiseRun, No3IsTheMirroredCounterClockwiseMotion) {
  for (float fi : {10.0f, 100.0f, 215.0f, 300.0f}) {
    ForceData cw = CaseNo3(-1), ccw = CaseNo3(1);
    SetPosition(cw, fi, 11, 25, 120);
    // The crank pin of a clockwise run stands at -FI.
    SetPosition(ccw, 360 - fi, -11, -25, 120);
    forces34::Sila3 a, b;
    ASSERT_TRUE(a.CalculatePosition(cw, 1));
    ASSERT_TRUE(b.CalculatePosition(ccw, 1));
    const auto &ra = a.Row(1), &rb = b.Row(1);
    EXPECT_NEAR(ra.R61x, rb.R61x, 1e-3) << fi;
    EXPECT_NEAR(ra.R12y, rb.R12y, 1e-3) << fi;
    EXPECT_NEAR(ra.R45y, rb.R45y, 1e-3) << fi;
    EXPECT_NEAR(ra.M65, rb.M65, 1e-3) << fi;
    ExpectSamePhysics(ra, rb);
  }
}

TEST(ClockwiseRun, No4TakesThePhysicalAngleAndAcceleration) {
  for (float fi : {30.0f, 95.0f, 190.0f, 333.0f}) {
    ForceData cw = CaseNo4(-1), ccw = CaseNo4(1);
    SetPosition(cw, fi, 11, 25, 120);
    SetPosition(ccw, 360 - fi, -11, -25, 120);
    forces34::Sila4 a, b;
    ASSERT_TRUE(a.CalculatePosition(cw, 1));
    ASSERT_TRUE(b.CalculatePosition(ccw, 1));
    const auto &ra = a.Row(1), &rb = b.Row(1);
    EXPECT_NEAR(ra.R16x, rb.R16x, 1e-3) << fi;
    EXPECT_NEAR(ra.R23y, rb.R23y, 1e-3) << fi;
    EXPECT_NEAR(ra.R56, rb.R56, 1e-3) << fi;
    EXPECT_NEAR(ra.Fi12, rb.Fi12, 1e-3) << fi;
    ExpectSamePhysics(ra, rb);
  }
}

TEST(ClockwiseRun, No4ReactionAngleOfThirtyDegrees) {
  // 30 degrees in the file with T = -1: link 1 at 330 degrees, R12 at 60
  // (or 240 when its signed value came out negative).
  ForceData d = CaseNo4(-1);
  SetPosition(d, 30, 10, 0, 0);
  forces34::Sila4 mechanism;
  ASSERT_TRUE(mechanism.CalculatePosition(d, 1));
  EXPECT_NEAR(forces34::Sila4StateRecord().link1.angle * 180 / kPiD, 330, 1e-3);
  const float fi12 = mechanism.Row(1).Fi12;
  EXPECT_TRUE(std::fabs(fi12 - 60) < 1e-3 || std::fabs(fi12 - 240) < 1e-3) << fi12;
}

// The velocity and acceleration of point p at the input angle phi, with the
// crank turning at om and accelerating at ep, against the central
// differences of the positions a (at phi - h) and b (at phi + h), both taken
// at unit speed.
void ExpectDerivativesOfPositions(const calclib::PointMotion& a, const calclib::PointMotion& b,
                                  const calclib::PointMotion& p, double h, float om, float ep,
                                  const char* what, double phi) {
  const double dx = (b.X - a.X) / (2 * h), dy = (b.Y - a.Y) / (2 * h);
  const double ddx = (b.VX - a.VX) / (2 * h), ddy = (b.VY - a.VY) / (2 * h);
  EXPECT_NEAR(p.VX, om * dx, 2e-3) << what << " " << phi;
  EXPECT_NEAR(p.VY, om * dy, 2e-3) << what << " " << phi;
  EXPECT_NEAR(p.AX, ep * dx + om * om * ddx, 2e-2) << what << " " << phi;
  EXPECT_NEAR(p.AY, ep * dy + om * om * ddy, 2e-2) << what << " " << phi;
}

// The model's velocities and accelerations are those of the motion: the
// derivatives of its positions along the turn (central differences).
TEST(Model, No3DerivativesFollowThePositions) {
  forces34::Sila3State& s = forces34::Sila3StateRecord();
  const ForceData d = CaseNo3(1);
  auto place = [&](double phi, float om, float ep) {
    s.T = 1;
    s.XC = d.dims[0], s.YC = d.dims[1], s.XE = d.dims[2], s.AB = d.dims[3];
    s.CD = d.dims[4], s.CS3 = d.dims[5], s.DE = d.dims[6], s.DS4 = d.dims[7];
    s.crank = {static_cast<float>(phi), om, ep};
    float x = static_cast<float>(phi), y = 0;
    forces34::SILM3(x, y);
    return s;
  };
  const double h = 2e-3;
  const float om = 3, ep = 7;
  for (double phi : {0.4, 1.9, 3.3, 5.1}) {
    const auto lo = place(phi - h, 1, 0), hi = place(phi + h, 1, 0), mid = place(phi, om, ep);
    const auto check = [&](const calclib::PointMotion& a, const calclib::PointMotion& b,
                           const calclib::PointMotion& p,
                           const char* what) { ExpectDerivativesOfPositions(a, b, p, h, om, ep, what, phi); };
    check(lo.B, hi.B, mid.B, "B");
    check(lo.E, hi.E, mid.E, "E");
    check(lo.S3, hi.S3, mid.S3, "S3");
    check(lo.S4, hi.S4, mid.S4, "S4");
    EXPECT_NEAR(mid.E.X, d.dims[2], 1e-6);
  }
}

TEST(Model, No4DerivativesFollowThePositions) {
  forces34::Sila4State& s = forces34::Sila4StateRecord();
  const ForceData d = CaseNo4(1);
  auto place = [&](double phi, float om, float ep) {
    s.T = 1;
    s.XC = d.dims[0], s.YC = d.dims[1], s.YD = d.dims[2], s.AS1 = d.dims[3];
    s.CB = d.dims[4], s.CS3 = d.dims[5], s.BD = d.dims[6], s.BS4 = d.dims[7];
    s.link1 = {static_cast<float>(phi), om, ep};
    float x = static_cast<float>(phi), y = 0;
    forces34::SILM4(x, y);
    return s;
  };
  const double h = 2e-3;
  const float om = 3, ep = 7;
  for (double phi : {0.4, 1.9, 3.3, 5.1}) {
    const auto lo = place(phi - h, 1, 0), hi = place(phi + h, 1, 0), mid = place(phi, om, ep);
    const auto check = [&](const calclib::PointMotion& a, const calclib::PointMotion& b,
                           const calclib::PointMotion& p,
                           const char* what) { ExpectDerivativesOfPositions(a, b, p, h, om, ep, what, phi); };
    check(lo.B, hi.B, mid.B, "B");
    check(lo.D, hi.D, mid.D, "D");
    check(lo.S1, hi.S1, mid.S1, "S1");
    check(lo.S3, hi.S3, mid.S3, "S3");
    check(lo.S4, hi.S4, mid.S4, "S4");
    // B lies on link 1 and at CB from C.
    EXPECT_NEAR(std::hypot(mid.B.X - d.dims[0], mid.B.Y - d.dims[1]), d.dims[4], 1e-5);
    EXPECT_NEAR(mid.B.X * std::sin(phi) - mid.B.Y * std::cos(phi), 0, 1e-5);
    EXPECT_GT(mid.B.X * std::cos(phi) + mid.B.Y * std::sin(phi), 0);
  }
}

}  // namespace
