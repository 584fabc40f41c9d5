// Plane vectors for the tests' own solutions of the linkages: sums,
// lengths, directions and the meeting of two circles, in double precision.
#pragma once

#include <cmath>
#include <stdexcept>

namespace oracle {

struct Vec {
  double x, y;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
inline double Length(Vec a) { return std::hypot(a.x, a.y); }
inline Vec Unit(Vec a) { return (1.0 / Length(a)) * a; }
inline Vec LeftNormal(Vec a) { return {-a.y, a.x}; }
inline double Direction(Vec a) { return std::atan2(a.y, a.x); }

// The point at distance r1 from p1 and r2 from p2, on the left of p1 -> p2.
inline Vec CircleMeet(Vec p1, double r1, Vec p2, double r2) {
  double d = Length(p2 - p1);
  double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
  double h2 = r1 * r1 - a * a;
  if (h2 < 0) throw std::domain_error("linkage does not close");
  Vec u = Unit(p2 - p1);
  return p1 + a * u + std::sqrt(h2) * LeftNormal(u);
}

// The end of a rod of length `rod` hinged at p whose other end slides on
// the vertical line x = xg (above p for side +1, below for -1) or on the
// horizontal line y = yg (right of p for side +1, left for -1).
inline Vec OnVerticalLine(Vec p, double rod, double xg, int side) {
  double dx = xg - p.x, h2 = rod * rod - dx * dx;
  if (h2 < 0) throw std::domain_error("rod does not reach its slide line");
  return {xg, p.y + side * std::sqrt(h2)};
}
inline Vec OnHorizontalLine(Vec p, double rod, double yg, int side) {
  double dy = yg - p.y, h2 = rod * rod - dy * dy;
  if (h2 < 0) throw std::domain_error("rod does not reach its slide line");
  return {p.x + side * std::sqrt(h2), yg};
}

}  // namespace oracle
