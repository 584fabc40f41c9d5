// The joint reactions of linkages No. 5 and No. 6 checked against the
// mechanics (equilibrium56.h): every link and the whole mechanism in
// equilibrium, the prismatic reactions normal to their guides, the power
// balance; the model's motion checked against its own positions; positions
// where a rod stands horizontal or vertical; a clockwise run as the mirror
// of a counter-clockwise one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cases56.h"
#include "equilibrium56.h"
#include "sila5_model.h"
#include "sila6_model.h"

namespace {

using forces::ForceData;
using forces56_test::CaseNo5;
using forces56_test::CaseNo6;
using forces56_test::CaseNo6Turning;
using forces56_test::SetPosition;

struct MotionCase {
  float T, fi, om, ep, pc;
};

// Both directions, angles across the turn, accelerations of both signs, a
// working force of either sign and none.
const MotionCase kMotions[] = {
    {1, 0, 10, 0, 100},    {1, 37, 12.5f, 30, 250}, {1, 135, 8, -45, 0},   {1, 250, 15, 80, -60},
    {-1, 30, 10, 20, 150}, {-1, 200, 9, -60, 0},    {-1, 320, 14, 5, 300}, {1, 300, 20, -90, 40},
};

std::string Name(const MotionCase& m) {
  return "T=" + std::to_string(static_cast<int>(m.T)) + " FI=" + std::to_string(m.fi);
}

void PrintTo(const MotionCase& m, std::ostream* os) { *os << Name(m); }

ForceData At(ForceData d, const MotionCase& m) {
  SetPosition(d, 1, m.fi, m.om, m.ep, m.pc);
  return d;
}

class ForcesNo5 : public ::testing::TestWithParam<MotionCase> {};
class ForcesNo6 : public ::testing::TestWithParam<MotionCase> {};

TEST_P(ForcesNo5, EveryLinkAndTheWholeMechanismAreInEquilibrium) {
  const MotionCase m = GetParam();
  forces56_test::ExpectEquilibriumNo5(At(CaseNo5(m.T), m), 1, Name(m));
}

TEST_P(ForcesNo6, EveryLinkAndTheWholeMechanismAreInEquilibrium) {
  const MotionCase m = GetParam();
  forces56_test::ExpectEquilibriumNo6(At(CaseNo6(m.T), m), 1, Name(m));
  forces56_test::ExpectEquilibriumNo6(At(CaseNo6Turning(m.T), m), 1, Name(m) + " turning");
}

INSTANTIATE_TEST_SUITE_P(Motions, ForcesNo5, ::testing::ValuesIn(kMotions));
INSTANTIATE_TEST_SUITE_P(Motions, ForcesNo6, ::testing::ValuesIn(kMotions));

// The crank of No. 5 turns about A with its centre of mass at S1: the
// moment equation about S1 takes J0 less G1/g*AS1^2, and the balancing
// moment does not depend on where along the crank that mass is counted.
TEST(CrankInertia, No5TakesTheInertiaAboutTheCentreOfMass) {
  ForceData d = CaseNo5(1);
  SetPosition(d, 1, 70, 12, 40, 80);
  const float m1 = d.G[0] / 9.81f, AS1 = d.dims[4];
  EXPECT_FLOAT_EQ(forces56::CrankInertiaAboutS1No5(d), d.J0() - m1 * AS1 * AS1);
  forces56_test::ExpectEquilibriumNo5(d, 1, "AS1 = 0.04");
  // The same crank with its mass at A: the same J0 about A, so the same
  // balancing moment up to the weight's moment and the mass's inertia
  // force, which the power balance holds.
  d.dims[4] = 0.09f;
  d.J0() = d.inertia[2] + (d.inertia[0] + m1 * 0.09f * 0.09f) + d.inertia[3];
  forces56_test::ExpectEquilibriumNo5(d, 1, "AS1 = 0.09");
}

// The slider of No. 6 carries its inertia force along the guide: its
// reactions change with its acceleration.
TEST(SliderInertia, No6ReactionsDependOnTheSlidersAcceleration) {
  ForceData slow = CaseNo6(1), fast = CaseNo6(1);
  SetPosition(slow, 1, 75, 10, 0, 50);
  SetPosition(fast, 1, 75, 10, 200, 50);
  forces56::Sila6Row a, b;
  ASSERT_TRUE(forces56::SolvePositionNo6(slow, 1, a));
  const float aySlow = forces56::Sila6StateRecord().F.AY;
  ASSERT_TRUE(forces56::SolvePositionNo6(fast, 1, b));
  const float ayFast = forces56::Sila6StateRecord().F.AY;
  ASSERT_GT(std::fabs(ayFast - aySlow), 1.0f);
  // R45y = PC - G5 - m5 * AYF on the slider.
  const float m5 = slow.G[4] / 9.81f;
  EXPECT_NEAR(a.R45y, 50 - slow.G[4] - m5 * aySlow, 1e-3);
  EXPECT_NEAR(b.R45y, 50 - fast.G[4] - m5 * ayFast, 1e-3);
  EXPECT_NEAR(a.R45y - b.R45y, m5 * (ayFast - aySlow), 1e-3);
}

// Where the rod of No. 5 is horizontal (its normal vertical) and where the
// rod 2 of No. 6 is vertical, the normal of the rocking block's reaction
// has an infinite slope: the reactions there are finite, in equilibrium,
// and between those of the neighbouring positions.
struct UprightCase {
  int number;
  float T, fi;
};

class UprightRod : public ::testing::TestWithParam<UprightCase> {};

TEST_P(UprightRod, ReactionsAreFiniteAndContinuous) {
  const UprightCase c = GetParam();
  const std::string name = "No. " + std::to_string(c.number) + " FI=" + std::to_string(c.fi);
  ForceData d = c.number == 5 ? CaseNo5(c.T) : CaseNo6Turning(c.T);
  d.S = 3;
  const float step = 0.01f;
  for (int i = 1; i <= 3; ++i) SetPosition(d, i, c.fi + (i - 2) * step, 11, 35, 120);
  float r23x[3], r23y[3], mb[3];
  for (int i = 1; i <= 3; ++i) {
    if (c.number == 5) {
      forces56_test::ExpectEquilibriumNo5(d, i, name);
      forces56::Sila5Row r;
      ASSERT_TRUE(forces56::SolvePositionNo5(d, i, r));
      r23x[i - 1] = r.R23x, r23y[i - 1] = r.R23y, mb[i - 1] = r.Mb;
    } else {
      forces56_test::ExpectEquilibriumNo6(d, i, name);
      forces56::Sila6Row r;
      ASSERT_TRUE(forces56::SolvePositionNo6(d, i, r));
      r23x[i - 1] = r.R23x, r23y[i - 1] = r.R23y, mb[i - 1] = r.Mb;
    }
  }
  for (const float* v : {r23x, r23y, mb}) {
    EXPECT_TRUE(std::isfinite(v[1])) << name;
    EXPECT_LT(std::fabs(v[1]), 1e4) << name;
    EXPECT_NEAR(v[1], (v[0] + v[2]) / 2, 0.05 + 1e-3 * std::fabs(v[1])) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, UprightRod,
                         ::testing::Values(UprightCase{5, 1, 30}, UprightCase{5, 1, 150},
                                           UprightCase{5, -1, 330}, UprightCase{6, 1, 60},
                                           UprightCase{6, 1, 300}, UprightCase{6, -1, 300}));

// The rods stand where the cases say: No. 5's horizontal at FI = 30, No. 6's
// vertical at FI = 60.
TEST(UprightRod, TheCasesPutTheRodsThere) {
  ForceData d5 = CaseNo5(1);
  SetPosition(d5, 1, 30, 1, 0, 0);
  forces56::Sila5Row r5;
  ASSERT_TRUE(forces56::SolvePositionNo5(d5, 1, r5));
  EXPECT_NEAR(std::sin(forces56::Sila5StateRecord().link3.angle), 0, 1e-5);
  ForceData d6 = CaseNo6Turning(1);
  SetPosition(d6, 1, 60, 1, 0, 0);
  forces56::Sila6Row r6;
  ASSERT_TRUE(forces56::SolvePositionNo6(d6, 1, r6));
  EXPECT_NEAR(std::cos(forces56::Sila6StateRecord().link2.angle), 0, 1e-5);
}

// A clockwise run (T = -1, angle and motion in the sense of rotation) is the
// same physical motion as a counter-clockwise run at the mirrored angle with
// the signed velocity and acceleration.
TEST(ClockwiseRun, IsTheMirroredCounterClockwiseMotion) {
  for (float fi : {10.0f, 100.0f, 215.0f, 300.0f}) {
    {
      ForceData cw = CaseNo5(-1), ccw = CaseNo5(1);
      SetPosition(cw, 1, fi, 11, 25, 120);
      SetPosition(ccw, 1, 360 - fi, -11, -25, 120);
      forces56::Sila5Row a, b;
      ASSERT_TRUE(forces56::SolvePositionNo5(cw, 1, a));
      ASSERT_TRUE(forces56::SolvePositionNo5(ccw, 1, b));
      EXPECT_NEAR(a.R16x, b.R16x, 1e-3) << fi;
      EXPECT_NEAR(a.R23y, b.R23y, 1e-3) << fi;
      EXPECT_NEAR(a.M56, b.M56, 1e-3) << fi;
      EXPECT_NEAR(a.Mb, b.Mb, 1e-3 + 1e-4 * std::fabs(a.Mb)) << fi;
    }
    {
      ForceData cw = CaseNo6(-1), ccw = CaseNo6(1);
      SetPosition(cw, 1, fi, 11, 25, 120);
      SetPosition(ccw, 1, 360 - fi, -11, -25, 120);
      forces56::Sila6Row a, b;
      ASSERT_TRUE(forces56::SolvePositionNo6(cw, 1, a));
      ASSERT_TRUE(forces56::SolvePositionNo6(ccw, 1, b));
      EXPECT_NEAR(a.R12x, b.R12x, 1e-3) << fi;
      EXPECT_NEAR(a.R45y, b.R45y, 1e-3) << fi;
      EXPECT_NEAR(a.R56x, b.R56x, 1e-3) << fi;
      EXPECT_NEAR(a.Mb, b.Mb, 1e-3 + 1e-4 * std::fabs(a.Mb)) << fi;
    }
  }
}

// The velocity and acceleration of point p against the central differences
// of its positions a (at phi - h) and b (at phi + h), both at unit speed.
void ExpectDerivatives(const calclib::PointMotion& a, const calclib::PointMotion& b,
                       const calclib::PointMotion& p, double h, float om, float ep, const std::string& what) {
  const double dx = (b.X - a.X) / (2 * h), dy = (b.Y - a.Y) / (2 * h);
  const double ddx = (b.VX - a.VX) / (2 * h), ddy = (b.VY - a.VY) / (2 * h);
  EXPECT_NEAR(p.VX, om * dx, 2e-3) << what;
  EXPECT_NEAR(p.VY, om * dy, 2e-3) << what;
  EXPECT_NEAR(p.AX, ep * dx + om * om * ddx, 2e-2) << what;
  EXPECT_NEAR(p.AY, ep * dy + om * om * ddy, 2e-2) << what;
}

// The motion of a point fixed on the rod, taken from the rod's angular
// motion and a point P of it: its velocity and acceleration at the place of
// the rod where Q stands now.
calclib::PointMotion OnRigidBody(const calclib::PointMotion& P, const calclib::AngleMotion& f, double qx,
                                 double qy) {
  const double rx = qx - P.X, ry = qy - P.Y, w = f.omega, e = f.epsilon;
  return {static_cast<float>(qx),
          static_cast<float>(qy),
          static_cast<float>(P.VX - w * ry),
          static_cast<float>(P.VY + w * rx),
          static_cast<float>(P.AX - e * ry - w * w * rx),
          static_cast<float>(P.AY + e * rx - w * w * ry)};
}

void ExpectSameMotion(const calclib::PointMotion& p, const calclib::PointMotion& q, const std::string& what) {
  EXPECT_NEAR(p.X, q.X, 1e-5) << what;
  EXPECT_NEAR(p.Y, q.Y, 1e-5) << what;
  EXPECT_NEAR(p.VX, q.VX, 1e-4) << what;
  EXPECT_NEAR(p.VY, q.VY, 1e-4) << what;
  EXPECT_NEAR(p.AX, q.AX, 1e-3) << what;
  EXPECT_NEAR(p.AY, q.AY, 1e-3) << what;
}

TEST(Model, No5PointsLieWhereTheLinkageSaysAndMoveAsTheirPositions) {
  forces56::Sila5State& s = forces56::Sila5StateRecord();
  const ForceData d = CaseNo5(1);
  auto place = [&](double phi, float om, float ep) {
    s.T = 1;
    s.dims = d.dims;
    s.crank = {static_cast<float>(phi), om, ep};
    float x = static_cast<float>(phi), y = 0;
    forces56::SILM5(x, y);
    EXPECT_EQ(y, s.C.VY);
    return s;
  };
  const double h = 2e-3;
  const float om = 3, ep = 7;
  for (double phi : {0.4, 1.9, 3.3, 5.1}) {
    const auto lo = place(phi - h, 1, 0), hi = place(phi + h, 1, 0), mid = place(phi, om, ep);
    const std::string at = " at " + std::to_string(phi);
    ExpectDerivatives(lo.B, hi.B, mid.B, h, om, ep, "B" + at);
    ExpectDerivatives(lo.C, hi.C, mid.C, h, om, ep, "C" + at);
    ExpectDerivatives(lo.S1, hi.S1, mid.S1, h, om, ep, "S1" + at);
    ExpectDerivatives(lo.S2, hi.S2, mid.S2, h, om, ep, "S2" + at);
    // B on the crank, S1 on it at AS1; C and S2 on the line D-B, C beyond B
    // at BC, S2 towards D at BS2; the rod's point at D moves with the rod.
    EXPECT_NEAR(std::hypot(mid.B.X, mid.B.Y), d.dims[3], 1e-6);
    EXPECT_NEAR(mid.S1.X * std::sin(phi) - mid.S1.Y * std::cos(phi), 0, 1e-6);
    EXPECT_NEAR(std::hypot(mid.S1.X, mid.S1.Y), d.dims[4], 1e-6);
    const double dbx = mid.B.X - d.dims[0], dby = mid.B.Y - d.dims[1];
    const double db = std::hypot(dbx, dby);
    EXPECT_NEAR(mid.C.X, mid.B.X + d.dims[5] * dbx / db, 1e-5);
    EXPECT_NEAR(mid.C.Y, mid.B.Y + d.dims[5] * dby / db, 1e-5);
    EXPECT_NEAR(mid.S2.X, mid.B.X - d.dims[6] * dbx / db, 1e-5);
    EXPECT_NEAR(mid.S2.Y, mid.B.Y - d.dims[6] * dby / db, 1e-5);
    EXPECT_NEAR(std::atan2(std::sin(mid.link3.angle), std::cos(mid.link3.angle)), std::atan2(dby, dbx), 1e-5);
    ExpectSameMotion(mid.D2, OnRigidBody(mid.B, mid.link3, d.dims[0], d.dims[1]), "D2" + at);
    ExpectSameMotion(mid.C, OnRigidBody(mid.B, mid.link3, mid.C.X, mid.C.Y), "C" + at);
  }
}

TEST(Model, No6PointsLieWhereTheLinkageSaysAndMoveAsTheirPositions) {
  forces56::Sila6State& s = forces56::Sila6StateRecord();
  for (const ForceData& d : {CaseNo6(1), CaseNo6Turning(1)}) {
    auto place = [&](double phi, float om, float ep) {
      s.T = 1;
      s.dims = d.dims;
      s.crank = {static_cast<float>(phi), om, ep};
      float x = static_cast<float>(phi), y = 0;
      forces56::SILM6(x, y);
      EXPECT_EQ(y, s.F.VY);
      return s;
    };
    const double h = 2e-3;
    const float om = 3, ep = 7;
    for (double phi : {0.4, 1.9, 3.3, 5.1}) {
      const auto lo = place(phi - h, 1, 0), hi = place(phi + h, 1, 0), mid = place(phi, om, ep);
      const std::string at = " at " + std::to_string(phi) + " XC " + std::to_string(d.dims[4]);
      ExpectDerivatives(lo.B, hi.B, mid.B, h, om, ep, "B" + at);
      ExpectDerivatives(lo.D, hi.D, mid.D, h, om, ep, "D" + at);
      ExpectDerivatives(lo.F, hi.F, mid.F, h, om, ep, "F" + at);
      ExpectDerivatives(lo.S2, hi.S2, mid.S2, h, om, ep, "S2" + at);
      ExpectDerivatives(lo.S4, hi.S4, mid.S4, h, om, ep, "S4" + at);
      // The rod 2 runs from B through C; D at BD and S2 at BS2 from B along
      // it; F on the guide at DF from D, above it; S4 on DF.
      const double bcx = d.dims[4] - mid.B.X, bcy = -mid.B.Y, bc = std::hypot(bcx, bcy);
      EXPECT_NEAR(mid.D.X, mid.B.X + d.dims[2] * bcx / bc, 1e-5);
      EXPECT_NEAR(mid.D.Y, mid.B.Y + d.dims[2] * bcy / bc, 1e-5);
      EXPECT_NEAR(mid.S2.X, mid.B.X + d.dims[3] * bcx / bc, 1e-5);
      EXPECT_NEAR(mid.F.X, d.dims[7], 1e-6);
      EXPECT_NEAR(std::hypot(mid.F.X - mid.D.X, mid.F.Y - mid.D.Y), d.dims[5], 1e-5);
      EXPECT_GT(mid.F.Y, mid.D.Y);
      EXPECT_NEAR(std::hypot(mid.S4.X - mid.D.X, mid.S4.Y - mid.D.Y), d.dims[6], 1e-5);
      EXPECT_EQ(mid.F.VX, 0);
      ExpectSameMotion(mid.C2, OnRigidBody(mid.B, mid.link2, d.dims[4], 0), "C2" + at);
    }
  }
}

}  // namespace
