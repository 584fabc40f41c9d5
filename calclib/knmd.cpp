// Point modules and structural-group blocks: each takes the motion of known
// points and links and gives the motion (position, first and second
// derivative) of the next point, link or group.
//
// Every routine computes into local records and writes its outputs only when
// all results are finite numbers. A result that is not (coincident points, a
// reach beyond a guide, a singular system) means the linkage cannot be
// assembled there: the routine shows its failure lines and the program ends.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "calclib.h"
#include "console.h"
#include "cp866.h"

namespace calclib {

namespace {

float TwoPi() { return 2.0f * PI; }

// The common test for failure. A division by zero or the root of a negative number raises no error
// here; it yields an infinity or a NaN, which runs on through the later formulas until this check
// sees it.
bool AllFinite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}
bool Finite(const PointMotion& p) { return AllFinite({p.X, p.Y, p.VX, p.VY, p.AX, p.AY}); }
bool Finite(const AngleMotion& f) { return AllFinite({f.angle, f.omega, f.epsilon}); }
bool Finite(const LengthMotion& h) { return AllFinite({h.value, h.rate, h.accel}); }

// Rows 20 and 22: a group (or the slotted link) that cannot be assembled.
// A failure line on a row of its own: what stood there is cleared first.
void FailureLine(const std::string& text, std::int32_t row, std::int32_t col) {
  const std::int32_t first = 1, toTheEnd = 0;
  CLRSTR(row, first, toTheEnd);
  PLI(text, row, col, "$", "$");
}

// Control does not come back from here, so a caller that fails leaves its output arguments
// unwritten.
[[noreturn]] void GroupFailure(const char* row20, const char* row22, std::int32_t col) {
  FailureLine(cp866::Text(row20), 20, col);
  FailureLine(cp866::Text(row22), 22, col);
  EndOnFailure();
}

// The same lines for a block that has no failure text of its own.
[[noreturn]] void NamedGroupFailure(const char* name) {
  const std::string row20 = std::string("MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE ") + name;
  GroupFailure(row20.c_str(), "PAЗMEPЫ ЗAДAHЫ HEBEPHO", 6);
}

// Rows 5 and 6: a point module that meets a position it cannot handle.
[[noreturn]] void ModuleFailure(const char* row5, const char* row6) {
  FailureLine(cp866::Text(row5), 5, 5);
  FailureLine(cp866::Text(row6), 6, 5);
  EndOnFailure();
}

// The same lines for a module that has no failure text of its own.
[[noreturn]] void NamedModuleFailure(const char* name) {
  const std::string row5 = std::string("MOДУЛЬ ") + name + " ДЛЯ PACЧETA HE ГOДИTCЯ-";
  ModuleFailure(row5.c_str(), "CHИMИTE ЗAДAЧУ !");
}

// Solves the 2x2 system with columns (a11, a21), (a12, a22).
void Solve(float a11, float a21, float a12, float a22, float b1, float b2, float& x1, float& x2) {
  // SOLV2 takes the matrix by columns, so the first two entries belong to x1 and the last two to
  // x2. The equations are a11*x1 + a12*x2 = b1 and a21*x1 + a22*x2 = b2.
  const float a[4] = {a11, a21, a12, a22};
  const float b[2] = {b1, b2};
  float x[2];
  SOLV2(a, b, x);
  x1 = x[0];
  x2 = x[1];
}

// Raises an angle below 0 by 2*pi / lowers one above 2*pi.
float RaiseNegative(float a) { return a < 0.0f ? a + TwoPi() : a; }
// Each helper moves the angle by one turn at most, so the result lies in [0, 2*pi] only if the
// argument was no more than one turn outside it.
float LowerAboveTwoPi(float a) { return a > TwoPi() ? a - TwoPi() : a; }

// The x and y of a LinkVector, formed from its distance and direction.
struct VectorParts {
  // Here vx and vy are the position components of the vector. The similarly named VX and VY of
  // LinkVector are velocities, and the blocks below use both in the same formulas.
  float vx, vy, s0, c0;
};
VectorParts Parts(const LinkVector& v) {
  const float s0 = std::sin(v.angle), c0 = std::cos(v.angle);
  return {v.distance * c0, v.distance * s0, s0, c0};
}

}  // namespace

// ---------------------------------------------------------------------------
// Point modules

void RFTB(const float& T, const float& R, const AngleMotion& F, PointMotion& P) {
  const float t = T, r = R;
  const float s = std::sin(F.angle), c = std::cos(F.angle), w = F.omega, e = F.epsilon;
  PointMotion p;
  p.X = c * r;
  p.Y = t * r * s;
  // T is +1 or -1 and Y already carries it, so T squared drops out and VX is -R*sin*w for both
  // senses. With T = 1, R = 2, angle 0 and w = 3 the point is (2, 0), VY is 6 and AX is -18.
  p.VX = -t * p.Y * w;
  p.VY = t * p.X * w;
  p.AX = -w * w * p.X - t * p.Y * e;
  p.AY = -w * w * p.Y + t * p.X * e;
  if (!Finite(p)) NamedModuleFailure("RFTB");
  P = p;
}

void PPB(const PointMotion& P1, const PointMotion& P2, LinkVector& V) {
  const float dx = P2.X - P1.X, dy = P2.Y - P1.Y;
  LinkVector v;
  v.distance = std::sqrt(dx * dx + dy * dy);
  // Dividing by the distance does not change the angle, but it turns coincident points into 0/0.
  // The NaN then reaches the check below, whereas atan2 of two plain zeros would give an ordinary
  // angle.
  v.angle = std::atan2(dy / v.distance, dx / v.distance);
  // Zero is raised too, so a link along +x gets 2*pi and not 0. A link pointing straight down
  // gives -pi/2 and becomes 3*pi/2.
  if (v.angle <= 0.0f) v.angle += TwoPi();
  v.VX = P2.VX - P1.VX;
  v.VY = P2.VY - P1.VY;
  v.AX = P2.AX - P1.AX;
  v.AY = P2.AY - P1.AY;
  if (!AllFinite({v.distance, v.angle, v.VX, v.VY, v.AX, v.AY})) NamedModuleFailure("PPB");
  V = v;
}

void PRFB(const float& R, const PointMotion& P, const AngleMotion& F, PointMotion& Q) {
  const float r = R;
  const float s = std::sin(F.angle), c = std::cos(F.angle), w = F.omega, e = F.epsilon;
  PointMotion q;
  q.X = c * r + P.X;
  q.Y = s * r + P.Y;
  q.VX = P.VX - r * w * s;
  q.VY = r * w * c + P.VY;
  // The link's length is constant, so only two terms join P's acceleration: w*w*R directed back
  // towards P and e*R across the link.
  q.AX = P.AX - (w * w * c + s * e) * r;
  q.AY = P.AY - (w * w * s - c * e) * r;
  if (!Finite(q)) NamedModuleFailure("PRFB");
  Q = q;
}

void PHGB(const float& K, const PointMotion& P, const LengthMotion& S, float& ANG, PointMotion& Q) {
  const float k = K;
  // The inputs are copied before ANG changes, so an ANG that shares storage with one of them
  // cannot disturb the result.
  const LengthMotion sm = S;
  const float px = P.X, py = P.Y;
  // The caller's variable holds radians from here on. It must be set to degrees again before
  // another call, or 90 would become 1.5708 and then about 0.0274.
  ANG = PI * ANG / 180.0f;
  const float s = std::sin(ANG), c = std::cos(ANG);
  PointMotion q;
  q.X = c * sm.value + px;
  q.Y = s * sm.value + py;
  // The guide stands still, so P's own velocity and acceleration do not enter. K scales the
  // derivatives only; the position above uses S as it is.
  q.VX = sm.rate * k * c;
  q.VY = sm.rate * k * s;
  q.AX = sm.accel * k * c;
  q.AY = sm.accel * k * s;
  if (!Finite(q)) NamedModuleFailure("PHGB");
  Q = q;
}

void PHFB(const PointMotion& P, const LengthMotion& H, const AngleMotion& F, PointMotion& Q) {
  const float s = std::sin(F.angle), c = std::cos(F.angle), w = F.omega, e = F.epsilon;
  const float h1 = H.value, h2 = H.rate, h3 = H.accel;
  PointMotion q;
  q.X = c * h1 + P.X;
  q.Y = s * h1 + P.Y;
  q.VX = c * h2 + P.VX - h1 * w * s;
  q.VY = s * h2 + P.VY + h1 * w * c;
  // The term 2*h2*w is the Coriolis part, present when the point slides along the line while the
  // line turns. With both derivatives of H at zero the formulas become those of PRFB.
  q.AX = c * h3 + P.AX - 2.0f * h2 * w * s - (w * w * c + s * e) * h1;
  q.AY = s * h3 + P.AY + 2.0f * h2 * w * c - (w * w * s - c * e) * h1;
  if (!Finite(q)) NamedModuleFailure("PHFB");
  Q = q;
}

void RFXY(const LengthMotion& H, const AngleMotion& F, LengthMotion& X, LengthMotion& Y) {
  const float s = std::sin(F.angle), c = std::cos(F.angle), w = F.omega, e = F.epsilon;
  const float h1 = H.value, h2 = H.rate, h3 = H.accel;
  LengthMotion x, y;
  x.value = c * h1;
  y.value = s * h1;
  // The same motion as in PHFB with P at rest in the origin. XYRF is the inverse.
  x.rate = c * h2 - h1 * w * s;
  y.rate = s * h2 + h1 * w * c;
  x.accel = c * h3 - 2.0f * h2 * w * s - (w * w * c + s * e) * h1;
  y.accel = s * h3 + 2.0f * h2 * w * c - (w * w * s - c * e) * h1;
  if (!Finite(x) || !Finite(y)) NamedModuleFailure("RFXY");
  X = x;
  Y = y;
}

void XYRF(const LengthMotion& X, const LengthMotion& Y, LengthMotion& H, AngleMotion& F) {
  const LengthMotion x = X, y = Y;
  LengthMotion h;
  AngleMotion f;
  h.value = std::sqrt(x.value * x.value + y.value * y.value);
  const float s = y.value / h.value, c = x.value / h.value;
  f.angle = std::atan2(s, c);
  // Differentiating x = H*cos and y = H*sin gives two linear equations in the rate of H and omega,
  // with columns (c, s) and (-y, x). For x = 3, y = 4 with rates 5 and 0, H is 5, its rate is 3
  // and omega is -0.8.
  Solve(c, s, -y.value, x.value, x.rate, y.rate, h.rate, f.omega);
  // The matrix is the same for the second derivatives. The Coriolis and centripetal terms move to
  // the right side, so the rates must be solved first.
  Solve(c, s, -y.value, x.value, x.accel + 2.0f * h.rate * f.omega * s + f.omega * f.omega * x.value,
        y.accel - 2.0f * h.rate * f.omega * c + f.omega * f.omega * y.value, h.accel, f.epsilon);
  if (!Finite(h) || !Finite(f)) NamedModuleFailure("XYRF");
  H = h;
  F = f;
}

void DPK(const PointMotion& P1, const PointMotion& P2, LengthMotion& S, AngleMotion& F) {
  const float dx = P2.X - P1.X, dy = P2.Y - P1.Y;
  LengthMotion sm;
  AngleMotion f;
  sm.value = std::sqrt(dx * dx + dy * dy);
  const float s = dy / sm.value, c = dx / sm.value;
  // Coincident points give 0/0, and a NaN compares false with 1. AllFinite is what catches them.
  bool fails = s > 1.0f || c > 1.0f || !AllFinite({s, c});
  if (!fails) {
    f.angle = std::atan2(s, c);
    if (f.angle <= 0.0f) f.angle += TwoPi();
    // The first column is the unit vector along the link and the second is S times the unit
    // normal, so the unknowns come out as the rate of S and omega.
    const float a11 = c, a21 = s, a12 = -s * sm.value, a22 = c * sm.value;
    Solve(a11, a21, a12, a22, P2.VX - P1.VX, P2.VY - P1.VY, sm.rate, f.omega);
    // These terms need the rate and omega just found, so the two solves cannot change places.
    Solve(a11, a21, a12, a22, P2.AX - P1.AX + 2.0f * sm.rate * f.omega * s + f.omega * f.omega * sm.value * c,
          P2.AY - P1.AY - 2.0f * sm.rate * f.omega * c + f.omega * f.omega * sm.value * s, sm.accel,
          f.epsilon);
    fails = !Finite(sm) || !Finite(f);
  }
  if (fails) GroupFailure("MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE DPK.", " PAЗMEPЫ ЗAДAHЫ HEBEPHO", 5);
  S = sm;
  F = f;
}

void PRYB(const PointMotion& P, const LengthMotion& H, const float& YG, const float& SGN, AngleMotion& F,
          PointMotion& Q) {
  const PointMotion p = P;
  const float h1 = H.value, h2 = H.rate, h3 = H.accel, yg = YG;
  // The height still to be covered fixes the sine, and SGN picks the sign of the cosine. With P at
  // the origin, H = 5 and YG = 3 the sine is 0.6, and Q is (4, 3) for SGN = 1 or (-4, 3) for SGN =
  // -1. A line out of reach gives a sine beyond 1 in magnitude, a NaN cosine and so a failure.
  const float s = (yg - p.Y) / h1;
  const float c = SGN * std::sqrt(1.0f - s * s);
  AngleMotion f;
  PointMotion q;
  // A link standing square to the line has a zero cosine, and omega and epsilon below both divide
  // by it.
  bool fails = c == 0.0f || !AllFinite({s, c});
  if (!fails) {
    f.angle = std::atan2(s, c);
    if (f.angle < 0.0f) f.angle += TwoPi();
    q.X = c * h1 + p.X;
    q.Y = yg;
    // Follows from Q staying on the line: P.VY + s*h2 + c*h1*omega must be 0. The line is taken as
    // fixed, so Q's vertical derivatives are set to 0.
    f.omega = -(s * h2 + p.VY) / (c * h1);
    q.VX = c * h2 + p.VX - h1 * f.omega * s;
    q.VY = 0.0f;
    f.epsilon = (f.omega * f.omega * h1 * s - s * h3 - 2.0f * h2 * f.omega * c - p.AY) / (c * h1);
    q.AX = c * h3 + p.AX - 2.0f * h2 * f.omega * s - (f.omega * f.omega * c + s * f.epsilon) * h1;
    q.AY = 0.0f;
    fails = !Finite(f) || !Finite(q);
  }
  if (fails) ModuleFailure("COS(FI)=0.; MOДУЛЬ PRYB ДЛЯ PACЧETA HE ГOДИTCЯ-", "CHИMИTE ЗAДAЧУ!!!");
  F = f;
  Q = q;
}

void PRXB(const PointMotion& P, const LengthMotion& H, const float& XG, const float& SGN, AngleMotion& F,
          PointMotion& Q) {
  const PointMotion p = P;
  const float h1 = H.value, h2 = H.rate, h3 = H.accel, xg = XG;
  // PRYB with the axes exchanged: the horizontal gap fixes the cosine and SGN the sign of the
  // sine. With P at the origin, H = 5 and XG = 3, Q is (3, 4) or (3, -4).
  const float c = (xg - p.X) / h1;
  const float s = SGN * std::sqrt(1.0f - c * c);
  AngleMotion f;
  PointMotion q;
  bool fails = s == 0.0f || !AllFinite({s, c});
  if (!fails) {
    f.angle = std::atan2(s, c);
    if (f.angle < 0.0f) f.angle += TwoPi();
    q.X = xg;
    q.Y = s * h1 + p.Y;
    // Q's horizontal velocity must vanish, so P.VX + c*h2 - s*h1*omega = 0 is solved for omega.
    // Epsilon comes from the next derivative and needs this omega.
    f.omega = (c * h2 + p.VX) / (s * h1);
    q.VX = 0.0f;
    q.VY = s * h2 + p.VY + h1 * f.omega * c;
    f.epsilon = (c * h3 + p.AX - 2.0f * h2 * f.omega * s - f.omega * f.omega * h1 * c) / (s * h1);
    q.AX = 0.0f;
    q.AY = s * h3 + p.AY + 2.0f * h2 * f.omega * c - (f.omega * f.omega * s - c * f.epsilon) * h1;
    fails = !Finite(f) || !Finite(q);
  }
  if (fails) ModuleFailure("SIN(FI)=0.; MOДУЛЬ PRXB ДЛЯ PACЧEPA HE ГOДИTCЯ-", "CHИMИTE ЗAДAЧУ !");
  F = f;
  Q = q;
}

void PFXB(const PointMotion& P, const AngleMotion& F, const float& XG, LengthMotion& H, PointMotion& Q) {
  const PointMotion p = P;
  const float s = std::sin(F.angle), c = std::cos(F.angle), w = F.omega, e = F.epsilon;
  const float xg = XG;
  LengthMotion h;
  PointMotion q;
  // A line parallel to x = XG has no meeting point, and every unknown below is a quotient by this
  // cosine.
  bool fails = c == 0.0f;
  if (!fails) {
    // H is signed. With the angle at pi, P at the origin and XG = 3 the guide lies behind the
    // direction of the line, and H is -3.
    h.value = (xg - p.X) / c;
    q.X = xg;
    q.Y = s * h.value + p.Y;
    // The rate that keeps Q's x constant while the line turns and P moves. The acceleration below
    // uses it, so the order matters.
    h.rate = (h.value * w * s - p.VX) / c;
    q.VY = s * h.rate + p.VY + h.value * w * c;
    h.accel = (2.0f * h.rate * w * s + (w * w * c + s * e) * h.value - p.AX) / c;
    q.AY = s * h.accel + p.AY + 2.0f * h.rate * w * c - (w * w * s - c * e) * h.value;
    q.VX = 0.0f;
    q.AX = 0.0f;
    fails = !Finite(h) || !Finite(q);
  }
  if (fails) ModuleFailure("COS(FI)=0.; MOДУЛЬ PFXB ДЛЯ PACЧETA HE ГOДИTCЯ-", "CHИMИTE ЗAДAЧУ !");
  H = h;
  Q = q;
}

void PFYB(const PointMotion& P, const AngleMotion& F, const float& YG, LengthMotion& H, PointMotion& Q) {
  const PointMotion p = P;
  const float s = std::sin(F.angle), c = std::cos(F.angle), w = F.omega, e = F.epsilon;
  const float yg = YG;
  LengthMotion h;
  PointMotion q;
  bool fails = s == 0.0f;
  if (!fails) {
    // The counterpart of PFXB for a horizontal guide, with the sine as divisor; H is again signed.
    h.value = (yg - p.Y) / s;
    q.X = c * h.value + p.X;
    q.Y = yg;
    // Solves P.VY + s*h.rate + h.value*w*c = 0, which keeps Q on the line.
    h.rate = (-h.value * w * c - p.VY) / s;
    q.VX = c * h.rate + p.VX - h.value * w * s;
    h.accel = ((w * w * s - c * e) * h.value - 2.0f * h.rate * w * c - p.AY) / s;
    q.AX = c * h.accel + p.AX - 2.0f * h.rate * w * s - (w * w * c + s * e) * h.value;
    q.VY = 0.0f;
    q.AY = 0.0f;
    fails = !Finite(h) || !Finite(q);
  }
  if (fails) ModuleFailure("SIN(FI)=0.; MOДУЛЬ PFYB ДЛЯ PACЧETA HE ГOДИTCЯ-", "CHИMИTE ЗAДAЧУ !");
  H = h;
  Q = q;
}

// ---------------------------------------------------------------------------
// Structural-group blocks

void BCD(const LinkVector& V, const float& R1, const float& R2, const float& SGN, AngleMotion& FA,
         AngleMotion& FB) {
  const LinkVector v = V;
  const float r1 = R1, r2 = R2, sgn = SGN;
  // The law of cosines gives the angles between V and each link. For a distance of 5 with R1 = 3
  // and R2 = 4 the cosines are 0.6 and 0.8.
  const float ca = (v.distance * v.distance + r1 * r1 - r2 * r2) / (2.0f * v.distance * r1);
  const float cb = (v.distance * v.distance + r2 * r2 - r1 * r1) / (2.0f * v.distance * r2);
  AngleMotion fa, fb;
  // For positive lengths the tests above 1 cover each impossible triangle. Points too far apart
  // push both cosines over 1, and a link longer than the other two sides together pushes over its
  // own.
  bool fails = ca > 1.0f || cb > 1.0f || !AllFinite({ca, cb});
  if (!fails) {
    // The angles are laid off on opposite sides of V, which is what closes the triangle. Changing
    // SGN mirrors the group about V.
    fa.angle = RaiseNegative(LowerAboveTwoPi(v.angle - sgn * ACOSR(ca)));
    fb.angle = RaiseNegative(LowerAboveTwoPi(v.angle + sgn * ACOSR(cb)));
    const float sa = std::sin(fa.angle), cA = std::cos(fa.angle);
    const float sb = std::sin(fb.angle), cB = std::cos(fb.angle);
    // Each column is the derivative of one link vector by its own angle. The determinant is
    // R1*R2*sin(FB - FA), so it falls to zero when the two links come into line.
    const float a11 = -sa * r1, a21 = cA * r1, a12 = -sb * r2, a22 = cB * r2;
    Solve(a11, a21, a12, a22, v.VX, v.VY, fa.omega, fb.omega);
    const float wa2 = fa.omega * fa.omega, wb2 = fb.omega * fb.omega;
    // The right side gains the centripetal terms of both links, so the angular velocities have to
    // be known by now.
    Solve(a11, a21, a12, a22, v.AX + wa2 * r1 * cA + wb2 * r2 * cB, v.AY + wa2 * r1 * sa + wb2 * r2 * sb,
          fa.epsilon, fb.epsilon);
    fails = !Finite(fa) || !Finite(fb);
  }
  if (fails) GroupFailure("MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BCD.", "PAЗMEPЫ ЗAДAHЫ HEBEPHO", 6);
  FA = fa;
  FB = fb;
}

namespace {

// The two angles of a triangle side pair by their cosines CA and CB (BCHD,
// BHCHD): FA = V2 + SGN*A, FB = V2 - SGN*B, each brought into [0, 2*pi].
void TriangleAngles(const VectorParts& vp, float ca, float cb, float sgn, float& fa, float& fb) {
  // SGN acts in the opposite sense to BCD, where FA is V's direction minus SGN times the angle.
  // The same SGN therefore gives the mirrored assembly.
  const float sa = sgn * std::sqrt(1.0f - ca * ca);
  const float sb = -sgn * std::sqrt(1.0f - cb * cb);
  // Sine and cosine of the sum of two angles are built from their parts, and atan2 then finds the
  // right quadrant.
  fa = LowerAboveTwoPi(RaiseNegative(std::atan2(vp.c0 * sa + vp.s0 * ca, vp.c0 * ca - vp.s0 * sa)));
  fb = LowerAboveTwoPi(RaiseNegative(std::atan2(sb * vp.c0 + cb * vp.s0, cb * vp.c0 - sb * vp.s0)));
}

}  // namespace

void BCHD(const LinkVector& V, const LengthMotion& H, const float& R, const float& SGN, AngleMotion& FA,
          AngleMotion& FB) {
  const LinkVector v = V;
  const LengthMotion h = H;
  const float r = R, sgn = SGN;
  const VectorParts vp = Parts(v);
  const float ca = (r * r + v.distance * v.distance - h.value * h.value) / (2.0f * v.distance * r);
  const float cb = (h.value * h.value + v.distance * v.distance - r * r) / (2.0f * h.value * v.distance);
  AngleMotion fa, fb;
  bool fails = ca > 1.0f || cb > 1.0f || !AllFinite({ca, cb});
  if (!fails) {
    TriangleAngles(vp, ca, cb, sgn, fa.angle, fb.angle);
    const float sA = std::sin(fa.angle), cA = std::cos(fa.angle);
    const float sB = std::sin(fb.angle), cB = std::cos(fb.angle);
    // The first column belongs to the variable side H and the second to R, so the solves return
    // FB's values before FA's. Exchanging the columns means exchanging the output arguments as
    // well.
    const float a11 = -sB * h.value, a21 = cB * h.value, a12 = -sA * r, a22 = cA * r;
    // The part of the velocity that comes from H changing length is known and is taken off first.
    Solve(a11, a21, a12, a22, v.VX - cB * h.rate, v.VY - sB * h.rate, fb.omega, fa.omega);
    const float wa2 = fa.omega * fa.omega, wb2 = fb.omega * fb.omega;
    // Besides the centripetal terms of both sides, the variable side adds its own acceleration and
    // the Coriolis term 2*h.rate*omega.
    Solve(a11, a21, a12, a22,
          v.AX + wa2 * r * cA + 2.0f * h.rate * fb.omega * sB - cB * h.accel + wb2 * h.value * cB,
          v.AY + wa2 * r * sA - 2.0f * h.rate * fb.omega * cB - sB * h.accel + wb2 * h.value * sB, fb.epsilon,
          fa.epsilon);
    fails = !Finite(fa) || !Finite(fb);
  }
  if (fails) GroupFailure("MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BCHD", "PAЗMEPЫ ЗAДAHЫ HEBEPHO", 6);
  FA = fa;
  FB = fb;
}

void BHCHD(const LinkVector& V, const LengthMotion& HA, const LengthMotion& HB, const float& SGN,
           AngleMotion& FA, AngleMotion& FB) {
  const LinkVector v = V;
  const LengthMotion ha = HA, hb = HB;
  const float sgn = SGN;
  const VectorParts vp = Parts(v);
  const float d2 = v.distance * v.distance;
  // Both lengths are inputs, so the position is the same triangle as in BCHD; the sides differ
  // only in having derivatives of their own.
  const float ca = (ha.value * ha.value + d2 - hb.value * hb.value) / (2.0f * ha.value * v.distance);
  const float cb = (hb.value * hb.value + d2 - ha.value * ha.value) / (2.0f * hb.value * v.distance);
  AngleMotion fa, fb;
  bool fails = ca > 1.0f || cb > 1.0f || !AllFinite({ca, cb});
  if (!fails) {
    TriangleAngles(vp, ca, cb, sgn, fa.angle, fb.angle);
    const float sA = std::sin(fa.angle), cA = std::cos(fa.angle);
    const float sB = std::sin(fb.angle), cB = std::cos(fb.angle);
    const float a11 = -sA * ha.value, a21 = cA * ha.value, a12 = -sB * hb.value, a22 = cB * hb.value;
    // Here the columns stand in the order FA, FB, unlike BCHD. Both known length rates are removed
    // along their own directions.
    Solve(a11, a21, a12, a22, v.VX - cA * ha.rate - cB * hb.rate, v.VY - sA * ha.rate - sB * hb.rate,
          fa.omega, fb.omega);
    const float wa = fa.omega, wb = fb.omega;
    Solve(a11, a21, a12, a22,
          v.AX - cA * ha.accel + 2.0f * ha.rate * wa * sA + wa * wa * ha.value * cA - cB * hb.accel +
              2.0f * hb.rate * wb * sB + wb * wb * hb.value * cB,
          v.AY - sA * ha.accel - 2.0f * ha.rate * wa * cA + wa * wa * ha.value * sA - sB * hb.accel -
              2.0f * hb.rate * wb * cB + wb * wb * hb.value * sB,
          fa.epsilon, fb.epsilon);
    fails = !Finite(fa) || !Finite(fb);
  }
  if (fails) GroupFailure("MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BHCHD", "PAЗMEPЫ ЗAДAHЫ HEBEPHO", 6);
  FA = fa;
  FB = fb;
}

void BCFD(const LinkVector& V, const float& R, const AngleMotion& G, const float& SGN, LengthMotion& S,
          AngleMotion& F) {
  const LinkVector v = V;
  const AngleMotion g = G;
  const float r = R, sgn = SGN;
  const VectorParts vp = Parts(v);
  const float sG = std::sin(g.angle), cG = std::cos(g.angle), wG = g.omega, eG = g.epsilon;
  // The projection of V on the guide, that is, how far along it the foot of the perpendicular from
  // P2 lies.
  const float p = vp.vx * cG + vp.vy * sG;
  // Equals R squared less the squared distance of P2 from the guide. A negative value means that
  // the link is too short to reach it.
  const float d = p * p + r * r - vp.vy * vp.vy - vp.vx * vp.vx;
  LengthMotion sm;
  AngleMotion f;
  bool fails = d < 0.0f || !std::isfinite(d);
  if (!fails) {
    // The circle of radius R about P2 cuts the guide at two places, and SGN picks one. For V = (4,
    // 3), a guide at angle 0 and R = 5, p is 4 and d is 16, so S is 8 or 0.
    sm.value = sgn * std::sqrt(d) + p;
    const float sF = (vp.vy - sG * sm.value) / r, cF = (vp.vx - cG * sm.value) / r;
    f.angle = RaiseNegative(std::atan2(sF, cF));
    // The unknowns are omega of the link and the rate of S, in that order. The determinant is
    // -R*cos(F - G), so it vanishes when the link stands square to the guide.
    const float a11 = -sF * r, a21 = cF * r, a12 = cG, a22 = sG;
    // A turning guide carries the slider sideways at S times omega of the guide; this known part
    // goes to the right side.
    Solve(a11, a21, a12, a22, v.VX + sm.value * wG * sG, v.VY - sm.value * wG * cG, f.omega, sm.rate);
    const float wF2 = f.omega * f.omega;
    Solve(a11, a21, a12, a22,
          v.AX + wF2 * r * cF + 2.0f * sm.rate * wG * sG + (wG * wG * cG + sG * eG) * sm.value,
          v.AY + wF2 * r * sF - 2.0f * sm.rate * wG * cG + (wG * wG * sG - cG * eG) * sm.value, f.epsilon,
          sm.accel);
    fails = !Finite(sm) || !Finite(f);
  }
  if (fails) GroupFailure("MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BCFD.", " PAЗMEPЫ ЗAДAHЫ HEBEPHO", 5);
  S = sm;
  F = f;
}

void BHCFD(const LinkVector& V, const AngleMotion& G, const LengthMotion& H, const float& SGN,
           LengthMotion& S, AngleMotion& F) {
  const LinkVector v = V;
  const AngleMotion g = G;
  const LengthMotion h = H;
  const float sgn = SGN;
  const VectorParts vp = Parts(v);
  const float sG = std::sin(g.angle), cG = std::cos(g.angle), wG = g.omega, eG = g.epsilon;
  const float p = vp.vx * cG + vp.vy * sG;
  // The same discriminant as in BCFD, with the present length of the link in place of R.
  const float d = p * p - v.distance * v.distance + h.value * h.value;
  LengthMotion sm;
  AngleMotion f;
  bool fails = d < 0.0f || !std::isfinite(d);
  if (!fails) {
    sm.value = p + sgn * std::sqrt(d);
    const float sF = (vp.vy - sG * sm.value) / h.value, cF = (vp.vx - cG * sm.value) / h.value;
    f.angle = RaiseNegative(std::atan2(sF, cF));
    const float a11 = -sF * h.value, a21 = cF * h.value, a12 = cG, a22 = sG;
    // Takes off the velocity due to the link's own change of length as well as that of the turning
    // guide.
    Solve(a11, a21, a12, a22, v.VX - cF * h.rate + sm.value * wG * sG,
          v.VY - sF * h.rate - sm.value * wG * cG, f.omega, sm.rate);
    const float wF = f.omega;
    // Two Coriolis terms appear, one for the length of the link and one for the slider on its
    // turning guide.
    Solve(a11, a21, a12, a22,
          v.AX - cF * h.accel + 2.0f * h.rate * wF * sF + wF * wF * h.value * cF + 2.0f * sm.rate * wG * sG +
              (wG * wG * cG + sG * eG) * sm.value,
          v.AY - sF * h.accel - 2.0f * h.rate * wF * cF + wF * wF * h.value * sF - 2.0f * sm.rate * wG * cG +
              (wG * wG * sG - cG * eG) * sm.value,
          f.epsilon, sm.accel);
    fails = !Finite(sm) || !Finite(f);
  }
  if (fails) GroupFailure("MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BHCFD", "PAЗMEPЫ ЗAДAHЫ HEBEPHO", 6);
  S = sm;
  F = f;
}

void BCDFD(const LinkVector& V, const float& R, const float& E, const AngleMotion& G, const float& SGN,
           LengthMotion& S, AngleMotion& F) {
  const LinkVector v = V;
  const AngleMotion g = G;
  const float r = R, e = E, sgn = SGN;
  const VectorParts vp = Parts(v);
  const float sG = std::sin(g.angle), cG = std::cos(g.angle), wG = g.omega, eG = g.epsilon;
  // The side distance of P2 from the guide's direction with the offset added, which is the part
  // the link must span across the guide.
  const float q = (vp.s0 * cG - sG * vp.c0) * v.distance + e;
  const float d = r * r - q * q;
  LengthMotion sm;
  AngleMotion f;
  bool fails = d < 0.0f || !std::isfinite(d);
  if (!fails) {
    // SGN multiplies the projection and not the root, so S is counted in the direction SGN times
    // the guide. For V = (4, 3), a guide at angle 0, E = 1 and R = 5, q is 4 and d is 9; S is 7
    // for SGN = 1 and -1 for SGN = -1.
    sm.value = sgn * v.distance * (vp.c0 * cG + vp.s0 * sG) + std::sqrt(d);
    const float sF = (vp.s0 * v.distance + cG * e - sgn * sm.value * sG) / r;
    const float cF = (vp.c0 * v.distance - sG * e - sgn * sm.value * cG) / r;
    f.angle = RaiseNegative(std::atan2(sF, cF));
    // The slider's column comes first here, the reverse of BCFD, and the outputs follow that
    // order.
    const float a11 = sgn * cG, a21 = sgn * sG, a12 = -sF * r, a22 = cF * r;
    Solve(a11, a21, a12, a22, v.VX + sgn * sm.value * wG * sG - e * wG * cG,
          v.VY - sgn * sm.value * wG * cG - e * wG * sG, sm.rate, f.omega);
    // Here k gathers the known terms across the guide and l those along it. The offset enters
    // both, since it turns with the guide.
    const float k = (2.0f * wG * sm.rate + sm.value * eG) * sgn + wG * wG * e;
    const float l = sgn * sm.value * wG * wG - e * eG;
    const float wF2 = f.omega * f.omega;
    Solve(a11, a21, a12, a22, v.AX + wF2 * r * cF + k * sG + l * cG, v.AY + wF2 * r * sF - k * cG + l * sG,
          sm.accel, f.epsilon);
    fails = !Finite(sm) || !Finite(f);
  }
  if (fails) {
    const std::string row20 =
        std::string("МЕХАНИЗМ НЕ СОБИРАЕТСЯ В СТРУКТУРНОМ") + std::string(29, ' ') + "БЛОКЕ BCDFD";
    GroupFailure(row20.c_str(), "РАЗМЕРЫ ЗАДАНЫ НЕВЕРНО", 5);
  }
  S = sm;
  F = f;
}

void VFFB(const LinkVector& V, const AngleMotion& FA, const AngleMotion& FB, LengthMotion& HA,
          LengthMotion& HB) {
  const LinkVector v = V;
  const AngleMotion fa = FA, fb = FB;
  const VectorParts vp = Parts(v);
  const float sA = std::sin(fa.angle), cA = std::cos(fa.angle), wA = fa.omega, eA = fa.epsilon;
  const float sB = std::sin(fb.angle), cB = std::cos(fb.angle), wB = fb.omega, eB = fb.epsilon;
  LengthMotion ha, hb;
  // With both directions given, the lengths follow from a linear system, so there is no second
  // assembly and no SGN. For V = (3, 4) with the lines at 0 and a quarter turn, HA is 3 and HB is
  // 4; either can come out negative.
  Solve(cA, sA, cB, sB, vp.vx, vp.vy, ha.value, hb.value);
  // All three solves share one matrix, whose determinant is sin(FB - FA), so parallel lines have
  // no solution. Each solve uses the results of the one before it.
  Solve(cA, sA, cB, sB, v.VX + ha.value * wA * sA + hb.value * wB * sB,
        v.VY - ha.value * wA * cA - hb.value * wB * cB, ha.rate, hb.rate);
  Solve(cA, sA, cB, sB,
        v.AX + 2.0f * wA * ha.rate * sA + (wA * wA * cA + sA * eA) * ha.value + 2.0f * wB * hb.rate * sB +
            (wB * wB * cB + sB * eB) * hb.value,
        v.AY - 2.0f * wA * ha.rate * cA + (wA * wA * sA - cA * eA) * ha.value - 2.0f * wB * hb.rate * cB +
            (wB * wB * sB - cB * eB) * hb.value,
        ha.accel, hb.accel);
  if (!Finite(ha) || !Finite(hb)) NamedGroupFailure("VFFB");
  HA = ha;
  HB = hb;
}

void VFFEB(const LinkVector& V, const float& EA, const float& EB, const AngleMotion& FA,
           const AngleMotion& FB, LengthMotion& HA, LengthMotion& HB) {
  const LinkVector v = V;
  const AngleMotion fa = FA, fb = FB;
  const float ea = EA, eb = EB;
  const VectorParts vp = Parts(v);
  const float sA = std::sin(fa.angle), cA = std::cos(fa.angle), wA = fa.omega, epsA = fa.epsilon;
  const float sB = std::sin(fb.angle), cB = std::cos(fb.angle), wB = fb.omega, epsB = fb.epsilon;
  LengthMotion ha, hb;
  // The offsets are moved to the right side; a positive one lies a quarter turn clockwise from its
  // line. For V = (3, 4), lines at 0 and a quarter turn, EA = 1 and EB = 0, HA is 3 and HB is 5.
  // Zero offsets give VFFB.
  Solve(cA, sA, cB, sB, vp.vx - sA * ea - sB * eb, vp.vy + cA * ea + cB * eb, ha.value, hb.value);
  Solve(cA, sA, cB, sB, v.VX + (ha.value * sA - cA * ea) * wA + (hb.value * sB - cB * eb) * wB,
        v.VY - (ha.value * cA + sA * ea) * wA - (hb.value * cB + sB * eb) * wB, ha.rate, hb.rate);
  // pa and pb hold the known terms across each line, qa and qb those along it, as k and l do in
  // BCDFD.
  const float pa = 2.0f * wA * ha.rate + ha.value * epsA + wA * wA * ea;
  const float qa = wA * wA * ha.value - ea * epsA;
  const float pb = 2.0f * wB * hb.rate + hb.value * epsB + wB * wB * eb;
  const float qb = wB * wB * hb.value - eb * epsB;
  Solve(cA, sA, cB, sB, v.AX + pa * sA + qa * cA + pb * sB + qb * cB,
        v.AY - pa * cA + qa * sA - pb * cB + qb * sB, ha.accel, hb.accel);
  if (!Finite(ha) || !Finite(hb)) NamedGroupFailure("VFFEB");
  HA = ha;
  HB = hb;
}

void VEB(const LinkVector& V, float& E, const float& SGN, LengthMotion& H, AngleMotion& F) {
  const LinkVector v = V;
  const VectorParts vp = Parts(v);
  // The signed offset is also stored in the caller's E on success. With SGN = -1 a repeated call
  // on the same variable turns its sign back.
  const float e = E * SGN;
  const float d2 = v.distance * v.distance;
  LengthMotion h;
  AngleMotion f;
  // V is the hypotenuse over H and the offset. For V = (5, 0) and e = 3, H is 4 with cosine 0.8
  // and sine 0.6. An offset larger than the distance gives a NaN, and one equal to it makes H
  // zero, by which the lines below divide.
  h.value = std::sqrt(d2 - e * e);
  const float cF = (h.value * vp.vx - e * vp.vy) / d2;
  const float sF = (e * vp.vx + h.value * vp.vy) / d2;
  f.angle = LowerAboveTwoPi(RaiseNegative(std::atan2(sF, cF)));
  // The component of the velocity across the line gives omega directly, so no 2x2 system is
  // needed. The rate of H uses omega, epsilon uses both, and the last line uses epsilon.
  f.omega = (cF * v.VY - sF * v.VX) / h.value;
  h.rate = cF * v.VX + sF * v.VY - e * f.omega;
  f.epsilon = (cF * v.AY - sF * v.AX - 2.0f * h.rate * f.omega - f.omega * f.omega * e) / h.value;
  // The bracket equals -H*omega, so subtracting its product with omega adds the centripetal term
  // H*omega*omega.
  h.accel = cF * v.AX + sF * v.AY - (sF * v.VX - cF * v.VY) * f.omega - e * f.epsilon;
  if (!Finite(h) || !Finite(f)) NamedGroupFailure("VEB");
  E = e;
  H = h;
  F = f;
}

void VRAB(const LinkVector& V, const float& RA, const float& RB, const float& ANG, const AngleMotion& G,
          LengthMotion& SA, LengthMotion& SB) {
  const LinkVector v = V;
  const AngleMotion g = G;
  const float ra = RA, rb = RB, ang = ANG;
  const VectorParts vp = Parts(v);
  const float sG = std::sin(g.angle), cG = std::cos(g.angle), wG = g.omega, eG = g.epsilon;
  const float s1 = std::sin(g.angle + ang), c1 = std::cos(g.angle + ang);
  LengthMotion sa, sb;
  // The determinant is cos(ANG) whatever the position of G, so the displacements cannot be found
  // as ANG nears a quarter turn.
  Solve(s1, -c1, cG, sG, c1 * ra - sG * rb + vp.vx, s1 * ra + cG * rb + vp.vy, sa.value, sb.value);
  // The right side is the velocity of P2 relative to P1 as seen from the frame turning with G. The
  // offsets are constant in that frame and drop out.
  Solve(s1, -c1, cG, sG, v.VX + vp.vy * wG, v.VY - vp.vx * wG, sa.rate, sb.rate);
  // The Coriolis term is formed with the velocities seen from the fixed frame, which is why the
  // omega-squared terms are subtracted here and not added.
  Solve(s1, -c1, cG, sG, v.AX + vp.vy * eG + 2.0f * wG * v.VY - wG * wG * vp.vx,
        v.AY - vp.vx * eG - 2.0f * wG * v.VX - wG * wG * vp.vy, sa.accel, sb.accel);
  if (!Finite(sa) || !Finite(sb)) NamedGroupFailure("VRAB");
  SA = sa;
  SB = sb;
}

void EBET(const std::int32_t& N, std::span<const LengthMotion> A, std::span<PointMotion> B) {
  PLI(cp866::Text("BBEДИTE HAЧAЛЬHЫE KOOPДИHATЫ TOЧKИ E И УГOЛ BETTA B ГPAДУCAX"), 5, 1, "$", "$");
  // Equal limits switch off RINPU's range check, so values of either sign are accepted. The three
  // questions are asked even when there are no points to place.
  const float xen = RINPU("XEN= ", 7, 10, 0.0f, 0.0f);
  const float yen = RINPU("YEN= ", 8, 10, 0.0f, 0.0f);
  const float bet = RINPU("BET= ", 9, 10, 0.0f, 0.0f);
  const float beta = bet * PI / 180.0f;
  const float cb = std::cos(beta), sb = std::sin(beta);
  // A negative N is raised to 0 before the conversion, since it would otherwise become a huge
  // unsigned count. The shorter span also bounds the loop.
  const std::size_t count = std::min({static_cast<std::size_t>(std::max(N, 0)), A.size(), B.size()});
  for (std::size_t k = 0; k < count; ++k) {
    const LengthMotion l = A[k];
    // The line is fixed, so the displacement's derivatives are simply projected on it. With BET =
    // 0, E at (1, 2) and a displacement of 3 the point is (4, 2).
    PointMotion p{cb * l.value + xen, sb * l.value + yen, cb * l.rate,
                  sb * l.rate,        cb * l.accel,       sb * l.accel};
    // The check is made point by point, so the points before a failing one are already stored.
    if (!Finite(p)) NamedGroupFailure("EBET");
    B[k] = p;
  }
}

}  // namespace calclib
