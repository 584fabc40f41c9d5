// Linkage No. 6: crank 1 (AB) about A, its centre of mass on the axis A,
// drives the rod 2 (BD), hinged at B, which slides through the block 3 that
// swivels about the fixed pivot C on the x axis; the rod 4 (DF) joins the
// rod's point D to the slider 5 on the vertical line X = XF. The kinematic
// model and the equilibrium of the links in one position.
#pragma once

#include <array>
#include <cstdint>

#include "calclib.h"
#include "force_frame.h"

namespace forces56 {

// The MechanismState of No. 6, element by element from element 1.
struct Sila6State {
  enum Dimension { kAB, kAS1, kBD, kBS2, kXC, kDF, kDS4, kXF };
  std::int32_t mode = 0;              // 1 (not used by the force programs)
  float T = 0;                        // 2
  calclib::AngleMotion crank;         // 3 .. 5, in the sense of rotation
  std::array<float, 8> dims{};        // 6 .. 13: AB, AS1, BD, BS2, XC, DF, DS4, XF
  calclib::PointMotion B;             // 14 .. 19
  calclib::PointMotion C2;            // 20 .. 25: the rod's point at C
  calclib::PointMotion D, F, S2, S4;  // 26 .. 49
  calclib::AngleMotion link2;         // 50 .. 52: direction B -> C
  calclib::AngleMotion link4;         // 53 .. 55
};
static_assert(sizeof(Sila6State) == 55 * 4);

// One row of the reaction table of No. 6. R16, R12 act on the crank, R23
// and R24 on the rod 2, R36 on block 3, R45 on the rod 4, R56 on the slider
// (horizontal), Mb the balancing moment on the crank (counter-clockwise
// positive).
struct Sila6Row {
  bool singular = false;
  float R16x = 0, R16y = 0, R16 = 0, R12x = 0, R12y = 0, R12 = 0;
  float R23x = 0, R23y = 0, R23 = 0, R36x = 0, R36y = 0, R36 = 0;
  float R24x = 0, R24y = 0, R24 = 0, R45x = 0, R45y = 0, R45 = 0;
  float R56x = 0, Mb = 0;
};

// The state that SILM6 reads and fills.
Sila6State& Sila6StateRecord();

// Kinematic model: X the crank angle (radians); Y receives VY of F.
void SILM6(float& X, float& Y);

// Solves position i (1 .. S) of `data` into `row`; false when the system is
// singular.
bool SolvePositionNo6(const forces::ForceData& data, int i, Sila6Row& row);

}  // namespace forces56
