// An independent model of linkages No. 5 to No. 9 for the dynamics tests:
// every moving body placed from the geometry of the linkage in double
// precision (closed form), its speeds by central differences, and the
// dynamic model from its definition: the kinetic energy of the bodies and
// the power of the weights and of the resistance force. It calls nothing of
// the programs.
//
// The bodies are those whose motion carries energy: each link's mass at its
// centre of mass with its central moment of inertia, a block's mass at the
// point it moves with (the blocks' own rotation is not counted, nor a body
// resting on a fixed pivot).
#pragma once

#include <array>
#include <vector>

namespace dyn59 {

struct Point {
  double x = 0, y = 0;
};

// The data of one calculation: dimensions in hand-over order, as the
// programs store them.
//   No. 5: XD, YD, XE, AB, AS1, BC, BS2, XS5
//   No. 6: AB, AS1, BD, BS2, XC, DF, DS4, XF
//   No. 7: OA, AC, AS2, XA, OS1
//   No. 8: OA, OB, BC, BS3, CD, CS4, A, OS1
//   No. 9: OA, OC, AB, CB, BD, ED, A, OS1, AS2, CS3, DS4
// JS holds the linkage's central moments in their order (No. 5 JS1 JS2;
// No. 6 JS1 JS2 JS4; No. 7 JS1 JS2; No. 8 JS1 JS3 JS4; No. 9 JS1 .. JS4).
struct Linkage59 {
  int mechanism = 5;
  std::vector<double> dims;
  double T = 1;
  std::array<double, 5> G{};
  std::vector<double> JS;
  double JR = 0, JM = 0;
};

// One moving body at an input angle.
struct Body {
  double mass = 0;     // kg
  Point centre;        // where its mass moves (and its weight acts)
  double J = 0;        // central moment of inertia
  double angle = 0;    // the link's angle (radians), when J is not 0
  bool input = false;  // part of the input link (constant reduced inertia)
};

// The linkage at the input angle psi (radians, counted in the sense of
// rotation, as the reports list it; the crank stands at T x psi).
struct Placement {
  std::vector<Body> bodies;
  Point loaded;       // where the resistance force acts
  Point load;         // its direction (unit vector)
  double output = 0;  // the output coordinate: slider 5 along its guide
};
Placement PlaceAt(const Linkage59& data, double psi);

// The variable part of the reduced moment of inertia: sum of m v^2 + J w^2
// over the bodies that are not the input link (v, w per unit psi).
double ReducedInertia(const Linkage59& data, double psi);
// Its derivative with respect to psi.
double ReducedInertiaSlope(const Linkage59& data, double psi);
// The constant part: JR + JM + the input link's moment about its pivot.
double ConstantInertia(const Linkage59& data);
// The reduced moment of the weights and of the resistance force PC.
double ReducedMoment(const Linkage59& data, double psi, double pc);
// The output coordinate and its rate per unit psi (zero at the extreme
// positions).
double Output(const Linkage59& data, double psi);
double OutputSpeed(const Linkage59& data, double psi);
// No. 7: the vertical speed per unit psi of the rod's own point B2 that
// stands on slider 5's line (not the slider's speed).
double RodPointB2Speed(const Linkage59& data, double psi);

}  // namespace dyn59
