#include "linkage_oracle.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "plane_geometry.h"

namespace oracle {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kStep = 1e-4;

void Put(Snapshot& s, const std::string& name, Vec p) {
  s["X" + name] = p.x;
  s["Y" + name] = p.y;
}

bool IsAngle(const std::string& name) { return name.size() >= 2 && name[0] == 'F'; }

double Difference(const std::string& name, double a, double b) {
  double d = a - b;
  if (IsAngle(name)) d = std::remainder(d, 2 * kPi);
  return d;
}

}  // namespace

Motion Derive(const Linkage& linkage, const std::string& name, const Input& in) {
  double q0 = linkage.solve(in.u).at(name);
  double qp = linkage.solve(in.u + kStep).at(name);
  double qm = linkage.solve(in.u - kStep).at(name);
  double d1 = (Difference(name, qp, q0) - Difference(name, qm, q0)) / (2 * kStep);
  double d2 = (Difference(name, qp, q0) + Difference(name, qm, q0)) / (kStep * kStep);
  return {q0, in.om * d1, in.om * in.om * d2 + in.ep * d1};
}

std::vector<double> Point(const Linkage& linkage, const std::string& name, const Input& in) {
  Motion x = Derive(linkage, "X" + name, in);
  Motion y = Derive(linkage, "Y" + name, in);
  return {x.value, y.value, x.first, y.first, x.second, y.second};
}

std::vector<double> CarriedPoint(const Linkage& linkage, const std::string& pivotX, const std::string& pivotY,
                                 const std::string& link, const std::string& pointName, const Input& in) {
  Snapshot s = linkage.solve(in.u);
  Vec pivot{s.at(pivotX), s.at(pivotY)};
  Vec r = Vec{s.at("X" + pointName), s.at("Y" + pointName)} - pivot;
  Motion f = Derive(linkage, link, in);
  Vec n = LeftNormal(r);
  Vec v = f.first * n;
  Vec a = f.second * n - (f.first * f.first) * r;
  return {pivot.x + r.x, pivot.y + r.y, v.x, v.y, a.x, a.y};
}

std::vector<double> Link(const Linkage& linkage, const std::string& name, const Input& in) {
  Motion f = Derive(linkage, name, in);
  double degrees = std::fmod(f.value * 180 / kPi + 720, 360);
  return {degrees, f.first, f.second};
}

std::vector<double> OutputVelocityZeros(const Linkage& linkage) {
  auto velocity = [&](double u) { return Derive(linkage, linkage.output, {u, 1, 0}).first; };
  const int steps = 7200;
  std::vector<double> zeros;
  double a = 0, fa = velocity(a);
  for (int i = 1; i <= steps; ++i) {
    double b = 2 * kPi * i / steps, fb = velocity(b);
    if (fa * fb < 0) {
      double lo = a, hi = b, flo = fa;
      for (int k = 0; k < 60; ++k) {
        double mid = (lo + hi) / 2, fm = velocity(mid);
        if (flo * fm <= 0)
          hi = mid;
        else
          lo = mid, flo = fm;
      }
      zeros.push_back((lo + hi) / 2);
    }
    a = b, fa = fb;
  }
  return zeros;
}

// Crank-rocker AB-BC-CD with pivot D; the rocker carries E, whose abscissa
// the slider on Y = YE takes. C lies on the left of the line from B to D.
Linkage Linkage1(int t) {
  Linkage l;
  l.number = 1;
  l.dims = {0.35, -0.1, 0.3, 0.1, 0.05, 0.4, 0.2, 0.3, 0.5, 0.15};
  l.output = "F3";
  l.outputIsAngle = true;
  std::vector<double> d = l.dims;
  l.solve = [d, t](double u) {
    double xd = d[0], yd = d[1], ab = d[3], as1 = d[4], bc = d[5], bs2 = d[6], dc = d[7], de = d[8],
           ds3 = d[9];
    Vec b{ab * std::cos(u), t * ab * std::sin(u)};
    Vec dd{xd, yd};
    Vec c = CircleMeet(b, bc, dd, dc);
    Vec rocker = Unit(c - dd);
    Vec rod = Unit(c - b);
    Snapshot s;
    Put(s, "B", b);
    Put(s, "C", c);
    Put(s, "E", dd + de * rocker);
    Put(s, "S1", Vec{as1 * std::cos(u), t * as1 * std::sin(u)});
    Put(s, "S2", b + bs2 * rod);
    Put(s, "S3", dd + ds3 * rocker);
    s["F2"] = Direction(rod);
    s["F3"] = Direction(rocker);
    return s;
  };
  return l;
}

// Coulisse: the crank pin B slides in the coulisse turning about C (0, H);
// the coulisse's end D drives the slider; the crank follows from the stroke.
Linkage Linkage2(int t) {
  Linkage l;
  l.number = 2;
  l.dims = {0.2, 0.5, -0.4, 0.04, 0.25, 0.05};
  l.output = "F3";
  l.outputIsAngle = true;
  std::vector<double> d = l.dims;
  l.solve = [d, t](double u) {
    double sm = d[0], cd = d[1], h = d[2], as1 = d[3], cs3 = d[4];
    double ab = -sm * h / (2 * cd);
    Vec b{ab * std::cos(u), t * ab * std::sin(u)};
    Vec c{0, h};
    Vec dir = Unit(b - c);
    Snapshot s;
    s["XC"] = c.x;
    s["YC"] = c.y;
    Put(s, "B1", b);
    Put(s, "D3", c + cd * dir);
    Put(s, "S1", Vec{as1 * std::cos(u), t * as1 * std::sin(u)});
    Put(s, "S3", c + cs3 * dir);
    s["F3"] = Direction(dir);
    return s;
  };
  return l;
}

// Swinging coulisse about C, its end D drives the rod DE to the slider E on
// the vertical line X = XE, E below D.
Linkage Linkage3(int t) {
  Linkage l;
  l.number = 3;
  l.dims = {-0.3, 0.0, 0.25, 0.1, 0.5, 0.25, 0.3, 0.15};
  l.output = "YE";
  std::vector<double> d = l.dims;
  l.solve = [d, t](double u) {
    double xc = d[0], yc = d[1], xe = d[2], ab = d[3], cd = d[4], cs3 = d[5], de = d[6], ds4 = d[7];
    Vec b{ab * std::cos(u), t * ab * std::sin(u)};
    Vec c{xc, yc};
    Vec dir = Unit(b - c);
    Vec dd = c + cd * dir;
    double dx = xe - dd.x;
    Vec e{xe, dd.y - std::sqrt(de * de - dx * dx)};
    Snapshot s;
    s["XC"] = c.x;
    s["YC"] = c.y;
    Put(s, "B1", b);
    Put(s, "D", dd);
    Put(s, "E", e);
    Put(s, "S3", c + cs3 * dir);
    Put(s, "S4", dd + ds4 * Unit(e - dd));
    s["F3"] = Direction(dir);
    s["F4"] = Direction(e - dd);
    return s;
  };
  return l;
}

// Rotating coulisse 1 about A as the input link (u is its real angle); the
// pin B of crank CB slides along it; rod BD drives the slider D on Y = YD,
// D to the right of B.
Linkage Linkage4(int /*t*/) {
  Linkage l;
  l.number = 4;
  l.dims = {0.0, -0.1, 0.0, 0.1, 0.25, 0.1, 0.6, 0.3};
  l.output = "XD";
  std::vector<double> d = l.dims;
  l.solve = [d](double u) {
    double xc = d[0], yc = d[1], yd = d[2], as1 = d[3], cb = d[4], cs3 = d[5], bd = d[6], bs4 = d[7];
    Vec g{std::cos(u), std::sin(u)};
    Vec c{xc, yc};
    double p = c.x * g.x + c.y * g.y;
    double along = p + std::sqrt(p * p + cb * cb - (c.x * c.x + c.y * c.y));
    Vec b = along * g;
    double dy = yd - b.y;
    Vec dd{b.x + std::sqrt(bd * bd - dy * dy), yd};
    Snapshot s;
    s["XA"] = 0;
    s["YA"] = 0;
    s["XC"] = c.x;
    s["YC"] = c.y;
    Put(s, "B", b);
    Put(s, "D", dd);
    Put(s, "S1", as1 * g);
    Put(s, "S3", c + cs3 * Unit(b - c));
    Put(s, "S4", b + bs4 * Unit(dd - b));
    s["F1"] = u;
    s["F3"] = Direction(b - c);
    s["F4"] = Direction(dd - b);
    return s;
  };
  return l;
}

}  // namespace oracle
