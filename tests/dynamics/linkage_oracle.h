// An independent model of linkages No. 3 and No. 4 for the dynamics tests:
// positions from the geometry of the linkage in double precision (closed
// form), derivatives by central differences, and the dynamic model from its
// physical definition (kinetic energy of every moving body, power of the
// weights and of the resistance force). It calls nothing of the programs.
#pragma once

#include <array>

namespace dyntest {

struct Vec {
  double x = 0, y = 0;
};

// Dimensions in the order they are typed and handed over:
// No. 3: XC, YC, XE, AB, CD, CS3, DE, DS4; No. 4: XC, YC, YD, AS1, CB, CS3, BD, BS4.
struct LinkageData {
  int mechanism = 3;
  std::array<double, 8> dims{};
  double T = 1;                // direction of rotation
  std::array<double, 5> G{};   // weights, N
  std::array<double, 3> JS{};  // JS1, JS3, JS4
  double JR = 0, JM = 0;
};

// The positions of the bodies for the physical crank angle phi (radians,
// counter-clockwise from the x axis).
struct Pose {
  Vec B;        // slider 2 (No. 3: crank pin; No. 4: pin of crank 3)
  Vec slider5;  // E (No. 3) or D (No. 4)
  Vec S1, S3, S4;
  double angle3 = 0, angle4 = 0;  // link 3 and link 4, radians (continuous near phi)
};
Pose PoseAt(const LinkageData& data, double phi);

// Transfer functions with respect to psi, the input angle counted in the
// sense of rotation (psi = T x phi), which is the angle the report lists.
struct Transfer {
  Pose pose;
  Vec vB, v5, vS1, vS3, vS4;
  double w3 = 0, w4 = 0;
};
Transfer TransferAt(const LinkageData& data, double psi);

// The variable part of the reduced moment of inertia: the sum of m v^2 and
// J w^2 over the moving bodies apart from the input link.
double ReducedInertia(const LinkageData& data, double psi);
// Its derivative with respect to psi (central difference).
double ReducedInertiaSlope(const LinkageData& data, double psi);
// The reduced moment of the weights and of the resistance force PC.
double ReducedMoment(const LinkageData& data, double psi, double pc);
// The constant part: JR + JM + the input link's moment about its pivot.
double ConstantInertia(const LinkageData& data);
// The velocity of slider 5 along its guide per unit psi (zero at the
// extreme positions).
double SliderSpeed(const LinkageData& data, double psi);

}  // namespace dyntest
