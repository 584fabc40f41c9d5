#include "sila5_model.h"

#include <array>
#include <cmath>

#include "model_position.h"
#include "reactions.h"

namespace forces56 {

using forces::ForceData;
using forces::kG;
using forces::kPi;

Sila5State& Sila5StateRecord() {
  static Sila5State state;
  return state;
}

void SILM5(float& X, float& Y) {
  using enum Sila5State::Dimension;
  Sila5State& s = Sila5StateRecord();
  const auto& d = s.dims;
  s.crank.angle = X;
  calclib::RFTB(s.T, d[kAB], s.crank, s.B);
  const calclib::PointMotion D{d[kXD], d[kYD], 0, 0, 0, 0};
  calclib::LengthMotion DB;
  calclib::DPK(D, s.B, DB, s.link3);
  calclib::PRFB(d[kBC], s.B, s.link3, s.C);
  // From B towards D: the rod's point that stands at D now, and S2.
  const calclib::AngleMotion towardsD{s.link3.angle + kPi, s.link3.omega, s.link3.epsilon};
  calclib::PRFB(DB.value, s.B, towardsD, s.D2);
  calclib::RFTB(s.T, d[kAS1], s.crank, s.S1);
  calclib::PRFB(d[kBS2], s.B, towardsD, s.S2);
  Y = s.C.VY;
}

float CrankInertiaAboutS1No5(const ForceData& data) {
  const float G1 = data.G[0], AS1 = data.dims[Sila5State::kAS1];
  return data.J0() - G1 / kG * AS1 * AS1;
}

bool SolvePositionNo5(const ForceData& data, int i, Sila5Row& r) {
  using enum Sila5State::Dimension;
  PlacePosition(Sila5StateRecord(), data, i, SILM5);
  const Sila5State& s = Sila5StateRecord();
  const float PC = data.law.PC[i - 1];
  const float G1 = data.G[0], G2 = data.G[1], G3 = data.G[2], G4 = data.G[3], G5 = data.G[4];
  const float JS2 = data.inertia[1];
  const calclib::PointMotion &B = s.B, &C = s.C, &D2 = s.D2, &S1 = s.S1, &S2 = s.S2;
  // The model takes the crank's motion in its sense of rotation; the
  // crank's own inertia torque needs the physical (counter-clockwise) one.
  const float eps1 = s.T * s.crank.epsilon;
  // R23 is normal to the rod: along psi = phi3 - pi/2. The condition
  // R23y = tan(psi) * R23x is written multiplied by cos(psi), so it stays
  // finite when the rod is horizontal.
  const float psi = s.link3.angle - kPi / 2;
  const float cp = std::cos(psi), sp = std::sin(psi);

  // Unknowns: R16x, R16y, R12x, R12y, R23x, R23y, R36x, R36y, R24x, R24y,
  // R45y, M56, Mb. Rows 1 to 3: the crank (X, Y, moments about S1); 4 to 6:
  // the rod (X, Y, moments about S2); 7: R23 normal to the rod; 8, 9: block
  // 3 (X, Y); 10, 11: block 4 (X, Y); 12, 13: the slider (Y, moments).
  constexpr int N = 13;
  std::array<float, N * N> A{};
  std::array<float, N> b{};
  auto a = [&A](int row, int col) -> float& { return A[(row - 1) + N * (col - 1)]; };
  a(1, 1) = 1, a(3, 1) = S1.Y;
  a(2, 2) = 1, a(3, 2) = -S1.X;
  a(1, 3) = 1, a(3, 3) = S1.Y - B.Y, a(4, 3) = -1, a(6, 3) = B.Y - S2.Y;
  a(2, 4) = 1, a(3, 4) = B.X - S1.X, a(5, 4) = -1, a(6, 4) = S2.X - B.X;
  a(4, 5) = 1, a(6, 5) = S2.Y - D2.Y, a(7, 5) = -sp, a(8, 5) = -1;
  a(5, 6) = 1, a(6, 6) = D2.X - S2.X, a(7, 6) = cp, a(9, 6) = -1;
  a(8, 7) = 1;
  a(9, 8) = 1;
  a(4, 9) = 1, a(6, 9) = S2.Y - C.Y, a(10, 9) = 1;
  a(5, 10) = 1, a(6, 10) = C.X - S2.X, a(11, 10) = -1;
  a(11, 11) = 1, a(12, 11) = 1, a(13, 11) = s.dims[kXS5] - C.X;
  a(13, 12) = 1;
  a(3, 13) = 1;

  b[0] = G1 * S1.AX / kG;
  b[1] = (S1.AY / kG + 1) * G1;
  b[2] = CrankInertiaAboutS1No5(data) * eps1;
  b[3] = G2 * S2.AX / kG;
  b[4] = (S2.AY / kG + 1) * G2;
  b[5] = JS2 * s.link3.epsilon;
  b[6] = 0;
  b[7] = 0;
  b[8] = G3;
  b[9] = -C.AX * G4 / kG;
  b[10] = (C.AY / kG + 1) * G4;
  b[11] = PC - (C.AY / kG + 1) * G5;
  b[12] = (s.dims[kXS5] - s.dims[kXE]) * PC;

  std::int32_t singular = 0;
  calclib::GAUSS(A, b, N, singular);
  r = Sila5Row{};
  if (singular != 0) {
    r.singular = true;
    return false;
  }
  r.R16x = b[0], r.R16y = b[1], r.R16 = forces::Magnitude(b[0], b[1]);
  r.R12x = b[2], r.R12y = b[3], r.R12 = forces::Magnitude(b[2], b[3]);
  r.R23x = b[4], r.R23y = b[5], r.R23 = forces::Magnitude(b[4], b[5]);
  r.R36x = b[6], r.R36y = b[7], r.R36 = forces::Magnitude(b[6], b[7]);
  r.R24x = b[8], r.R24y = b[9], r.R24 = forces::Magnitude(b[8], b[9]);
  r.R45y = b[10], r.M56 = b[11], r.Mb = b[12];
  return true;
}

}  // namespace forces56
