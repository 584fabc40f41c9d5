// Point modules and structural-group blocks. Positions are checked against
// independent double-precision solutions of each closure equation written
// here; velocities and accelerations against central finite differences of
// those solutions. The failure cases are checked on the screen model.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ansi_screen.h"
#include "calclib.h"
#include "console.h"

namespace {

using namespace calclib;

// The reference solutions and Wrap work in double, so their own error stays well below the float
// tolerances used in the checks.
constexpr double kPi = 3.14159265358979323846;

// A smooth scalar motion a + b*sin(w*t + ph) with its exact derivatives.
struct Wave {
  // The value is At(t), and D1 and D2 are its exact first and second derivatives. Routine inputs
  // therefore carry rates that agree with the position, which the finite differences rely on.
  double a = 0, b = 0, w = 0, ph = 0;
  double At(double t) const { return a + b * std::sin(w * t + ph); }
  double D1(double t) const { return b * w * std::cos(w * t + ph); }
  double D2(double t) const { return -b * w * w * std::sin(w * t + ph); }
};

struct PointPath {
  Wave x, y;
  // Narrows to float in the order X, Y, VX, VY, AX, AY for the routines under test. The references
  // use X() and Y() instead, because a float rounding error near 6e-8 divided by a squared step of
  // 1e-6 would swamp an acceleration.
  PointMotion At(double t) const {
    return {float(x.At(t)), float(y.At(t)), float(x.D1(t)), float(y.D1(t)), float(x.D2(t)), float(y.D2(t))};
  }
  double X(double t) const { return x.At(t); }
  double Y(double t) const { return y.At(t); }
};

AngleMotion AngleAt(const Wave& w, double t) { return {float(w.At(t)), float(w.D1(t)), float(w.D2(t))}; }
LengthMotion LengthAt(const Wave& w, double t) { return {float(w.At(t)), float(w.D1(t)), float(w.D2(t))}; }

// One output of a routine: value, first and second derivative.
struct Out {
  float value, rate, accel;
  // Marks values compared modulo a full turn. Without it, an angle returned as 6.2 would seem far
  // from the same direction given as -0.083.
  bool angle;
};
Out OfAngle(const AngleMotion& f) { return {f.angle, f.omega, f.epsilon, true}; }
Out OfLength(const LengthMotion& h) { return {h.value, h.rate, h.accel, false}; }
Out OfX(const PointMotion& p) { return {p.X, p.VX, p.AX, false}; }
Out OfY(const PointMotion& p) { return {p.Y, p.VY, p.AY, false}; }

// Brings an angle difference into -pi to pi, so 6.27 becomes about -0.013. It is meant for
// differences, where whole turns do not matter.
double Wrap(double a) { return std::remainder(a, 2 * kPi); }

// The closure's solutions at t: one vector of output values per branch.
using Solutions = std::function<std::vector<std::vector<double>>(double t)>;

// CheckMotion compares at this instant, so every motion given to a routine must be sampled here
// too. Inputs taken at another time would miss the reference positions.
constexpr double kT0 = 0.7;

// Checks the outputs against the branch of `solve` they lie on; returns
// that branch's number.
int CheckMotion(const Solutions& solve, const std::vector<Out>& got, const char* what) {
  const std::vector<std::vector<double>> at0 = solve(kT0);
  int branch = -1;
  double bestError = 1e30;
  for (std::size_t b = 0; b < at0.size(); ++b) {
    double error = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      const double d = got[i].angle ? Wrap(got[i].value - at0[b][i]) : got[i].value - at0[b][i];
      // The worst output decides, so a branch cannot win by matching one value alone. Dividing by
      // 1 + |expected| makes the tolerance nearly absolute for small values and relative for large
      // ones.
      error = std::max(error, std::fabs(d) / (1 + std::fabs(at0[b][i])));
    }
    if (error < bestError) {
      bestError = error;
      branch = static_cast<int>(b);
    }
  }
  EXPECT_LT(bestError, 2e-5) << what << ": position off every solution";
  // With no solution to choose from, the expectation above has already failed on 1e30. Returning
  // here avoids indexing the solutions with -1.
  if (branch < 0) return branch;
  // The second derivative divides by the step squared, which magnifies rounding, so it gets the
  // larger step. At h2 = 1e-3 a rounding error of 1e-16 grows to about 1e-10, while truncation
  // stays far below the tolerance.
  const double h1 = 1e-5, h2 = 1e-3;
  const auto plus1 = solve(kT0 + h1)[branch], minus1 = solve(kT0 - h1)[branch];
  const auto plus2 = solve(kT0 + h2)[branch], minus2 = solve(kT0 - h2)[branch];
  for (std::size_t i = 0; i < got.size(); ++i) {
    auto diff = [&](double a, double b) { return got[i].angle ? Wrap(a - b) : a - b; };
    const double rate = diff(plus1[i], minus1[i]) / (2 * h1);
    // A central second difference taken as two neighbouring steps, each wrapped on its own. If
    // atan2 jumps by 2*pi between samples, an unwrapped sum would be wrong by about 6.3 / 1e-6.
    const double accel = (diff(plus2[i], at0[branch][i]) - diff(at0[branch][i], minus2[i])) / (h2 * h2);
    EXPECT_NEAR(got[i].rate, rate, 1e-3 * (1 + std::fabs(rate))) << what << " output " << i << " rate";
    EXPECT_NEAR(got[i].accel, accel, 2e-3 * (1 + std::fabs(accel))) << what << " output " << i << " accel";
  }
  return branch;
}

// The two points where circles about p1 (radius r1) and p2 (radius r2)
// meet: branch 0 to the left of p1 -> p2, branch 1 to the right.
std::vector<std::array<double, 2>> CircleMeet(double x1, double y1, double r1, double x2, double y2,
                                              double r2) {
  const double dx = x2 - x1, dy = y2 - y1, d = std::hypot(dx, dy);
  // a is the distance from p1 along the centre line to the common chord, and h is half that chord.
  // For r1 = 0.6, r2 = 0.8, d = 1: a = 0.36 and h = 0.48. The circles must meet and have separate
  // centres, otherwise the root or the division has no usable result.
  const double a = (d * d + r1 * r1 - r2 * r2) / (2 * d), h = std::sqrt(r1 * r1 - a * a);
  const double ux = dx / d, uy = dy / d;
  const double bx = x1 + a * ux, by = y1 + a * uy;
  // (-uy, ux) is the centre direction turned a quarter turn left, so adding h times it gives the
  // left point first. The branch numbers expected in the tests depend on this order.
  return {{bx - h * uy, by + h * ux}, {bx + h * uy, by - h * ux}};
}

// Motions shared by the scenarios: two moving outer points about 0.77 apart.
const PointPath kP1{{0.1, 0.05, 1.3, 0}, {-0.05, 0.04, 0.7, 1}};
const PointPath kP2{{0.8, 0.1, 1.0, 0.3}, {0.3, 0.1, 1.1, 0}};

// Builds the input vector through PPB itself, so the block tests also depend on that module.
// VectorBetweenPoints checks PPB separately, which helps to tell the two kinds of failure apart.
LinkVector VectorAt(double t) {
  const PointMotion p1 = kP1.At(t), p2 = kP2.At(t);
  LinkVector v;
  PPB(p1, p2, v);
  return v;
}

// ---------------------------------------------------------------------------
// Blocks of two links

TEST(GroupBlocks, BcdClosesTwoConstantLinks) {
  const float r1 = 0.5f, r2 = 0.6f;
  const Solutions solve = [&](double t) {
    std::vector<std::vector<double>> out;
    for (auto j : CircleMeet(kP1.X(t), kP1.Y(t), r1, kP2.X(t), kP2.Y(t), r2)) {
      out.push_back(
          {std::atan2(j[1] - kP1.Y(t), j[0] - kP1.X(t)), std::atan2(kP2.Y(t) - j[1], kP2.X(t) - j[0])});
    }
    return out;
  };
  int branches[2];
  for (int k = 0; k < 2; ++k) {
    const float sgn = k == 0 ? 1.0f : -1.0f;
    AngleMotion fa, fb;
    BCD(VectorAt(kT0), r1, r2, sgn, fa, fb);
    // CheckMotion ignores whole turns, so the promised range from 0 to 2*pi has to be checked
    // directly.
    EXPECT_GE(fa.angle, 0.0f);
    EXPECT_LE(fa.angle, 2 * PI);
    branches[k] = CheckMotion(solve, {OfAngle(fa), OfAngle(fb)}, "BCD");
  }
  EXPECT_EQ(branches[0], 1);  // SGN = +1: the middle joint right of P1 -> P2
  EXPECT_EQ(branches[1], 0);
}

// Sides 0.6, 0.8 and 1 form a right triangle with its joint at (0.36, -0.48). The first link
// points down at 2*pi - 0.9273, about 5.356, and the second rises to P2 at 0.6435.
TEST(GroupBlocks, BcdKnownTriangle) {
  const LinkVector v{1, 0, 0, 0, 0, 0};
  AngleMotion fa, fb;
  BCD(v, 0.6f, 0.8f, 1.0f, fa, fb);
  EXPECT_NEAR(fa.angle, 2 * kPi - std::acos(0.6), 1e-4);
  EXPECT_NEAR(fb.angle, std::acos(0.8), 1e-4);
}

TEST(GroupBlocks, BchdAndBhchdCloseVariableSides) {
  const float r = 0.5f;
  const Wave h{0.6, 0.05, 0.9, 0.2}, ha{0.5, 0.04, 1.2, 0};
  // Takes the side lengths as arguments, so the callers' lambdas can evaluate them anew at each t.
  // The numerical derivatives then include the changing lengths as well as the moving ends.
  auto triangle = [&](double t, double ra, double rb) {
    std::vector<std::vector<double>> out;
    for (auto j : CircleMeet(kP1.X(t), kP1.Y(t), ra, kP2.X(t), kP2.Y(t), rb)) {
      out.push_back(
          {std::atan2(j[1] - kP1.Y(t), j[0] - kP1.X(t)), std::atan2(kP2.Y(t) - j[1], kP2.X(t) - j[0])});
    }
    return out;
  };
  for (float sgn : {1.0f, -1.0f}) {
    AngleMotion fa, fb;
    BCHD(VectorAt(kT0), LengthAt(h, kT0), r, sgn, fa, fb);
    const int b1 =
        CheckMotion([&](double t) { return triangle(t, r, h.At(t)); }, {OfAngle(fa), OfAngle(fb)}, "BCHD");
    EXPECT_EQ(b1, sgn > 0 ? 0 : 1);  // the opposite sense to BCD
    BHCHD(VectorAt(kT0), LengthAt(ha, kT0), LengthAt(h, kT0), sgn, fa, fb);
    const int b2 = CheckMotion([&](double t) { return triangle(t, ha.At(t), h.At(t)); },
                               {OfAngle(fa), OfAngle(fb)}, "BHCHD");
    EXPECT_EQ(b2, sgn > 0 ? 0 : 1);
  }
}

// ---------------------------------------------------------------------------
// Blocks with a slider

const Wave kGuide{0.3, 0.2, 0.8, 0};

// S*e(G) + R*e(F) = V: both roots S of |V - S e(G)| = R.
std::vector<std::vector<double>> SliderSolutions(double t, double r) {
  const double vx = kP2.X(t) - kP1.X(t), vy = kP2.Y(t) - kP1.Y(t), g = kGuide.At(t);
  const double p = vx * std::cos(g) + vy * std::sin(g);
  const double root = std::sqrt(p * p - (vx * vx + vy * vy) + r * r);
  std::vector<std::vector<double>> out;
  for (double s : {p + root, p - root}) {
    out.push_back({s, std::atan2(vy - s * std::sin(g), vx - s * std::cos(g))});
  }
  return out;
}

TEST(GroupBlocks, BcfdAndBhcfdCloseASliderOnATurningGuide) {
  const float r = 0.5f;
  const Wave h{0.5, 0.05, 0.9, 0};
  for (float sgn : {1.0f, -1.0f}) {
    LengthMotion s;
    AngleMotion f;
    BCFD(VectorAt(kT0), r, AngleAt(kGuide, kT0), sgn, s, f);
    // Branch 0 is the larger S, so a positive SGN must select p + root and a negative one p -
    // root.
    EXPECT_EQ(CheckMotion([&](double t) { return SliderSolutions(t, r); }, {OfLength(s), OfAngle(f)}, "BCFD"),
              sgn > 0 ? 0 : 1);
    BHCFD(VectorAt(kT0), AngleAt(kGuide, kT0), LengthAt(h, kT0), sgn, s, f);
    EXPECT_EQ(CheckMotion([&](double t) { return SliderSolutions(t, h.At(t)); }, {OfLength(s), OfAngle(f)},
                          "BHCFD"),
              sgn > 0 ? 0 : 1);
  }
}

// P2 lies one unit beside a guide along x, so a link of length 2 leaves S = +/-sqrt(4 - 1), about
// +/-1.732. The displacement is signed and may be negative.
TEST(GroupBlocks, BcfdKnownCase) {
  const LinkVector v{1, PI / 2, 0, 0, 0, 0};
  for (float sgn : {1.0f, -1.0f}) {
    LengthMotion s;
    AngleMotion f;
    BCFD(v, 2.0f, AngleMotion{0, 0, 0}, sgn, s, f);
    EXPECT_NEAR(s.value, sgn * std::sqrt(3.0), 1e-5);
  }
}

TEST(GroupBlocks, BcdfdClosesAnOffsetGuide) {
  const float r = 0.5f, e = 0.05f;
  for (float sgn : {1.0f, -1.0f}) {
    // SGN*S*e(G) - E*e(G + 90) + R*e(F) = V: sigma = SGN*S from |w - sigma e(G)| = R.
    const Solutions solve = [&](double t) {
      const double g = kGuide.At(t), cg = std::cos(g), sg = std::sin(g);
      // w is V with the offset term moved across: E*e(G + 90) is added, and e(G + 90) is (-sin G,
      // cos G). What remains is the plain slider equation in sigma.
      const double wx = kP2.X(t) - kP1.X(t) - e * sg, wy = kP2.Y(t) - kP1.Y(t) + e * cg;
      const double along = wx * cg + wy * sg, across = -wx * sg + wy * cg;
      const double root = std::sqrt(r * r - across * across);
      std::vector<std::vector<double>> out;
      for (double sigma : {along + root, along - root}) {
        // The routine's S carries the sign, so sigma is multiplied by SGN again. For SGN = -1,
        // sigma is about 0.345 at kT0 and the expected S is about -0.345.
        out.push_back({sgn * sigma, std::atan2(wy - sigma * sg, wx - sigma * cg)});
      }
      return out;
    };
    LengthMotion s;
    AngleMotion f;
    BCDFD(VectorAt(kT0), r, e, AngleAt(kGuide, kT0), sgn, s, f);
    EXPECT_EQ(CheckMotion(solve, {OfLength(s), OfAngle(f)}, "BCDFD"), sgn > 0 ? 0 : 1);
  }
}

// ---------------------------------------------------------------------------
// Blocks of lines of known direction

const Wave kFa{0.2, 0.3, 0.6, 0}, kFb{1.8, 0.2, 1.1, 0.5};

// ha*e(fa) + ea*e(fa - 90) + hb*e(fb) + eb*e(fb - 90) = V, by Cramer's rule.
std::vector<std::vector<double>> LineSolutions(double t, double ea, double eb) {
  const double fa = kFa.At(t), fb = kFb.At(t);
  const double vx = kP2.X(t) - kP1.X(t) - ea * std::sin(fa) - eb * std::sin(fb);
  const double vy = kP2.Y(t) - kP1.Y(t) + ea * std::cos(fa) + eb * std::cos(fb);
  // This determinant equals sin(fb - fa), so it vanishes when the lines are parallel. The system
  // is linear, which is why there is a single branch.
  const double det = std::cos(fa) * std::sin(fb) - std::cos(fb) * std::sin(fa);
  return {{(vx * std::sin(fb) - vy * std::cos(fb)) / det, (std::cos(fa) * vy - std::sin(fa) * vx) / det}};
}

TEST(GroupBlocks, VffbAndVffebSolveTwoLines) {
  LengthMotion ha, hb;
  VFFB(VectorAt(kT0), AngleAt(kFa, kT0), AngleAt(kFb, kT0), ha, hb);
  CheckMotion([](double t) { return LineSolutions(t, 0, 0); }, {OfLength(ha), OfLength(hb)}, "VFFB");
  LengthMotion ha0, hb0;
  // With both offsets zero the block must reduce to VFFB. Separate outputs keep the VFFB results
  // for comparison before the next call overwrites them.
  VFFEB(VectorAt(kT0), 0.0f, 0.0f, AngleAt(kFa, kT0), AngleAt(kFb, kT0), ha0, hb0);
  EXPECT_NEAR(ha0.value, ha.value, 1e-6);
  EXPECT_NEAR(hb0.accel, hb.accel, 1e-5);
  VFFEB(VectorAt(kT0), 0.03f, -0.02f, AngleAt(kFa, kT0), AngleAt(kFb, kT0), ha, hb);
  CheckMotion([](double t) { return LineSolutions(t, 0.03, -0.02); }, {OfLength(ha), OfLength(hb)}, "VFFEB");
}

TEST(GroupBlocks, VebPassesAPointAtASideDistance) {
  for (float sgn : {1.0f, -1.0f}) {
    // The reference uses the signed distance, because VEB applies SGN to its side distance
    // argument before solving.
    const double e = 0.1 * sgn;
    // h*e(f) + e*e(f - 90) = V: h = sqrt(|V|^2 - e^2), f = V2 + asin(e/|V|).
    const Solutions solve = [&](double t) {
      const double vx = kP2.X(t) - kP1.X(t), vy = kP2.Y(t) - kP1.Y(t), d = std::hypot(vx, vy);
      return std::vector<std::vector<double>>{
          {std::sqrt(d * d - e * e), std::atan2(vy, vx) + std::asin(e / d)}};
    };
    float eVar = 0.1f;
    LengthMotion h;
    AngleMotion f;
    VEB(VectorAt(kT0), eVar, sgn, h, f);
    // VEB changes the caller's variable in place. Exact equality is fair because multiplying by +1
    // or -1 does not round.
    EXPECT_EQ(eVar, 0.1f * sgn);
    CheckMotion(solve, {OfLength(h), OfAngle(f)}, "VEB");
    // The motion check comes before this call, since it overwrites h and f with the solution for
    // the other sign when SGN is -1.
    VEB(VectorAt(kT0), eVar, sgn, h, f);
    EXPECT_EQ(eVar, 0.1f);  // negated again by SGN = -1
  }
}

TEST(GroupBlocks, VrabSolvesTwoDisplacementsOnATurningGuide) {
  const float ra = 0.05f, rb = -0.03f, ang = 0.9f;
  // sb*e(g) - sa*e(g + ang + 90) = V + ra*e(g + ang) + rb*e(g + 90).
  const Solutions solve = [&](double t) {
    const double g = kGuide.At(t), g1 = g + ang;
    const double bx = kP2.X(t) - kP1.X(t) + ra * std::cos(g1) - rb * std::sin(g);
    const double by = kP2.Y(t) - kP1.Y(t) + ra * std::sin(g1) + rb * std::cos(g);
    // Columns (sin g1, -cos g1) for sa and (cos g, sin g) for sb.
    const double a11 = std::sin(g1), a21 = -std::cos(g1), a12 = std::cos(g), a22 = std::sin(g);
    // The determinant reduces to cos(g1 - g) = cos(ang), about 0.62 for 0.9 radians. It does not
    // change as the guide turns, and the system would become singular at a right angle.
    const double det = a11 * a22 - a12 * a21;
    return std::vector<std::vector<double>>{{(bx * a22 - by * a12) / det, (a11 * by - a21 * bx) / det}};
  };
  LengthMotion sa, sb;
  VRAB(VectorAt(kT0), ra, rb, ang, AngleAt(kGuide, kT0), sa, sb);
  CheckMotion(solve, {OfLength(sa), OfLength(sb)}, "VRAB");
}

// ---------------------------------------------------------------------------
// Point modules

TEST(PointModules, CrankAndPointsOnLinks) {
  const Wave crank{0.5, 0.3, 1.0, 0.1};
  for (float t : {1.0f, -1.0f}) {
    PointMotion p;
    RFTB(t, 0.1f, AngleAt(crank, kT0), p);
    const Solutions pin = [&](double s) {
      return std::vector<std::vector<double>>{
          {0.1 * std::cos(t * crank.At(s)), 0.1 * std::sin(t * crank.At(s))}};
    };
    CheckMotion(pin, {OfX(p), OfY(p)}, "RFTB");
  }
  const Wave link{2.0, 0.4, 1.3, 0}, len{0.3, 0.05, 2.0, 0};
  PointMotion q;
  PRFB(0.25f, kP1.At(kT0), AngleAt(link, kT0), q);
  CheckMotion(
      [&](double t) {
        return std::vector<std::vector<double>>{
            {kP1.X(t) + 0.25 * std::cos(link.At(t)), kP1.Y(t) + 0.25 * std::sin(link.At(t))}};
      },
      {OfX(q), OfY(q)}, "PRFB");
  // Unlike PRFB, the length changes too. The acceleration therefore needs the mixed term of twice
  // the length rate times the angular rate, which the numerical second difference contains.
  PHFB(kP1.At(kT0), LengthAt(len, kT0), AngleAt(link, kT0), q);
  CheckMotion(
      [&](double t) {
        return std::vector<std::vector<double>>{
            {kP1.X(t) + len.At(t) * std::cos(link.At(t)), kP1.Y(t) + len.At(t) * std::sin(link.At(t))}};
      },
      {OfX(q), OfY(q)}, "PHFB");
}

TEST(PointModules, KnownCrankPositions) {
  PointMotion p;
  RFTB(1.0f, 0.1f, AngleMotion{0, 1, 0}, p);
  EXPECT_NEAR(p.X, 0.1, 1e-7);
  EXPECT_NEAR(p.VY, 0.1, 1e-7);
  EXPECT_NEAR(p.AX, -0.1, 1e-7);
  // With the sign -1 the crank stands at -90 degrees, so Y = -0.1. It turns clockwise there,
  // giving VX = -0.1, and its centripetal acceleration points up to the centre, giving AY = 0.1.
  RFTB(-1.0f, 0.1f, AngleMotion{PI / 2, 1, 0}, p);
  EXPECT_NEAR(p.Y, -0.1, 1e-7);
  EXPECT_NEAR(p.VX, -0.1, 1e-7);
  EXPECT_NEAR(p.AY, 0.1, 1e-7);
}

// The position is the base point plus the displacement along the guide. The first argument scales
// velocity and acceleration but not position, hence the factor 2 in the last two checks.
TEST(PointModules, PointOnAFixedGuide) {
  const Wave s{0.2, 0.1, 1.5, 0};
  float ang = 30.0f;
  PointMotion moving = kP1.At(kT0);  // its derivatives must not enter
  PointMotion q;
  PHGB(2.0f, moving, LengthAt(s, kT0), ang, q);
  // The angle comes in as degrees and is overwritten with radians, 30 becoming about 0.5236.
  // Callers must reset it before another call: the second conversion below leaves about 0.00914.
  EXPECT_FLOAT_EQ(ang, 30.0f * PI / 180.0f);
  const double a = 30.0 * kPi / 180;
  EXPECT_NEAR(q.X, moving.X + s.At(kT0) * std::cos(a), 1e-6);
  EXPECT_NEAR(q.Y, moving.Y + s.At(kT0) * std::sin(a), 1e-6);
  EXPECT_NEAR(q.VX, 2 * s.D1(kT0) * std::cos(a), 1e-6);
  EXPECT_NEAR(q.AY, 2 * s.D2(kT0) * std::sin(a), 1e-6);
  PHGB(2.0f, moving, LengthAt(s, kT0), ang, q);  // converted again
  EXPECT_FLOAT_EQ(ang, (30.0f * PI / 180.0f) * PI / 180.0f);
}

TEST(PointModules, VectorBetweenPoints) {
  LinkVector v;
  PPB(kP1.At(kT0), kP2.At(kT0), v);
  const double dx = kP2.X(kT0) - kP1.X(kT0), dy = kP2.Y(kT0) - kP1.Y(kT0);
  EXPECT_NEAR(v.distance, std::hypot(dx, dy), 1e-6);
  EXPECT_NEAR(v.angle, std::atan2(dy, dx), 1e-6);
  EXPECT_NEAR(v.VX, kP2.x.D1(kT0) - kP1.x.D1(kT0), 1e-6);
  EXPECT_NEAR(v.AY, kP2.y.D2(kT0) - kP1.y.D2(kT0), 1e-6);
  const PointMotion origin{};
  struct Case {
    float x, y, angle;
  };
  // Points on the axes pin the quadrant choice and the range. The +x direction gives 2*pi, not 0,
  // and straight down gives 3*pi/2, not -pi/2.
  const Case cases[] = {{-1, 0, PI}, {1, 0, 2 * PI}, {0, -1, 3 * PI / 2}, {0, 1, PI / 2}};
  for (const Case& c : cases) {
    PPB(origin, PointMotion{c.x, c.y, 1, 2, 3, 4}, v);
    EXPECT_NEAR(v.angle, c.angle, 1e-6) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(v.distance, 1);
    // The first point is at rest at the origin, so the second point's acceleration must arrive
    // unchanged in the difference.
    EXPECT_EQ(v.AY, 4);
  }
}

TEST(PointModules, PolarAndCartesian) {
  const Wave h{0.4, 0.1, 1.2, 0}, f{0.8, 0.5, 0.9, 0.3};
  LengthMotion x, y;
  RFXY(LengthAt(h, kT0), AngleAt(f, kT0), x, y);
  CheckMotion(
      [&](double t) {
        return std::vector<std::vector<double>>{{h.At(t) * std::cos(f.At(t)), h.At(t) * std::sin(f.At(t))}};
      },
      {OfLength(x), OfLength(y)}, "RFXY");
  LengthMotion hb;
  AngleMotion fb;
  // Takes the output of RFXY as input, so the pair must return the original polar motion,
  // derivatives included. An error in either direction shows up here.
  XYRF(x, y, hb, fb);
  CheckMotion(
      [&](double t) {
        return std::vector<std::vector<double>>{{h.At(t), f.At(t)}};
      },
      {OfLength(hb), OfAngle(fb)}, "XYRF");
  XYRF(LengthMotion{-1, 0, 0}, LengthMotion{0, 0, 0}, hb, fb);
  EXPECT_NEAR(fb.angle, kPi, 1e-6);
  EXPECT_FLOAT_EQ(hb.value, 1);
  XYRF(LengthMotion{0, 0, 0}, LengthMotion{-1, 0, 0}, hb, fb);
  // The angle follows the atan2 range, so straight down is -pi/2, whereas PPB gives 3*pi/2 for the
  // same direction. Code that mixes the two must compare modulo a turn.
  EXPECT_NEAR(fb.angle, -kPi / 2, 1e-6);
}

TEST(PointModules, SlottedLink) {
  LengthMotion s;
  AngleMotion f;
  DPK(kP1.At(kT0), kP2.At(kT0), s, f);
  CheckMotion(
      [](double t) {
        const double dx = kP2.X(t) - kP1.X(t), dy = kP2.Y(t) - kP1.Y(t);
        return std::vector<std::vector<double>>{{std::hypot(dx, dy), std::atan2(dy, dx)}};
      },
      {OfLength(s), OfAngle(f)}, "DPK");
  // CheckMotion accepts an angle shifted by a full turn, so this excludes a result one turn lower
  // for a direction in the first quadrant.
  EXPECT_GT(f.angle, 0.0f);
}

TEST(PointModules, SlidersOnFixedLines) {
  const Wave h{0.5, 0.04, 1.4, 0};
  const float yg = 0.1f, xg = 0.4f;
  for (float sgn : {1.0f, -1.0f}) {
    AngleMotion f;
    PointMotion q;
    // The link length and the fixed line leave two mirrored places. A positive sign selects the
    // one to the right of the hinge here, and the one above it for PRXB below.
    PRYB(kP1.At(kT0), LengthAt(h, kT0), yg, sgn, f, q);
    // The end on y = yg at distance h from the hinge: two places.
    const Solutions onHorizontal = [&](double t) {
      const double dy = yg - kP1.Y(t), dx = std::sqrt(h.At(t) * h.At(t) - dy * dy);
      return std::vector<std::vector<double>>{{std::atan2(dy, dx), kP1.X(t) + dx},
                                              {std::atan2(dy, -dx), kP1.X(t) - dx}};
    };
    EXPECT_EQ(CheckMotion(onHorizontal, {OfAngle(f), OfX(q)}, "PRYB"), sgn > 0 ? 0 : 1);
    // Exact equality requires the given line coordinate itself. A value recomputed from the link
    // length and sine could differ in its last bits.
    EXPECT_EQ(q.Y, yg);
    EXPECT_EQ(q.VY, 0.0f);
    PRXB(kP1.At(kT0), LengthAt(h, kT0), xg, sgn, f, q);
    const Solutions onVertical = [&](double t) {
      const double dx = xg - kP1.X(t), dy = std::sqrt(h.At(t) * h.At(t) - dx * dx);
      return std::vector<std::vector<double>>{{std::atan2(dy, dx), kP1.Y(t) + dy},
                                              {std::atan2(-dy, dx), kP1.Y(t) - dy}};
    };
    EXPECT_EQ(CheckMotion(onVertical, {OfAngle(f), OfY(q)}, "PRXB"), sgn > 0 ? 0 : 1);
    EXPECT_EQ(q.X, xg);
  }
  AngleMotion f;
  PointMotion q;
  PRYB(PointMotion{}, LengthMotion{1, 0, 0}, 0.0f, 1.0f, f, q);
  // Exact zero matters because a wrapped comparison would also accept 2*pi, the value PPB gives
  // for this same direction.
  EXPECT_EQ(f.angle, 0.0f);  // along +x: 0, not 2*pi
}

TEST(PointModules, TurningLineMeetsAFixedLine) {
  // These angles keep cos(f) and sin(g) well away from zero, since each reference length divides
  // by one of them.
  const Wave f{0.4, 0.2, 1.0, 0}, g{1.1, 0.2, 1.0, 0};
  LengthMotion h;
  PointMotion q;
  PFXB(kP1.At(kT0), AngleAt(f, kT0), 0.9f, h, q);
  CheckMotion(
      [&](double t) {
        const double len = (0.9 - kP1.X(t)) / std::cos(f.At(t));
        return std::vector<std::vector<double>>{{len, kP1.Y(t) + len * std::sin(f.At(t))}};
      },
      {OfLength(h), OfY(q)}, "PFXB");
  EXPECT_EQ(q.X, 0.9f);
  PFYB(kP1.At(kT0), AngleAt(g, kT0), 0.7f, h, q);
  CheckMotion(
      [&](double t) {
        const double len = (0.7 - kP1.Y(t)) / std::sin(g.At(t));
        return std::vector<std::vector<double>>{{len, kP1.X(t) + len * std::cos(g.At(t))}};
      },
      {OfLength(h), OfX(q)}, "PFYB");
  EXPECT_EQ(q.Y, 0.7f);
}

TEST(PointModules, EbetPlacesPointsAlongALine) {
  // The answers are read as X and Y of the base point and then the line's angle in degrees. The
  // first shows that a decimal comma is accepted: "0,5" means 0.5.
  ScriptedConsole console({"0,5", "-1", "30"});
  ConsoleScope scope(console);
  const LengthMotion a[2] = {{1, 2, 3}, {-1, 0.5f, 0}};
  PointMotion b[3];
  // A marker beyond the count of 2, checked afterwards to show that EBET leaves further elements
  // alone.
  b[2].X = 99;
  EBET(2, a, b);
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  EXPECT_NEAR(b[0].X, 0.5 + c, 1e-6);
  EXPECT_NEAR(b[0].Y, -1 + s, 1e-6);
  EXPECT_NEAR(b[0].VX, 2 * c, 1e-6);
  EXPECT_NEAR(b[0].AY, 3 * s, 1e-6);
  // A negative displacement places the point on the opposite side of the base point along the same
  // line.
  EXPECT_NEAR(b[1].X, 0.5 - c, 1e-6);
  EXPECT_NEAR(b[1].VY, 0.5 * s, 1e-6);
  EXPECT_EQ(b[2].X, 99);
  tests::AnsiScreen screen;
  screen.FeedCp866(console.output());
  // Many letters in the expected Russian texts are Latin lookalikes. Retyping such a string with
  // Cyrillic letters would look the same but fail the comparison.
  EXPECT_EQ(screen.TrimmedRow(5), "BBEДИTE HAЧAЛЬHЫE KOOPДИHATЫ TOЧKИ E И УГOЛ BETTA B ГPAДУCAX");
  EXPECT_EQ(screen.TrimmedRow(9), "         BET= 30");
}

// ---------------------------------------------------------------------------
// Failures: the routine's lines, the end of the program with status 1, and
// nothing written to the outputs.

struct Line {
  int row, col;
  const char* text;
};

void ExpectFailure(const std::function<void()>& call, std::vector<Line> lines, const char* what) {
  // The console has no answers queued, since these calls should print and stop without asking for
  // input.
  ScriptedConsole console;
  ConsoleScope scope(console);
  // A call that returns normally leaves -1 here, so a missing failure is reported just like a
  // wrong status.
  int status = -1;
  try {
    call();
  } catch (const ProgramEnded& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 1) << what;
  tests::AnsiScreen screen;
  screen.FeedCp866(console.output());
  for (const Line& line : lines) {
    // Columns count from 1, so column 6 means five leading spaces. The whole row is compared,
    // which catches misplaced or extra text on it, while rows not listed stay unchecked.
    EXPECT_EQ(screen.TrimmedRow(line.row), std::string(line.col - 1, ' ') + line.text) << what;
  }
}

TEST(Failures, GroupsThatCannotBeAssembled) {
  const LinkVector v{1, 0, 0, 0, 0, 0};
  // The sevens are markers: if one changes, the routine stored a result before it detected the
  // failure.
  AngleMotion fa{7, 7, 7}, fb{7, 7, 7};
  LengthMotion s{7, 7, 7}, h{0.2f, 0, 0};
  AngleMotion g{0, 0, 0};
  ExpectFailure(
      [&] { BCD(v, 0.6f, 0.3f, 1.0f, fa, fb); },
      {{20, 6, "MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BCD."}, {22, 6, "PAЗMEPЫ ЗAДAHЫ HEBEPHO"}}, "BCD");
  EXPECT_EQ(fa.angle, 7);
  ExpectFailure(
      [&] { BCHD(v, h, 0.3f, 1.0f, fa, fb); },
      {{20, 6, "MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BCHD"}, {22, 6, "PAЗMEPЫ ЗAДAHЫ HEBEPHO"}},
      "BCHD");
  ExpectFailure(
      [&] { BHCHD(v, h, h, 1.0f, fa, fb); },
      {{20, 6, "MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BHCHD"}, {22, 6, "PAЗMEPЫ ЗAДAHЫ HEBEPHO"}},
      "BHCHD");
  const LinkVector side{1, PI / 2, 0, 0, 0, 0};  // P2 one unit beside the guide
  ExpectFailure(
      [&] { BCFD(side, 0.5f, g, 1.0f, s, fa); },
      {{20, 5, "MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BCFD."}, {22, 5, " PAЗMEPЫ ЗAДAHЫ HEBEPHO"}},
      "BCFD");
  EXPECT_EQ(s.value, 7);
  ExpectFailure(
      [&] { BHCFD(side, g, h, 1.0f, s, fa); },
      {{20, 6, "MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BHCFD"}, {22, 6, "PAЗMEPЫ ЗAДAHЫ HEBEPHO"}},
      "BHCFD");
  ExpectFailure([&] { BCDFD(side, 0.5f, 0.0f, g, 1.0f, s, fa); },
                {{20, 5, "МЕХАНИЗМ НЕ СОБИРАЕТСЯ В СТРУКТУРНОМ                             БЛОКЕ BCDFD"},
                 {22, 5, "РАЗМЕРЫ ЗАДАНЫ НЕВЕРНО"}},
                "BCDFD");
}

TEST(Failures, ResultsThatAreNotNumbers) {
  const LinkVector v{1, 0.5f, 0, 0, 0, 0};
  LengthMotion ha{7, 7, 7}, hb{7, 7, 7};
  AngleMotion f{7, 7, 7};
  // Giving both lines one direction makes sin(fb - fa) zero, so the displacements have no finite
  // solution.
  const AngleMotion same{0.3f, 0, 0};
  ExpectFailure(
      [&] { VFFB(v, same, same, ha, hb); },
      {{20, 6, "MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE VFFB"}, {22, 6, "PAЗMEPЫ ЗAДAHЫ HEBEPHO"}},
      "VFFB");
  EXPECT_EQ(ha.value, 7);
  ExpectFailure([&] { VFFEB(v, 0.1f, 0.1f, same, same, ha, hb); },
                {{20, 6, "MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE VFFEB"}}, "VFFEB");
  float e = 2.0f;  // wider than the distance of the points
  // h would be the root of 1 - 4, which is not a number.
  ExpectFailure([&] { VEB(v, e, 1.0f, ha, f); }, {{20, 6, "MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE VEB"}},
                "VEB");
  // Coincident points: BCD with a zero distance.
  const LinkVector zero{0, 0, 0, 0, 0, 0};
  AngleMotion fb;
  // With equal links and zero distance the law of cosines becomes 0/0. This failure is a missing
  // number, not a cosine out of range, and must still be caught.
  ExpectFailure([&] { BCD(zero, 0.5f, 0.5f, 1.0f, f, fb); },
                {{20, 6, "MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BCD."}}, "BCD coincident");
  const PointMotion p{0.5f, 0.5f, 0, 0, 0, 0};
  LinkVector out{7, 7, 7, 7, 7, 7};
  ExpectFailure([&] { PPB(p, p, out); },
                {{5, 5, "MOДУЛЬ PPB ДЛЯ PACЧETA HE ГOДИTCЯ-"}, {6, 5, "CHИMИTE ЗAДAЧУ !"}}, "PPB");
  EXPECT_EQ(out.distance, 7);
  LengthMotion s;
  ExpectFailure(
      [&] { DPK(p, p, s, f); },
      {{20, 5, "MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE DPK."}, {22, 5, " PAЗMEPЫ ЗAДAHЫ HEBEPHO"}},
      "DPK");
}

TEST(Failures, SliderModules) {
  const PointMotion p{0, 0, 0, 0, 0, 0};
  AngleMotion f{7, 7, 7};
  PointMotion q;
  q.X = 7;
  LengthMotion h{1, 0, 0};
  // Reaching the slide line exactly: c = 0.
  ExpectFailure([&] { PRYB(p, h, 1.0f, 1.0f, f, q); },
                {{5, 5, "COS(FI)=0.; MOДУЛЬ PRYB ДЛЯ PACЧETA HE ГOДИTCЯ-"}, {6, 5, "CHИMИTE ЗAДAЧУ!!!"}},
                "PRYB");
  EXPECT_EQ(q.X, 7);
  // Beyond its reach: no number.
  ExpectFailure([&] { PRYB(p, h, 2.0f, 1.0f, f, q); },
                {{5, 5, "COS(FI)=0.; MOДУЛЬ PRYB ДЛЯ PACЧETA HE ГOДИTCЯ-"}}, "PRYB beyond");
  // A link along the x axis cannot slide on x = 1: s = 0.
  ExpectFailure([&] { PRXB(p, h, 1.0f, 1.0f, f, q); },
                {{5, 5, "SIN(FI)=0.; MOДУЛЬ PRXB ДЛЯ PACЧEPA HE ГOДИTCЯ-"}, {6, 5, "CHИMИTE ЗAДAЧУ !"}},
                "PRXB");
  ExpectFailure(
      [&] {
        // A horizontal line never meets y = 1, as its sine is zero.
        PFYB(p, AngleMotion{0, 0, 0}, 1.0f, h, q);
      },
      {{5, 5, "SIN(FI)=0.; MOДУЛЬ PFYB ДЛЯ PACЧETA HE ГOДИTCЯ-"}, {6, 5, "CHИMИTE ЗAДAЧУ !"}}, "PFYB");
  // A line all but parallel to x = XG meets it beyond every number.
  ExpectFailure(
      [&] {
        // The float nearest to pi/2 has a cosine of about -4.4e-8, not zero, so the length is
        // finite for ordinary XG. With 1e32 the quotient is about 2.3e39, beyond the float limit
        // near 3.4e38.
        PFXB(p, AngleMotion{PI / 2, 0, 0}, 1.0e32f, h, q);
      },
      {{5, 5, "COS(FI)=0.; MOДУЛЬ PFXB ДЛЯ PACЧETA HE ГOДИTCЯ-"}, {6, 5, "CHИMИTE ЗAДAЧУ !"}}, "PFXB");
}

}  // namespace
