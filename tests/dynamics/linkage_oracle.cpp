#include "linkage_oracle.h"

#include <cmath>

namespace dyntest {
namespace {

constexpr double kG = 9.81;
constexpr double kStep = 1e-6;

Vec Add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec Scale(Vec a, double k) { return {a.x * k, a.y * k}; }
Vec Along(double angle, double length) { return {length * std::cos(angle), length * std::sin(angle)}; }
double Norm2(Vec a) { return a.x * a.x + a.y * a.y; }

// Brings an angle near a reference so that differences stay small.
double Near(double angle, double reference) {
  while (angle - reference > M_PI) angle -= 2 * M_PI;
  while (angle - reference < -M_PI) angle += 2 * M_PI;
  return angle;
}

Pose PoseNo3(const LinkageData& d, double phi) {
  const double XC = d.dims[0], YC = d.dims[1], XE = d.dims[2], AB = d.dims[3], CD = d.dims[4],
               CS3 = d.dims[5], DE = d.dims[6], DS4 = d.dims[7];
  Pose p;
  const Vec C{XC, YC};
  p.B = Along(phi, AB);
  p.angle3 = std::atan2(p.B.y - C.y, p.B.x - C.x);
  const Vec D = Add(C, Along(p.angle3, CD));
  // E lies on x = XE below D.
  const double dx = XE - D.x;
  const double dy = -std::sqrt(DE * DE - dx * dx);
  p.slider5 = {XE, D.y + dy};
  p.angle4 = std::atan2(dy, dx);
  p.S3 = Add(C, Along(p.angle3, CS3));
  p.S4 = Add(D, Along(p.angle4, DS4));
  p.S1 = {0, 0};
  return p;
}

Pose PoseNo4(const LinkageData& d, double phi) {
  const double XC = d.dims[0], YC = d.dims[1], YD = d.dims[2], AS1 = d.dims[3], CB = d.dims[4],
               CS3 = d.dims[5], BD = d.dims[6], BS4 = d.dims[7];
  Pose p;
  const Vec C{XC, YC};
  const Vec u = Along(phi, 1.0);
  // B on the line through A along u, at distance CB from C, forward branch.
  const double proj = u.x * C.x + u.y * C.y;
  const double s = proj + std::sqrt(proj * proj + CB * CB - Norm2(C));
  p.B = Scale(u, s);
  p.angle3 = std::atan2(p.B.y - C.y, p.B.x - C.x);
  // D on y = YD, to the right of B.
  const double dy = YD - p.B.y;
  const double dx = std::sqrt(BD * BD - dy * dy);
  p.slider5 = {p.B.x + dx, YD};
  p.angle4 = std::atan2(dy, dx);
  p.S1 = Along(phi, AS1);
  p.S3 = Add(C, Along(p.angle3, CS3));
  p.S4 = Add(p.B, Along(p.angle4, BS4));
  return p;
}

Vec Rate(Vec plus, Vec minus, double h) { return Scale(Sub(plus, minus), 1.0 / (2 * h)); }

}  // namespace

Pose PoseAt(const LinkageData& data, double phi) {
  return data.mechanism == 3 ? PoseNo3(data, phi) : PoseNo4(data, phi);
}

Transfer TransferAt(const LinkageData& data, double psi) {
  const double h = kStep;
  const Pose at = PoseAt(data, data.T * psi);
  const Pose plus = PoseAt(data, data.T * (psi + h));
  const Pose minus = PoseAt(data, data.T * (psi - h));
  Transfer t;
  t.pose = at;
  t.vB = Rate(plus.B, minus.B, h);
  t.v5 = Rate(plus.slider5, minus.slider5, h);
  t.vS1 = Rate(plus.S1, minus.S1, h);
  t.vS3 = Rate(plus.S3, minus.S3, h);
  t.vS4 = Rate(plus.S4, minus.S4, h);
  t.w3 = (Near(plus.angle3, at.angle3) - Near(minus.angle3, at.angle3)) / (2 * h);
  t.w4 = (Near(plus.angle4, at.angle4) - Near(minus.angle4, at.angle4)) / (2 * h);
  return t;
}

double ReducedInertia(const LinkageData& data, double psi) {
  const Transfer t = TransferAt(data, psi);
  const double m2 = data.G[1] / kG, m3 = data.G[2] / kG, m4 = data.G[3] / kG, m5 = data.G[4] / kG;
  // Slider 2 moves with B; links 3 and 4 translate with their centres and
  // turn; slider 5 translates.
  return m2 * Norm2(t.vB) + m3 * Norm2(t.vS3) + data.JS[1] * t.w3 * t.w3 + m4 * Norm2(t.vS4) +
         data.JS[2] * t.w4 * t.w4 + m5 * Norm2(t.v5);
}

double ReducedInertiaSlope(const LinkageData& data, double psi) {
  const double h = 1e-4;
  return (ReducedInertia(data, psi + h) - ReducedInertia(data, psi - h)) / (2 * h);
}

double ReducedMoment(const LinkageData& data, double psi, double pc) {
  const Transfer t = TransferAt(data, psi);
  // Weights act downwards at the centres of mass; the resistance acts on
  // slider 5 along its guide: +y on No. 3's vertical guide, -x on No. 4's.
  double moment = -data.G[1] * t.vB.y - data.G[2] * t.vS3.y - data.G[3] * t.vS4.y - data.G[4] * t.v5.y -
                  data.G[0] * t.vS1.y;
  moment += data.mechanism == 3 ? pc * t.v5.y : -pc * t.v5.x;
  return moment;
}

double ConstantInertia(const LinkageData& data) {
  double input = data.JS[0];
  if (data.mechanism == 4) input += data.G[0] / kG * data.dims[3] * data.dims[3];
  return data.JR + data.JM + input;
}

double SliderSpeed(const LinkageData& data, double psi) {
  const Transfer t = TransferAt(data, psi);
  return data.mechanism == 3 ? t.v5.y : t.v5.x;
}

}  // namespace dyntest
