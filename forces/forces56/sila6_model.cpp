#include "sila6_model.h"

#include <array>
#include <cmath>

#include "model_position.h"
#include "reactions.h"

namespace forces56 {

using forces::ForceData;
using forces::kG;
using forces::kPi;

Sila6State& Sila6StateRecord() {
  static Sila6State state;
  return state;
}

void SILM6(float& X, float& Y) {
  using enum Sila6State::Dimension;
  Sila6State& s = Sila6StateRecord();
  const auto& d = s.dims;
  s.crank.angle = X;
  calclib::RFTB(s.T, d[kAB], s.crank, s.B);
  const calclib::PointMotion C{d[kXC], 0, 0, 0, 0, 0};
  calclib::LengthMotion BC;
  calclib::DPK(s.B, C, BC, s.link2);
  calclib::PRFB(d[kBD], s.B, s.link2, s.D);
  const calclib::LengthMotion rod4{d[kDF], 0, 0};
  const float side = 1;
  calclib::PRXB(s.D, rod4, d[kXF], side, s.link4, s.F);
  calclib::PRFB(BC.value, s.B, s.link2, s.C2);
  calclib::PRFB(d[kBS2], s.B, s.link2, s.S2);
  calclib::PRFB(d[kDS4], s.D, s.link4, s.S4);
  Y = s.F.VY;
}

bool SolvePositionNo6(const ForceData& data, int i, Sila6Row& r) {
  PlacePosition(Sila6StateRecord(), data, i, SILM6);
  const Sila6State& s = Sila6StateRecord();
  const float PC = data.law.PC[i - 1];
  const float G1 = data.G[0], G2 = data.G[1], G3 = data.G[2], G4 = data.G[3], G5 = data.G[4];
  const float JS2 = data.inertia[1], JS4 = data.inertia[2], J0 = data.J0();
  const calclib::PointMotion &B = s.B, &C2 = s.C2, &D = s.D, &F = s.F, &S2 = s.S2, &S4 = s.S4;
  // The model takes the crank's motion in its sense of rotation; the
  // crank's own inertia torque needs the physical (counter-clockwise) one.
  const float eps1 = s.T * s.crank.epsilon;
  // R23 is normal to the rod 2: R23x = tan(2*pi - phi2) * R23y, written
  // multiplied by cos(2*pi - phi2), so it stays finite when the rod is
  // vertical.
  const float turn = 2 * kPi - s.link2.angle;
  const float ct = std::cos(turn), st = std::sin(turn);

  // Unknowns: R16x, R16y, R12x, R12y, R23x, R23y, R36x, R36y, R24x, R24y,
  // R45x, R45y, R56x, Mb. Rows 1 to 3: the crank (X, Y, moments about A);
  // 4 to 6: the rod 2 (moments about S2); 7, 8: block 3; 9 to 11: the rod 4
  // (moments about S4); 12, 13: the slider (X, Y); 14: R23 normal to the
  // rod 2.
  constexpr int N = 14;
  std::array<float, N * N> A{};
  std::array<float, N> b{};
  auto a = [&A](int row, int col) -> float& { return A[(row - 1) + N * (col - 1)]; };
  a(1, 1) = 1;
  a(2, 2) = 1;
  a(1, 3) = 1, a(3, 3) = -B.Y, a(4, 3) = -1, a(6, 3) = B.Y - S2.Y;
  a(2, 4) = 1, a(3, 4) = B.X, a(5, 4) = -1, a(6, 4) = S2.X - B.X;
  a(4, 5) = 1, a(6, 5) = S2.Y - C2.Y, a(7, 5) = -1, a(14, 5) = ct;
  a(5, 6) = 1, a(6, 6) = C2.X - S2.X, a(8, 6) = -1, a(14, 6) = -st;
  a(7, 7) = 1;
  a(8, 8) = 1;
  a(4, 9) = 1, a(6, 9) = S2.Y - D.Y, a(9, 9) = -1, a(11, 9) = D.Y - S4.Y;
  a(5, 10) = 1, a(6, 10) = D.X - S2.X, a(10, 10) = -1, a(11, 10) = S4.X - D.X;
  a(9, 11) = 1, a(11, 11) = S4.Y - F.Y, a(12, 11) = -1;
  a(10, 12) = 1, a(11, 12) = F.X - S4.X, a(13, 12) = 1;
  a(12, 13) = 1;
  a(3, 14) = 1;

  b[0] = 0;
  b[1] = G1;
  b[2] = J0 * eps1;
  b[3] = G2 * S2.AX / kG;
  b[4] = (S2.AY / kG + 1) * G2;
  b[5] = JS2 * s.link2.epsilon;
  b[6] = 0;
  b[7] = G3;
  b[8] = G4 * S4.AX / kG;
  b[9] = (S4.AY / kG + 1) * G4;
  b[10] = JS4 * s.link4.epsilon;
  b[11] = 0;
  // The slider's weight and its inertia force along the guide.
  b[12] = PC - (F.AY / kG + 1) * G5;
  b[13] = 0;

  std::int32_t singular = 0;
  calclib::GAUSS(A, b, N, singular);
  r = Sila6Row{};
  if (singular != 0) {
    r.singular = true;
    return false;
  }
  r.R16x = b[0], r.R16y = b[1], r.R16 = forces::Magnitude(b[0], b[1]);
  r.R12x = b[2], r.R12y = b[3], r.R12 = forces::Magnitude(b[2], b[3]);
  r.R23x = b[4], r.R23y = b[5], r.R23 = forces::Magnitude(b[4], b[5]);
  r.R36x = b[6], r.R36y = b[7], r.R36 = forces::Magnitude(b[6], b[7]);
  r.R24x = b[8], r.R24y = b[9], r.R24 = forces::Magnitude(b[8], b[9]);
  r.R45x = b[10], r.R45y = b[11], r.R45 = forces::Magnitude(b[10], b[11]);
  r.R56x = b[12], r.Mb = b[13];
  return true;
}

}  // namespace forces56
