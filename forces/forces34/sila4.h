// Force analysis of linkage No. 4: the slotted link 1 about A is the input
// link; the block 2 slides along it and is hinged at B to link 3 (CB) about
// C; the rod 4 (BD) joins B to the slider 5 on the horizontal line Y = YD.
#pragma once

#include <array>
#include <cstdint>

#include "calclib.h"
#include "force_frame.h"

namespace forces34 {

// The MechanismState of No. 4, element by element from element 1.
struct Sila4State {
  std::int32_t mode = 0;                   // 1 (not used by the force programs)
  float T = 0;                             // 2
  calclib::AngleMotion link1;              // 3 .. 5, counter-clockwise positive
  float XC = 0, YC = 0, YD = 0, AS1 = 0;   // 6 .. 9
  float CB = 0, CS3 = 0, BD = 0, BS4 = 0;  // 10 .. 13
  calclib::PointMotion B, D, S1, S3, S4;   // 14 .. 43
  calclib::AngleMotion link3, link4;       // 44 .. 49
};
static_assert(sizeof(Sila4State) == 49 * 4);

// One row of the reaction table of No. 4.
struct Sila4Row {
  bool singular = false;
  float R16x = 0, R16y = 0, R16 = 0, R12 = 0, Fi12 = 0, M12 = 0;
  float R23x = 0, R23y = 0, R23 = 0, R34x = 0, R34y = 0, R34 = 0;
  float R36x = 0, R36y = 0, R36 = 0, R45x = 0, R45y = 0, R45 = 0;
  float R56 = 0, M56 = 0, Mb = 0, MbPower = 0;
};

// The state that SILM4 reads and fills.
Sila4State& Sila4StateRecord();

// Kinematic model: X the angle of link 1 (radians); Y receives VX of D.
void SILM4(float& X, float& Y);

class Sila4 : public forces::ForceMechanism {
 public:
  const forces::MechanismTexts& Texts() const override;
  bool CalculatePosition(const forces::ForceData& data, int i) override;
  void AppendReactionTables(const forces::ForceData& data, forces::Lines& report) const override;

  const Sila4Row& Row(int i) const { return rows_[i - 1]; }

 private:
  std::array<Sila4Row, forces::kMaxPositions> rows_{};
};

// The mechanism routine of No. 4.
void sila4();

}  // namespace forces34
