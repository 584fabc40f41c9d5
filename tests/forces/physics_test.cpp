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
#include "force_frame.h"
#include "sila3.h"
#include "sila4.h"

namespace {

using forces::ForceData;

constexpr float g = 9.81f;
constexpr double kPiD = 3.14159265358979;

struct Vec {
  double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a) { return {-a.x, -a.y}; }

// Moment about the origin of force f applied at point p.
double MomentAt(double px, double py, Vec f) { return px * f.y - py * f.x; }

// The sum of forces and of moments on one body.
struct Balance {
  Vec force;
  double moment = 0;
  void Add(double px, double py, Vec f) {
    force = force + f;
    moment += MomentAt(px, py, f);
  }
  void AddTorque(double m) { moment += m; }
};

Vec Polar(double magnitude, double degrees) {
  const double a = degrees * kPiD / 180;
  return {magnitude * std::cos(a), magnitude * std::sin(a)};
}

// Inertia force of a mass at a point, and its weight.
Vec Inertia(float weight, const calclib::PointMotion& p) {
  return {-weight / g * p.AX, -weight / g * p.AY};
}
Vec Weight(float weight) { return {0, -weight}; }

// Tolerance scaled to the forces of the case.
void ExpectBalanced(const Balance& b, double scale, const std::string& what) {
  EXPECT_NEAR(b.force.x, 0, 2e-4 * scale) << what << " X";
  EXPECT_NEAR(b.force.y, 0, 2e-4 * scale) << what << " Y";
  EXPECT_NEAR(b.moment, 0, 2e-4 * scale) << what << " moment";
}

// Angle difference folded to [0, 180).
double Fold180(double degrees) {
  double d = std::fmod(degrees, 180.0);
  if (d < 0) d += 180;
  return d;
}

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
  forces34::Sila3 mechanism;
  ASSERT_TRUE(mechanism.CalculatePosition(d, 1));
  const forces34::Sila3State& s = forces34::Sila3StateRecord();
  const forces34::Sila3Row& r = mechanism.Row(1);
  const auto [G1, G2, G3, G4, G5] = d.G;
  const float JS3 = d.inertia[1], JS4 = d.inertia[2], J0 = d.J0();
  const double eps1 = m.T * m.ep;  // physical, counter-clockwise positive
  const Vec R61{r.R61x, r.R61y}, R12{r.R12x, r.R12y}, R23 = Polar(r.R23, r.Fi23);
  const Vec R63{r.R63x, r.R63y}, R34{r.R34x, r.R34y}, R45{r.R45x, r.R45y}, R65{r.R65, 0};
  const double scale = 100 + std::fabs(m.pc) + std::fabs(r.Mb) * 10;

  Balance crank;  // centre of mass at A
  crank.Add(0, 0, R61);
  crank.Add(s.B.X, s.B.Y, -R12);
  crank.Add(0, 0, Weight(G1));
  crank.AddTorque(r.Mb - J0 * eps1);
  ExpectBalanced(crank, scale, "crank 1 " + Name(m));

  Balance block;
  block.Add(s.B.X, s.B.Y, R12);
  block.Add(s.B.X, s.B.Y, -R23);
  block.AddTorque(-r.M23);
  block.Add(s.B.X, s.B.Y, Weight(G2) + Inertia(G2, s.B));
  ExpectBalanced(block, scale, "block 2 " + Name(m));

  Balance rocker;
  rocker.Add(s.B.X, s.B.Y, R23);
  rocker.AddTorque(r.M23);
  rocker.Add(s.XC, s.YC, R63);
  rocker.Add(s.D.X, s.D.Y, -R34);
  rocker.Add(s.S3.X, s.S3.Y, Weight(G3) + Inertia(G3, s.S3));
  rocker.AddTorque(-JS3 * s.link3.epsilon);
  ExpectBalanced(rocker, scale, "rocker 3 " + Name(m));

  Balance rod;
  rod.Add(s.D.X, s.D.Y, R34);
  rod.Add(s.E.X, s.E.Y, -R45);
  rod.Add(s.S4.X, s.S4.Y, Weight(G4) + Inertia(G4, s.S4));
  rod.AddTorque(-JS4 * s.link4.epsilon);
  ExpectBalanced(rod, scale, "rod 4 " + Name(m));

  Balance slider;
  slider.Add(s.E.X, s.E.Y, R45);
  slider.Add(s.E.X, s.E.Y, R65);
  slider.AddTorque(r.M65);
  slider.Add(s.E.X, s.E.Y, Weight(G5) + Inertia(G5, s.E) + Vec{0, m.pc});
  ExpectBalanced(slider, scale, "slider 5 " + Name(m));

  // The frame's reactions hold all the applied and inertia forces.
  Balance whole;
  whole.Add(0, 0, R61);
  whole.Add(s.XC, s.YC, R63);
  whole.Add(s.E.X, s.E.Y, R65);
  whole.AddTorque(r.M65 + r.Mb - J0 * eps1 - JS3 * s.link3.epsilon - JS4 * s.link4.epsilon);
  whole.Add(0, 0, Weight(G1));
  whole.Add(s.B.X, s.B.Y, Weight(G2) + Inertia(G2, s.B));
  whole.Add(s.S3.X, s.S3.Y, Weight(G3) + Inertia(G3, s.S3));
  whole.Add(s.S4.X, s.S4.Y, Weight(G4) + Inertia(G4, s.S4));
  whole.Add(s.E.X, s.E.Y, Weight(G5) + Inertia(G5, s.E) + Vec{0, m.pc});
  ExpectBalanced(whole, scale, "mechanism " + Name(m));

  // R23 is normal to the rocker.
  EXPECT_NEAR(Fold180(r.Fi23 - s.link3.angle * 180 / kPiD), 90, 1e-3) << Name(m);
  EXPECT_GE(r.R23, 0);
  // The power balance gives the same balancing moment.
  EXPECT_NEAR(r.MbPower, r.Mb, 1e-4 * scale) << Name(m);
}

TEST_P(ForcesNo4, EveryLinkAndTheWholeMechanismAreInEquilibrium) {
  const MotionCase m = GetParam();
  ForceData d = CaseNo4(m.T);
  SetPosition(d, m.fi, m.om, m.ep, m.pc);
  forces34::Sila4 mechanism;
  ASSERT_TRUE(mechanism.CalculatePosition(d, 1));
  const forces34::Sila4State& s = forces34::Sila4StateRecord();
  const forces34::Sila4Row& r = mechanism.Row(1);
  const auto [G1, G2, G3, G4, G5] = d.G;
  const float JS3 = d.inertia[1], JS4 = d.inertia[2], J0 = d.J0();
  const float AS1 = d.dims[3];
  const double eps1 = m.T * m.ep;
  // Link 1's own rotating inertia: J0 less the part that its centre of mass
  // contributes about A, which the inertia force of S1 carries.
  const double J1own = J0 - G1 / g * AS1 * AS1;
  const Vec R16{r.R16x, r.R16y}, R12 = Polar(r.R12, r.Fi12), R23{r.R23x, r.R23y};
  const Vec R34{r.R34x, r.R34y}, R36{r.R36x, r.R36y}, R45{r.R45x, r.R45y}, R56{0, r.R56};
  const Vec working{-m.pc, 0};  // the working force resists the slider along X
  const double scale = 100 + std::fabs(m.pc) + std::fabs(r.Mb) * 10;

  Balance link1;
  link1.Add(0, 0, -R16);
  link1.Add(s.B.X, s.B.Y, -R12);
  link1.AddTorque(-r.M12 + r.Mb - J1own * eps1);
  link1.Add(s.S1.X, s.S1.Y, Weight(G1) + Inertia(G1, s.S1));
  ExpectBalanced(link1, scale, "link 1 " + Name(m));

  Balance block;
  block.Add(s.B.X, s.B.Y, R12);
  block.AddTorque(r.M12);
  block.Add(s.B.X, s.B.Y, -R23);
  block.Add(s.B.X, s.B.Y, Weight(G2) + Inertia(G2, s.B));
  ExpectBalanced(block, scale, "block 2 " + Name(m));

  Balance crank3;
  crank3.Add(s.B.X, s.B.Y, R23);
  crank3.Add(s.B.X, s.B.Y, -R34);
  crank3.Add(s.XC, s.YC, -R36);
  crank3.Add(s.S3.X, s.S3.Y, Weight(G3) + Inertia(G3, s.S3));
  crank3.AddTorque(-JS3 * s.link3.epsilon);
  ExpectBalanced(crank3, scale, "link 3 " + Name(m));

  Balance rod;
  rod.Add(s.B.X, s.B.Y, R34);
  rod.Add(s.D.X, s.D.Y, -R45);
  rod.Add(s.S4.X, s.S4.Y, Weight(G4) + Inertia(G4, s.S4));
  rod.AddTorque(-JS4 * s.link4.epsilon);
  ExpectBalanced(rod, scale, "rod 4 " + Name(m));

  Balance slider;
  slider.Add(s.D.X, s.D.Y, R45);
  slider.Add(s.D.X, s.D.Y, -R56);
  slider.AddTorque(-r.M56);
  slider.Add(s.D.X, s.D.Y, Weight(G5) + Inertia(G5, s.D) + working);
  ExpectBalanced(slider, scale, "slider 5 " + Name(m));

  Balance whole;
  whole.Add(0, 0, -R16);
  whole.Add(s.XC, s.YC, -R36);
  whole.Add(s.D.X, s.D.Y, -R56);
  whole.AddTorque(-r.M56 + r.Mb - J1own * eps1 - JS3 * s.link3.epsilon - JS4 * s.link4.epsilon);
  whole.Add(s.S1.X, s.S1.Y, Weight(G1) + Inertia(G1, s.S1));
  whole.Add(s.B.X, s.B.Y, Weight(G2) + Inertia(G2, s.B));
  whole.Add(s.S3.X, s.S3.Y, Weight(G3) + Inertia(G3, s.S3));
  whole.Add(s.S4.X, s.S4.Y, Weight(G4) + Inertia(G4, s.S4));
  whole.Add(s.D.X, s.D.Y, Weight(G5) + Inertia(G5, s.D) + working);
  ExpectBalanced(whole, scale, "mechanism " + Name(m));

  // R12 is normal to link 1, which stands at its physical angle.
  EXPECT_NEAR(Fold180(r.Fi12 - s.link1.angle * 180 / kPiD), 90, 1e-3) << Name(m);
  EXPECT_GE(r.R12, 0);
  EXPECT_NEAR(r.MbPower, r.Mb, 1e-4 * scale) << Name(m);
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
                           const calclib::PointMotion& p, const char* what) {
      const double dx = (b.X - a.X) / (2 * h), dy = (b.Y - a.Y) / (2 * h);
      const double ddx = (b.VX - a.VX) / (2 * h), ddy = (b.VY - a.VY) / (2 * h);
      EXPECT_NEAR(p.VX, om * dx, 2e-3) << what << " " << phi;
      EXPECT_NEAR(p.VY, om * dy, 2e-3) << what << " " << phi;
      EXPECT_NEAR(p.AX, ep * dx + om * om * ddx, 2e-2) << what << " " << phi;
      EXPECT_NEAR(p.AY, ep * dy + om * om * ddy, 2e-2) << what << " " << phi;
    };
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
                           const calclib::PointMotion& p, const char* what) {
      const double dx = (b.X - a.X) / (2 * h), dy = (b.Y - a.Y) / (2 * h);
      const double ddx = (b.VX - a.VX) / (2 * h), ddy = (b.VY - a.VY) / (2 * h);
      EXPECT_NEAR(p.VX, om * dx, 2e-3) << what << " " << phi;
      EXPECT_NEAR(p.VY, om * dy, 2e-3) << what << " " << phi;
      EXPECT_NEAR(p.AX, ep * dx + om * om * ddx, 2e-2) << what << " " << phi;
      EXPECT_NEAR(p.AY, ep * dy + om * om * ddy, 2e-2) << what << " " << phi;
    };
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
