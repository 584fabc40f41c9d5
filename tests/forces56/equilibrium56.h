// Checks of one solved position of linkage No. 5 or No. 6 against the
// mechanics, written body by body in vector form (not from the program's
// coefficient table): every link is in equilibrium under its reactions,
// weight, working force and inertia (d'Alembert), the whole mechanism is
// in equilibrium with the frame, the reactions of the prismatic pairs are
// normal to their guides, and the power of all the forces gives the same
// balancing moment.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

#include "force_frame.h"
#include "sila5_model.h"
#include "sila6_model.h"

namespace forces56_test {

using forces::ForceData;

constexpr double g = 9.81;

struct Vec {
  double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a) { return {-a.x, -a.y}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

inline Vec At(const calclib::PointMotion& p) { return {p.X, p.Y}; }
inline Vec VelocityOf(const calclib::PointMotion& p) { return {p.VX, p.VY}; }
inline Vec AccelerationOf(const calclib::PointMotion& p) { return {p.AX, p.AY}; }

// The sum of forces and of moments about the origin on one body.
struct Balance {
  Vec force;
  double moment = 0;
  void Add(Vec at, Vec f) {
    force = force + f;
    moment += at.x * f.y - at.y * f.x;
  }
  void AddTorque(double m) { moment += m; }
};

// The weight and the inertia force of a mass moving with point p.
inline Vec WeightAndInertia(double weight, const calclib::PointMotion& p) {
  return {-weight / g * p.AX, -weight - weight / g * p.AY};
}

// The power of the weight and the inertia force of a mass moving with p.
inline double PowerOf(double weight, const calclib::PointMotion& p) {
  return Dot(WeightAndInertia(weight, p), VelocityOf(p));
}

inline void ExpectBalanced(const Balance& b, double scale, const std::string& what) {
  EXPECT_NEAR(b.force.x, 0, 2e-4 * scale) << what << " X";
  EXPECT_NEAR(b.force.y, 0, 2e-4 * scale) << what << " Y";
  EXPECT_NEAR(b.moment, 0, 2e-4 * scale) << what << " moment";
}

// The physical (counter-clockwise) angular velocity and acceleration of the
// crank: the law of motion is given in the sense of rotation T.
inline double CrankOmega(const ForceData& d, int i) { return d.T * d.law.OM[i - 1]; }
inline double CrankEpsilon(const ForceData& d, int i) { return d.T * d.law.EP[i - 1]; }

// The sum of the powers divided by the speed, and the sum of their sizes.
inline double SumOf(std::span<const double> terms, double speed, double* gross) {
  double sum = 0, size = 0;
  for (double t : terms) sum += t, size += std::fabs(t);
  if (gross != nullptr) *gross = size / std::fabs(speed);
  return sum / speed;
}

// The balancing moment of No. 5 from the power balance: the moment's power
// and the power of every weight, the working force and every inertia force
// and torque add up to zero. The crank's rotating inertia is J0 less its
// centre of mass's share about A, which the inertia force at S1 carries.
// `gross`, when given, receives the sum of the magnitudes of the terms
// divided by the speed: the size below which single precision loses the
// moment.
inline double PowerBalanceMomentNo5(const ForceData& d, int i, const forces56::Sila5State& s,
                                    double* gross = nullptr) {
  const auto [G1, G2, G3, G4, G5] = d.G;
  const double JS2 = d.inertia[1];
  const double AS1 = d.dims[4];
  const double J1 = d.J0() - G1 / g * AS1 * AS1;
  const double w1 = CrankOmega(d, i), e1 = CrankEpsilon(d, i);
  const double PC = d.law.PC[i - 1];
  const double terms[] = {
      -J1 * e1 * w1,
      PowerOf(G1, s.S1),
      -JS2 * s.link3.epsilon * s.link3.omega,
      PowerOf(G2, s.S2),
      PowerOf(G4, s.C),  // block 4 moves with C
      // The slider moves with the ordinate of C; the working force pushes +y.
      (PC - G5 - G5 / g * s.C.AY) * s.C.VY,
  };
  (void)G3;  // block 3 turns about the fixed D: its weight does no work
  return -SumOf(terms, w1, gross);
}

inline double PowerBalanceMomentNo6(const ForceData& d, int i, const forces56::Sila6State& s,
                                    double* gross = nullptr) {
  const auto [G1, G2, G3, G4, G5] = d.G;
  const double JS2 = d.inertia[1], JS4 = d.inertia[2];
  const double w1 = CrankOmega(d, i), e1 = CrankEpsilon(d, i);
  const double PC = d.law.PC[i - 1];
  const double terms[] = {
      // The crank's centre of mass is on the axis: all of J0 turns about A.
      -d.J0() * e1 * w1, -JS2 * s.link2.epsilon * s.link2.omega,
      PowerOf(G2, s.S2), -JS4 * s.link4.epsilon * s.link4.omega,
      PowerOf(G4, s.S4), (PC - G5 - G5 / g * s.F.AY) * s.F.VY,
  };
  (void)G1, (void)G3;  // at the fixed A and C
  return -SumOf(terms, w1, gross);
}

inline double ScaleOf(const ForceData& d, int i, double mb) {
  double weights = 0;
  for (float w : d.G) weights += std::fabs(w);
  return 100 + weights + std::fabs(d.law.PC[i - 1]) + std::fabs(mb) * 10;
}

// Solves position i of No. 5 and checks it; `name` labels the failures.
inline void ExpectEquilibriumNo5(const ForceData& d, int i, const std::string& name) {
  forces56::Sila5Row r;
  ASSERT_TRUE(forces56::SolvePositionNo5(d, i, r)) << name;
  const forces56::Sila5State& s = forces56::Sila5StateRecord();
  const auto [G1, G2, G3, G4, G5] = d.G;
  const double JS2 = d.inertia[1];
  const double AS1 = d.dims[4], XE = d.dims[2], XS5 = d.dims[7];
  const double J1 = d.J0() - G1 / g * AS1 * AS1;
  const double e1 = CrankEpsilon(d, i), PC = d.law.PC[i - 1];
  const Vec R16{r.R16x, r.R16y}, R12{r.R12x, r.R12y}, R23{r.R23x, r.R23y};
  const Vec R36{r.R36x, r.R36y}, R24{r.R24x, r.R24y}, R45{0, r.R45y};
  const Vec D{d.dims[0], d.dims[1]};
  const double scale = ScaleOf(d, i, r.Mb);
  // The slider: its weight and inertia at S5, the working force on its
  // guide line, the reaction of block 4 at C.
  const Vec S5{XS5, s.C.Y}, E{XE, s.C.Y};
  const Vec slider5Load = WeightAndInertia(G5, calclib::PointMotion{0, 0, 0, 0, 0, s.C.AY});

  Balance crank;
  crank.Add({0, 0}, R16);
  crank.Add(At(s.B), R12);
  crank.Add(At(s.S1), WeightAndInertia(G1, s.S1));
  crank.AddTorque(r.Mb - J1 * e1);
  ExpectBalanced(crank, scale, "crank 1 " + name);

  Balance rod;
  rod.Add(At(s.B), -R12);
  rod.Add(At(s.D2), R23);
  rod.Add(At(s.C), R24);
  rod.Add(At(s.S2), WeightAndInertia(G2, s.S2));
  rod.AddTorque(-JS2 * s.link3.epsilon);
  ExpectBalanced(rod, scale, "rod 2 " + name);

  Balance block3;
  block3.Add(D, -R23);
  block3.Add(D, R36);
  block3.Add(D, {0, -G3});
  ExpectBalanced(block3, scale, "block 3 " + name);

  Balance block4;
  block4.Add(At(s.C), -R24);
  block4.Add(At(s.C), R45);
  block4.Add(At(s.C), WeightAndInertia(G4, s.C));
  ExpectBalanced(block4, scale, "block 4 " + name);

  Balance slider;
  slider.Add(At(s.C), -R45);
  slider.Add(E, {0, PC});
  slider.Add(S5, slider5Load);
  slider.AddTorque(r.M56);
  ExpectBalanced(slider, scale, "slider 5 " + name);

  // The frame holds everything: its reactions at A and D and the guide's
  // couple against all the loads and inertia of the moving links.
  Balance whole;
  whole.Add({0, 0}, R16);
  whole.Add(D, R36);
  whole.AddTorque(r.M56 + r.Mb - J1 * e1 - JS2 * s.link3.epsilon);
  whole.Add(At(s.S1), WeightAndInertia(G1, s.S1));
  whole.Add(At(s.S2), WeightAndInertia(G2, s.S2));
  whole.Add(D, {0, -G3});
  whole.Add(At(s.C), WeightAndInertia(G4, s.C));
  whole.Add(E, {0, PC});
  whole.Add(S5, slider5Load);
  ExpectBalanced(whole, scale, "mechanism " + name);

  // The rod's point at D is D; R23 is normal to the rod (pair 2-3), R45
  // to the horizontal guide of block 4 (pair 4-5).
  EXPECT_NEAR(s.D2.X, D.x, 1e-5) << name;
  EXPECT_NEAR(s.D2.Y, D.y, 1e-5) << name;
  EXPECT_NEAR(Dot(R23, {std::cos(s.link3.angle), std::sin(s.link3.angle)}), 0, 2e-4 * scale) << name;
  EXPECT_NEAR(r.R23, std::hypot(R23.x, R23.y), 1e-3 + 1e-5 * r.R23) << name;
  // The balancing moment from the power balance.
  EXPECT_NEAR(r.Mb, PowerBalanceMomentNo5(d, i, s), 1e-4 * scale) << name << " Mb";
}

// Solves position i of No. 6 and checks it.
inline void ExpectEquilibriumNo6(const ForceData& d, int i, const std::string& name) {
  forces56::Sila6Row r;
  ASSERT_TRUE(forces56::SolvePositionNo6(d, i, r)) << name;
  const forces56::Sila6State& s = forces56::Sila6StateRecord();
  const auto [G1, G2, G3, G4, G5] = d.G;
  const double JS2 = d.inertia[1], JS4 = d.inertia[2];
  const double e1 = CrankEpsilon(d, i), PC = d.law.PC[i - 1];
  const Vec R16{r.R16x, r.R16y}, R12{r.R12x, r.R12y}, R23{r.R23x, r.R23y};
  const Vec R36{r.R36x, r.R36y}, R24{r.R24x, r.R24y}, R45{r.R45x, r.R45y}, R56{r.R56x, 0};
  const Vec C{d.dims[4], 0};
  const double scale = ScaleOf(d, i, r.Mb);

  Balance crank;  // centre of mass at A
  crank.Add({0, 0}, R16);
  crank.Add(At(s.B), R12);
  crank.Add({0, 0}, {0, -G1});
  crank.AddTorque(r.Mb - d.J0() * e1);
  ExpectBalanced(crank, scale, "crank 1 " + name);

  Balance rod2;
  rod2.Add(At(s.B), -R12);
  rod2.Add(At(s.C2), R23);
  rod2.Add(At(s.D), R24);
  rod2.Add(At(s.S2), WeightAndInertia(G2, s.S2));
  rod2.AddTorque(-JS2 * s.link2.epsilon);
  ExpectBalanced(rod2, scale, "rod 2 " + name);

  Balance block3;
  block3.Add(C, -R23);
  block3.Add(C, R36);
  block3.Add(C, {0, -G3});
  ExpectBalanced(block3, scale, "block 3 " + name);

  Balance rod4;
  rod4.Add(At(s.D), -R24);
  rod4.Add(At(s.F), R45);
  rod4.Add(At(s.S4), WeightAndInertia(G4, s.S4));
  rod4.AddTorque(-JS4 * s.link4.epsilon);
  ExpectBalanced(rod4, scale, "rod 4 " + name);

  Balance slider;
  slider.Add(At(s.F), -R45);
  slider.Add(At(s.F), R56);
  slider.Add(At(s.F), Vec{0, PC} + WeightAndInertia(G5, s.F));
  ExpectBalanced(slider, scale, "slider 5 " + name);

  Balance whole;
  whole.Add({0, 0}, R16);
  whole.Add(C, R36);
  whole.Add(At(s.F), R56);
  whole.AddTorque(r.Mb - d.J0() * e1 - JS2 * s.link2.epsilon - JS4 * s.link4.epsilon);
  whole.Add({0, 0}, {0, -G1});
  whole.Add(At(s.S2), WeightAndInertia(G2, s.S2));
  whole.Add(C, {0, -G3});
  whole.Add(At(s.S4), WeightAndInertia(G4, s.S4));
  whole.Add(At(s.F), Vec{0, PC} + WeightAndInertia(G5, s.F));
  ExpectBalanced(whole, scale, "mechanism " + name);

  // The rod's point at C is C; R23 is normal to the rod 2; the slider's
  // guide is vertical and F stays on it.
  EXPECT_NEAR(s.C2.X, C.x, 1e-5) << name;
  EXPECT_NEAR(s.C2.Y, C.y, 1e-5) << name;
  EXPECT_NEAR(s.F.X, d.dims[7], 1e-6) << name;
  EXPECT_NEAR(Dot(R23, {std::cos(s.link2.angle), std::sin(s.link2.angle)}), 0, 2e-4 * scale) << name;
  EXPECT_NEAR(r.Mb, PowerBalanceMomentNo6(d, i, s), 1e-4 * scale) << name << " Mb";
}

}  // namespace forces56_test
