#include "body_oracle.h"

#include <cmath>

namespace dyn59 {
namespace {

constexpr double kG = 9.81;
constexpr double kStep = 1e-6;

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point Along(double angle, double length) { return {length * std::cos(angle), length * std::sin(angle)}; }
double Direction(Point from, Point to) { return std::atan2(to.y - from.y, to.x - from.x); }

double Near(double angle, double reference) {
  while (angle - reference > M_PI) angle -= 2 * M_PI;
  while (angle - reference < -M_PI) angle += 2 * M_PI;
  return angle;
}

double Mass(const Linkage59& d, int link) { return d.G[link - 1] / kG; }

// No. 5: rod 2 through the block at D, its end C beyond B; block 4 rides
// with C; slider 5 at the height of C on x = XE; PC upwards.
Placement No5(const Linkage59& d, double phi) {
  const double XD = d.dims[0], YD = d.dims[1], AB = d.dims[3], AS1 = d.dims[4], BC = d.dims[5],
               BS2 = d.dims[6], XS5 = d.dims[7];
  const Point B = Along(phi, AB);
  const double rod = Direction({XD, YD}, B);  // from D towards B
  const Point C = Add(B, Along(rod, BC));
  Placement p;
  p.bodies = {
      {Mass(d, 1), Along(phi, AS1), d.JS[0], phi, true},
      {Mass(d, 2), Sub(B, Along(rod, BS2)), d.JS[1], rod},
      {Mass(d, 4), C},
      {Mass(d, 5), {XS5, C.y}},
  };
  p.loaded = {XS5, C.y};
  p.load = {0, 1};
  p.output = C.y;
  return p;
}

// No. 6: rod 2 from B through the block at C = (XC, 0); rod 4 from its
// point D up to slider 5 on x = XF; PC upwards.
Placement No6(const Linkage59& d, double phi) {
  const double AB = d.dims[0], AS1 = d.dims[1], BD = d.dims[2], BS2 = d.dims[3], XC = d.dims[4],
               DF = d.dims[5], DS4 = d.dims[6], XF = d.dims[7];
  const Point B = Along(phi, AB);
  const double rod2 = Direction(B, {XC, 0});
  const Point D = Add(B, Along(rod2, BD));
  const double dx = XF - D.x;
  const Point F{XF, D.y + std::sqrt(DF * DF - dx * dx)};
  const double rod4 = Direction(D, F);
  Placement p;
  p.bodies = {
      {Mass(d, 1), Along(phi, AS1), d.JS[0], phi, true},
      {Mass(d, 2), Add(B, Along(rod2, BS2)), d.JS[1], rod2},
      {Mass(d, 4), Add(D, Along(rod4, DS4)), d.JS[2], rod4},
      {Mass(d, 5), F},
  };
  p.loaded = F;
  p.load = {0, 1};
  p.output = F.y;
  return p;
}

// No. 7: rod 2 from A to slider 4 at C on y = 0 (C left of A); it passes
// through block 3, which slider 5 carries on x = XA at the rod's crossing
// of that line; PC upwards on slider 5.
struct No7Geometry {
  Point A, C, crossing;
  double rod = 0;
};
No7Geometry GeometryNo7(const Linkage59& d, double phi) {
  const double OA = d.dims[0], AC = d.dims[1], XA = d.dims[3];
  No7Geometry g;
  g.A = Along(phi, OA);
  g.C = {g.A.x - std::sqrt(AC * AC - g.A.y * g.A.y), 0};
  g.rod = Direction(g.A, g.C);
  g.crossing = Add(g.A, Along(g.rod, (XA - g.A.x) / std::cos(g.rod)));
  return g;
}
Placement No7(const Linkage59& d, double phi) {
  const double AS2 = d.dims[2], OS1 = d.dims[4];
  const No7Geometry g = GeometryNo7(d, phi);
  Placement p;
  p.bodies = {
      {Mass(d, 1), Along(phi, OS1), d.JS[0], phi, true},
      {Mass(d, 2), Add(g.A, Along(g.rod, AS2)), d.JS[1], g.rod},
      {Mass(d, 3), g.crossing},
      {Mass(d, 4), g.C},
      {Mass(d, 5), g.crossing},
  };
  p.loaded = g.crossing;
  p.load = {0, 1};
  p.output = g.crossing.y;
  return p;
}

// No. 8: the block on the crank pin A1 slides in rocker 3 about B = (OB, 0);
// the rocker's point C lies BC from B away from A1; rod 4 runs down from C
// to slider 5 on x = OB + A; PC downwards.
Placement No8(const Linkage59& d, double phi) {
  const double OA = d.dims[0], OB = d.dims[1], BC = d.dims[2], BS3 = d.dims[3], CD = d.dims[4],
               CS4 = d.dims[5], A = d.dims[6], OS1 = d.dims[7];
  const Point A1 = Along(phi, OA);
  const Point B{OB, 0};
  const double rocker = Direction(B, A1);
  const Point C = Sub(B, Along(rocker, BC));
  const double dx = OB + A - C.x;
  const Point D{OB + A, C.y - std::sqrt(CD * CD - dx * dx)};
  const double rod = Direction(C, D);
  Placement p;
  p.bodies = {
      {Mass(d, 1), Along(phi, OS1), d.JS[0], phi, true},
      {Mass(d, 2), A1},
      {Mass(d, 3), Add(B, Along(rocker, BS3)), d.JS[1], rocker},
      {Mass(d, 4), Add(C, Along(rod, CS4)), d.JS[2], rod},
      {Mass(d, 5), D},
  };
  p.loaded = D;
  p.load = {0, -1};
  p.output = D.y;
  return p;
}

// No. 9: four-bar O A B C with the coupler's point D beyond B; rod 4 from D
// to slider 5 on y = A, left of D; PC along +x.
Placement No9(const Linkage59& d, double phi) {
  const double OA = d.dims[0], OC = d.dims[1], AB = d.dims[2], CB = d.dims[3], BD = d.dims[4], ED = d.dims[5],
               A = d.dims[6], OS1 = d.dims[7], AS2 = d.dims[8], CS3 = d.dims[9], DS4 = d.dims[10];
  const Point Ap = Along(phi, OA);
  const Point C{OC, 0};
  const double toC = Direction(Ap, C);
  const double AC = std::hypot(C.x - Ap.x, C.y - Ap.y);
  // B on the side that turns the coupler anticlockwise from A->C.
  const double coupler = toC + std::acos((AC * AC + AB * AB - CB * CB) / (2 * AC * AB));
  const Point B = Add(Ap, Along(coupler, AB));
  const Point D = Add(Ap, Along(coupler, AB + BD));
  const double dy = A - D.y;
  const Point E{D.x - std::sqrt(ED * ED - dy * dy), A};
  const double rocker = Direction(C, B);
  const double rod = Direction(D, E);
  Placement p;
  p.bodies = {
      {Mass(d, 1), Along(phi, OS1), d.JS[0], phi, true},
      {Mass(d, 2), Add(Ap, Along(coupler, AS2)), d.JS[1], coupler},
      {Mass(d, 3), Add(C, Along(rocker, CS3)), d.JS[2], rocker},
      {Mass(d, 4), Add(D, Along(rod, DS4)), d.JS[3], rod},
      {Mass(d, 5), E},
  };
  p.loaded = E;
  p.load = {1, 0};
  p.output = E.x;
  return p;
}

Placement Physical(const Linkage59& d, double phi) {
  switch (d.mechanism) {
    case 5:
      return No5(d, phi);
    case 6:
      return No6(d, phi);
    case 7:
      return No7(d, phi);
    case 8:
      return No8(d, phi);
    default:
      return No9(d, phi);
  }
}

Point Rate(Point plus, Point minus) {
  return {(plus.x - minus.x) / (2 * kStep), (plus.y - minus.y) / (2 * kStep)};
}

// The speeds of every body per unit psi, and of the loaded point.
struct Speeds {
  std::vector<Point> v;
  std::vector<double> w;
  Point loaded;
};
Speeds SpeedsAt(const Linkage59& d, double psi, Placement* at = nullptr) {
  const Placement here = PlaceAt(d, psi);
  const Placement plus = PlaceAt(d, psi + kStep);
  const Placement minus = PlaceAt(d, psi - kStep);
  Speeds s;
  for (std::size_t i = 0; i < here.bodies.size(); ++i) {
    s.v.push_back(Rate(plus.bodies[i].centre, minus.bodies[i].centre));
    const double a = here.bodies[i].angle;
    s.w.push_back((Near(plus.bodies[i].angle, a) - Near(minus.bodies[i].angle, a)) / (2 * kStep));
  }
  s.loaded = Rate(plus.loaded, minus.loaded);
  if (at != nullptr) *at = here;
  return s;
}

}  // namespace

Placement PlaceAt(const Linkage59& data, double psi) { return Physical(data, data.T * psi); }

double ReducedInertia(const Linkage59& data, double psi) {
  Placement at;
  const Speeds s = SpeedsAt(data, psi, &at);
  double sum = 0;
  for (std::size_t i = 0; i < at.bodies.size(); ++i) {
    const Body& b = at.bodies[i];
    if (b.input) continue;
    sum += b.mass * (s.v[i].x * s.v[i].x + s.v[i].y * s.v[i].y) + b.J * s.w[i] * s.w[i];
  }
  return sum;
}

double ReducedInertiaSlope(const Linkage59& data, double psi) {
  const double h = 1e-4;
  return (ReducedInertia(data, psi + h) - ReducedInertia(data, psi - h)) / (2 * h);
}

double ConstantInertia(const Linkage59& data) {
  const Placement at = PlaceAt(data, 0.3);
  double input = 0;
  for (const Body& b : at.bodies) {
    if (b.input) input += b.J + b.mass * (b.centre.x * b.centre.x + b.centre.y * b.centre.y);
  }
  return data.JR + data.JM + input;
}

double ReducedMoment(const Linkage59& data, double psi, double pc) {
  Placement at;
  const Speeds s = SpeedsAt(data, psi, &at);
  double moment = pc * (at.load.x * s.loaded.x + at.load.y * s.loaded.y);
  for (std::size_t i = 0; i < at.bodies.size(); ++i) {
    moment -= at.bodies[i].mass * kG * s.v[i].y;
  }
  return moment;
}

double Output(const Linkage59& data, double psi) { return PlaceAt(data, psi).output; }

double OutputSpeed(const Linkage59& data, double psi) {
  return (Output(data, psi + kStep) - Output(data, psi - kStep)) / (2 * kStep);
}

double RodPointB2Speed(const Linkage59& data, double psi) {
  const No7Geometry here = GeometryNo7(data, data.T * psi);
  const double reach = std::hypot(here.crossing.x - here.A.x, here.crossing.y - here.A.y);
  auto point = [&](double at) {
    const No7Geometry g = GeometryNo7(data, data.T * at);
    return Add(g.A, Along(g.rod, reach)).y;
  };
  return (point(psi + kStep) - point(psi - kStep)) / (2 * kStep);
}

}  // namespace dyn59
