// Linkage No. 5: crank 1 (AB) about A drives the rod 2, hinged at B, which
// slides through the block 3 that swivels about the fixed pivot D; the rod's
// point C (BC beyond B) carries the block 4, which slides horizontally in
// the slider 5 on the vertical line X = XE. The kinematic model and the
// equilibrium of the links in one position.
#pragma once

#include <array>
#include <cstdint>

#include "calclib.h"
#include "force_frame.h"

namespace forces56 {

// The MechanismState of No. 5, element by element from element 1.
struct Sila5State {
  enum Dimension { kXD, kYD, kXE, kAB, kAS1, kBC, kBS2, kXS5 };
  std::int32_t mode = 0;        // 1 (not used by the force programs)
  float T = 0;                  // 2
  calclib::AngleMotion crank;   // 3 .. 5, in the sense of rotation
  std::array<float, 8> dims{};  // 6 .. 13: XD, YD, XE, AB, AS1, BC, BS2, XS5
  calclib::PointMotion B, C;    // 14 .. 25
  calclib::PointMotion D2;      // 26 .. 31: the rod's point at D
  calclib::PointMotion S1, S2;  // 32 .. 43
  calclib::AngleMotion link3;   // 44 .. 46: the rod and block 3, direction D -> B
  float unused[3] = {};         // 47 .. 49
};
static_assert(sizeof(Sila5State) == 49 * 4);

// One row of the reaction table of No. 5. R16, R12 act on the crank, R23
// and R24 on the rod, R36 on block 3, R45 on block 4 (vertical), M56 is the
// couple of the guide on the slider, Mb the balancing moment on the crank
// (counter-clockwise positive).
struct Sila5Row {
  bool singular = false;
  float R16x = 0, R16y = 0, R16 = 0, R12x = 0, R12y = 0, R12 = 0;
  float R23x = 0, R23y = 0, R23 = 0, R36x = 0, R36y = 0, R36 = 0;
  float R24x = 0, R24y = 0, R24 = 0, R45y = 0, M56 = 0, Mb = 0;
};

// The state that SILM5 reads and fills.
Sila5State& Sila5StateRecord();

// Kinematic model: X the crank angle (radians); Y receives VY of C.
void SILM5(float& X, float& Y);

// The crank's inertia about its centre of mass S1: J0 holds the crank's
// mass term G1/g*AS1^2 about A, which the inertia force at S1 carries here.
float CrankInertiaAboutS1No5(const forces::ForceData& data);

// Solves position i (1 .. S) of `data` into `row`; false when the system is
// singular.
bool SolvePositionNo5(const forces::ForceData& data, int i, Sila5Row& row);

}  // namespace forces56
