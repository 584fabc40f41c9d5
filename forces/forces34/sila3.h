// Force analysis of linkage No. 3: crank 1 (AB) about A drives the block 2
// that slides along the rocker 3 about C; the rod 4 (DE) joins the rocker's
// end D to the slider 5 on the vertical line X = XE.
#pragma once

#include <array>
#include <cstdint>

#include "calclib.h"
#include "force_frame.h"

namespace forces34 {

// The MechanismState of No. 3, element by element from element 1.
struct Sila3State {
  std::int32_t mode = 0;                   // 1 (not used by the force programs)
  float T = 0;                             // 2
  calclib::AngleMotion crank;              // 3 .. 5
  float XC = 0, YC = 0, XE = 0, AB = 0;    // 6 .. 9
  float CD = 0, CS3 = 0, DE = 0, DS4 = 0;  // 10 .. 13
  calclib::PointMotion B, D, E, S3, S4;    // 14 .. 43
  calclib::AngleMotion link3, link4;       // 44 .. 49
};
static_assert(sizeof(Sila3State) == 49 * 4);

// One row of the reaction table of No. 3.
struct Sila3Row {
  bool singular = false;
  float R61x = 0, R61y = 0, R61 = 0, R12x = 0, R12y = 0, R12 = 0;
  float R23 = 0, Fi23 = 0, M23 = 0, R63x = 0, R63y = 0, R63 = 0;
  float R34x = 0, R34y = 0, R34 = 0, R45x = 0, R45y = 0, R45 = 0;
  float R65 = 0, M65 = 0, Mb = 0, MbPower = 0;
};

// The state that SILM3 reads and fills.
Sila3State& Sila3StateRecord();

// Kinematic model: X the crank angle (radians); Y receives VY of E.
void SILM3(float& X, float& Y);

class Sila3 : public forces::ForceMechanism {
 public:
  const forces::MechanismTexts& Texts() const override;
  bool CalculatePosition(const forces::ForceData& data, int i) override;
  void AppendReactionTables(const forces::ForceData& data, forces::Lines& report) const override;

  const Sila3Row& Row(int i) const { return rows_[i - 1]; }

 private:
  std::array<Sila3Row, forces::kMaxPositions> rows_{};
};

// The mechanism routine of No. 3.
void sila3();

}  // namespace forces34
