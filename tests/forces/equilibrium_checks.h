// Checks of one solved position against the mechanics, written link by
// link in vector form (not from the program's coefficient table): every
// link is in equilibrium under its reactions, weight, working force and
// inertia (d'Alembert), the whole mechanism is in equilibrium with the
// frame, the prismatic reactions are normal to their guides, and the power
// balance gives the same balancing moment.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "force_frame.h"
#include "sila3.h"
#include "sila4.h"

namespace forces_test {

using forces::ForceData;

constexpr float g = 9.81f;
constexpr double kPiD = 3.14159265358979;

struct Vec {
  double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a) { return {-a.x, -a.y}; }

// Moment about the origin of force f applied at point p.
inline double MomentAt(double px, double py, Vec f) { return px * f.y - py * f.x; }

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

inline Vec Polar(double magnitude, double degrees) {
  const double a = degrees * kPiD / 180;
  return {magnitude * std::cos(a), magnitude * std::sin(a)};
}

// Inertia force of a mass at a point, and its weight.
inline Vec Inertia(float weight, const calclib::PointMotion& p) {
  return {-weight / g * p.AX, -weight / g * p.AY};
}
inline Vec Weight(float weight) { return {0, -weight}; }

// Tolerance scaled to the forces of the case.
inline void ExpectBalanced(const Balance& b, double scale, const std::string& what) {
  EXPECT_NEAR(b.force.x, 0, 2e-4 * scale) << what << " X";
  EXPECT_NEAR(b.force.y, 0, 2e-4 * scale) << what << " Y";
  EXPECT_NEAR(b.moment, 0, 2e-4 * scale) << what << " moment";
}

// Angle difference folded to [0, 180).
inline double Fold180(double degrees) {
  double d = std::fmod(degrees, 180.0);
  if (d < 0) d += 180;
  return d;
}

// Solves position i of No. 3 and checks it; `name` labels the failures.
inline void ExpectEquilibriumNo3(const ForceData& d, int i, const std::string& name) {
  forces34::Sila3 mechanism;
  ASSERT_TRUE(mechanism.CalculatePosition(d, i)) << name;
  const forces34::Sila3State& s = forces34::Sila3StateRecord();
  const forces34::Sila3Row& r = mechanism.Row(i);
  const auto [G1, G2, G3, G4, G5] = d.G;
  const float JS3 = d.inertia[1], JS4 = d.inertia[2], J0 = d.J0();
  const double eps1 = d.T * d.law.EP[i - 1];  // physical, counter-clockwise positive
  const Vec R61{r.R61x, r.R61y}, R12{r.R12x, r.R12y}, R23 = Polar(r.R23, r.Fi23);
  const Vec R63{r.R63x, r.R63y}, R34{r.R34x, r.R34y}, R45{r.R45x, r.R45y}, R65{r.R65, 0};
  const double scale = 100 + std::fabs(d.law.PC[i - 1]) + std::fabs(r.Mb) * 10;

  Balance crank;  // centre of mass at A
  crank.Add(0, 0, R61);
  crank.Add(s.B.X, s.B.Y, -R12);
  crank.Add(0, 0, Weight(G1));
  crank.AddTorque(r.Mb - J0 * eps1);
  ExpectBalanced(crank, scale, "crank 1 " + name);

  Balance block;
  block.Add(s.B.X, s.B.Y, R12);
  block.Add(s.B.X, s.B.Y, -R23);
  block.AddTorque(-r.M23);
  block.Add(s.B.X, s.B.Y, Weight(G2) + Inertia(G2, s.B));
  ExpectBalanced(block, scale, "block 2 " + name);

  Balance rocker;
  rocker.Add(s.B.X, s.B.Y, R23);
  rocker.AddTorque(r.M23);
  rocker.Add(s.XC, s.YC, R63);
  rocker.Add(s.D.X, s.D.Y, -R34);
  rocker.Add(s.S3.X, s.S3.Y, Weight(G3) + Inertia(G3, s.S3));
  rocker.AddTorque(-JS3 * s.link3.epsilon);
  ExpectBalanced(rocker, scale, "rocker 3 " + name);

  Balance rod;
  rod.Add(s.D.X, s.D.Y, R34);
  rod.Add(s.E.X, s.E.Y, -R45);
  rod.Add(s.S4.X, s.S4.Y, Weight(G4) + Inertia(G4, s.S4));
  rod.AddTorque(-JS4 * s.link4.epsilon);
  ExpectBalanced(rod, scale, "rod 4 " + name);

  Balance slider;
  slider.Add(s.E.X, s.E.Y, R45);
  slider.Add(s.E.X, s.E.Y, R65);
  slider.AddTorque(r.M65);
  slider.Add(s.E.X, s.E.Y, Weight(G5) + Inertia(G5, s.E) + Vec{0, d.law.PC[i - 1]});
  ExpectBalanced(slider, scale, "slider 5 " + name);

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
  whole.Add(s.E.X, s.E.Y, Weight(G5) + Inertia(G5, s.E) + Vec{0, d.law.PC[i - 1]});
  ExpectBalanced(whole, scale, "mechanism " + name);

  // R23 is normal to the rocker.
  EXPECT_NEAR(Fold180(r.Fi23 - s.link3.angle * 180 / kPiD), 90, 1e-3) << name;
  EXPECT_GE(r.R23, 0);
  // The power balance gives the same balancing moment.
  EXPECT_NEAR(r.MbPower, r.Mb, 1e-4 * scale) << name;
}

// Solves position i of No. 4 and checks it.
inline void ExpectEquilibriumNo4(const ForceData& d, int i, const std::string& name) {
  forces34::Sila4 mechanism;
  ASSERT_TRUE(mechanism.CalculatePosition(d, i)) << name;
  const forces34::Sila4State& s = forces34::Sila4StateRecord();
  const forces34::Sila4Row& r = mechanism.Row(i);
  const auto [G1, G2, G3, G4, G5] = d.G;
  const float JS3 = d.inertia[1], JS4 = d.inertia[2], J0 = d.J0();
  const float AS1 = d.dims[3];
  const double eps1 = d.T * d.law.EP[i - 1];
  // Link 1's own rotating inertia: J0 less the part that its centre of mass
  // contributes about A, which the inertia force of S1 carries.
  const double J1own = J0 - G1 / g * AS1 * AS1;
  const Vec R16{r.R16x, r.R16y}, R12 = Polar(r.R12, r.Fi12), R23{r.R23x, r.R23y};
  const Vec R34{r.R34x, r.R34y}, R36{r.R36x, r.R36y}, R45{r.R45x, r.R45y}, R56{0, r.R56};
  const Vec working{-d.law.PC[i - 1], 0};  // the working force resists the slider along X
  const double scale = 100 + std::fabs(d.law.PC[i - 1]) + std::fabs(r.Mb) * 10;

  Balance link1;
  link1.Add(0, 0, -R16);
  link1.Add(s.B.X, s.B.Y, -R12);
  link1.AddTorque(-r.M12 + r.Mb - J1own * eps1);
  link1.Add(s.S1.X, s.S1.Y, Weight(G1) + Inertia(G1, s.S1));
  ExpectBalanced(link1, scale, "link 1 " + name);

  Balance block;
  block.Add(s.B.X, s.B.Y, R12);
  block.AddTorque(r.M12);
  block.Add(s.B.X, s.B.Y, -R23);
  block.Add(s.B.X, s.B.Y, Weight(G2) + Inertia(G2, s.B));
  ExpectBalanced(block, scale, "block 2 " + name);

  Balance crank3;
  crank3.Add(s.B.X, s.B.Y, R23);
  crank3.Add(s.B.X, s.B.Y, -R34);
  crank3.Add(s.XC, s.YC, -R36);
  crank3.Add(s.S3.X, s.S3.Y, Weight(G3) + Inertia(G3, s.S3));
  crank3.AddTorque(-JS3 * s.link3.epsilon);
  ExpectBalanced(crank3, scale, "link 3 " + name);

  Balance rod;
  rod.Add(s.B.X, s.B.Y, R34);
  rod.Add(s.D.X, s.D.Y, -R45);
  rod.Add(s.S4.X, s.S4.Y, Weight(G4) + Inertia(G4, s.S4));
  rod.AddTorque(-JS4 * s.link4.epsilon);
  ExpectBalanced(rod, scale, "rod 4 " + name);

  Balance slider;
  slider.Add(s.D.X, s.D.Y, R45);
  slider.Add(s.D.X, s.D.Y, -R56);
  slider.AddTorque(-r.M56);
  slider.Add(s.D.X, s.D.Y, Weight(G5) + Inertia(G5, s.D) + working);
  ExpectBalanced(slider, scale, "slider 5 " + name);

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
  ExpectBalanced(whole, scale, "mechanism " + name);

  // R12 is normal to link 1, which stands at its physical angle.
  EXPECT_NEAR(Fold180(r.Fi12 - s.link1.angle * 180 / kPiD), 90, 1e-3) << name;
  EXPECT_GE(r.R12, 0);
  EXPECT_NEAR(r.MbPower, r.Mb, 1e-4 * scale) << name;
}

}  // namespace forces_test
