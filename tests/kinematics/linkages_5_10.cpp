#include "linkages_5_10.h"

#include <cmath>
#include <stdexcept>

#include "plane_geometry.h"

namespace oracle {
namespace {

void Put(Snapshot& s, const std::string& name, Vec p) {
  s["X" + name] = p.x;
  s["Y" + name] = p.y;
}

Vec At(const Snapshot& s, const std::string& name) { return {s.at("X" + name), s.at("Y" + name)}; }

// The crank pin at distance r, turning by u in the sense t.
Vec Crank(double r, double u, int t) { return {r * std::cos(u), t * r * std::sin(u)}; }

// No. 5: rod 2 hinged at the crank pin B slides through the swivel block on
// D; its point C, BC beyond B, gives its ordinate to the slider.
Snapshot Solve5(const std::vector<double>& d, int t, double u) {
  double xd = d[0], yd = d[1], ab = d[3], as1 = d[4], bc = d[5], bs2 = d[6];
  Vec b = Crank(ab, u, t), pivot{xd, yd};
  Vec rod = Unit(b - pivot);  // from D to B
  Snapshot s;
  Put(s, "B", b);
  Put(s, "D", pivot);
  Put(s, "C", b + bc * rod);
  Put(s, "S1", Crank(as1, u, t));
  Put(s, "S2", b - bs2 * rod);
  s["F2"] = Direction(rod);
  return s;
}

// No. 6: rod 2 from the crank pin B through the swivel block on C to D;
// rod 4 from D to the slider F on x = XF, F above D.
Snapshot Solve6(const std::vector<double>& d, int t, double u) {
  double ab = d[0], bd = d[2], bs2 = d[3], xc = d[4], df = d[5], ds4 = d[6], xf = d[7];
  Vec b = Crank(ab, u, t), c{xc, 0};
  Vec rod = Unit(c - b);
  Vec dd = b + bd * rod;
  Vec f = OnVerticalLine(dd, df, xf, +1);
  Snapshot s;
  Put(s, "B", b);
  Put(s, "C", c);
  Put(s, "D", dd);
  Put(s, "F", f);
  Put(s, "S2", b + bs2 * rod);
  Put(s, "S4", dd + ds4 * Unit(f - dd));
  s["F2"] = Direction(rod);
  s["F4"] = Direction(f - dd);
  return s;
}

// No. 7: rod 2 from the crank pin A to the slider C on y = 0, C left of A;
// where the rod crosses x = XA it drives slider 5 up and down.
Snapshot Solve7(const std::vector<double>& d, int t, double u) {
  double oa = d[0], ac = d[2], as2 = d[3], xa = d[4];
  Vec a = Crank(oa, u, t);
  Vec c = OnHorizontalLine(a, ac, 0, -1);
  Vec rod = Unit(c - a);
  Vec cross = a + ((xa - a.x) / rod.x) * rod;
  Snapshot s;
  Put(s, "A", a);
  Put(s, "C", c);
  Put(s, "B2", cross);
  Put(s, "S2", a + as2 * rod);
  s["F2"] = Direction(rod);
  return s;
}

// No. 8: the crank pin A1 slides in coulisse 3 turning about B (OB, 0); the
// coulisse's point C lies BC from B away from A1; rod 4 drives the slider D
// on x = OB + A, D below C.
Snapshot Solve8(const std::vector<double>& d, int t, double u) {
  double oa = d[0], ob = d[2], bc = d[3], bs3 = d[4], cd = d[5], cs4 = d[6], a = d[7];
  Vec a1 = Crank(oa, u, t), pivot{ob, 0};
  Vec coulisse = Unit(a1 - pivot);
  Vec c = pivot - bc * coulisse;
  Vec dd = OnVerticalLine(c, cd, ob + a, -1);
  Snapshot s;
  Put(s, "B", pivot);
  Put(s, "A1", a1);
  Put(s, "C", c);
  Put(s, "D", dd);
  Put(s, "S3", pivot + bs3 * coulisse);
  Put(s, "S4", c + cs4 * Unit(dd - c));
  s["F3"] = Direction(coulisse);
  s["F4"] = Direction(dd - c);
  return s;
}

// No. 9: four-bar O-A-B-C, B on the left of the line from A to C; the
// coupler carries D, BD beyond B; rod 4 drives the slider E on y = A, E left
// of D.
Snapshot Solve9(const std::vector<double>& d, int t, double u) {
  double oa = d[0], os1 = d[1], oc = d[2], ab = d[3], cb = d[4], cs3 = d[5], bd = d[6], as2 = d[7], ed = d[8],
         ds4 = d[9], line = d[10];
  Vec a = Crank(oa, u, t), c{oc, 0};
  Vec b = CircleMeet(a, ab, c, cb);
  Vec coupler = Unit(b - a);
  Vec dd = a + (ab + bd) * coupler;
  Vec e = OnHorizontalLine(dd, ed, line, -1);
  Snapshot s;
  Put(s, "A", a);
  Put(s, "B", b);
  Put(s, "D", dd);
  Put(s, "E", e);
  Put(s, "S1", Crank(os1, u, t));
  Put(s, "S2", a + as2 * coupler);
  Put(s, "S3", c + cs3 * Unit(b - c));
  Put(s, "S4", dd + ds4 * Unit(e - dd));
  s["F2"] = Direction(coupler);
  s["F3"] = Direction(b - c);
  s["F4"] = Direction(e - dd);
  return s;
}

// No. 10: rod 2 hinged at the crank pin A slides through the swivel block on
// D (OD, 0); its point B lies AB beyond A; rod 4 drives the slider C on
// x = A, C below B.
Snapshot Solve10(const std::vector<double>& d, int t, double u) {
  double oa = d[0], os1 = d[1], od = d[2], ab = d[3], as2 = d[4], bc = d[5], bs4 = d[6], line = d[7];
  Vec a = Crank(oa, u, t), pivot{od, 0};
  Vec rod = Unit(a - pivot);  // from D to A
  Vec b = a + ab * rod;
  Vec c = OnVerticalLine(b, bc, line, -1);
  Snapshot s;
  Put(s, "A", a);
  Put(s, "D", pivot);
  Put(s, "B", b);
  Put(s, "C", c);
  Put(s, "S1", Crank(os1, u, t));
  Put(s, "S2", a - as2 * rod);
  Put(s, "S4", b + bs4 * Unit(c - b));
  s["F2"] = Direction(rod);
  s["F4"] = Direction(b - c);
  return s;
}

}  // namespace

std::vector<double> PointOnLink(const Linkage& linkage, const std::string& base, const std::string& link,
                                const std::string& pointName, const Input& in) {
  std::vector<double> p = Point(linkage, base, in);
  Snapshot s = linkage.solve(in.u);
  Vec r = At(s, pointName) - At(s, base);
  Motion f = Derive(linkage, link, in);
  Vec n = LeftNormal(r);
  Vec v = f.first * n;
  Vec a = f.second * n - (f.first * f.first) * r;
  return {p[0] + r.x, p[1] + r.y, p[2] + v.x, p[3] + v.y, p[4] + a.x, p[5] + a.y};
}

std::vector<double> TypedDimensions(int number, int variant) {
  switch (number) {
    case 5:
      return {0.2, -0.3, -0.05, 0.1, 0.05, 0.5, 0.2, -0.05};
    case 6:
      if (variant == 1) return {0.1, 0, 0.45, 0.2, 0.3, 0.2, 0.1, 0.5};
      return {0.1, 0, 0.6, 0.3, 0.3, 0.3, 0.15, 0.5};
    case 7:
      return {0.1, 0, 0.4, 0.2, -0.15};
    case 8:
      return {0.1, 0, -0.3, 0.4, 0.2, 0.5, 0.25, -0.1};
    case 9:
      return {0.1, 0.05, 0.4, 0.35, 0.3, 0.15, 0.2, 0.17, 0.5, 0.25, 0.1};
    case 10:
      return {0.1, 0.05, -0.3, 0.3, 0.15, 0.4, 0.2, 0.35};
  }
  throw std::invalid_argument("no such linkage");
}

Linkage Linkage5to10(int number, const std::vector<double>& dims, int t) {
  Linkage l;
  l.number = number;
  l.dims = dims;
  Snapshot (*solve)(const std::vector<double>&, int, double) = nullptr;
  switch (number) {
    case 5:
      solve = Solve5, l.output = "YC";
      break;
    case 6:
      solve = Solve6, l.output = "YF";
      break;
    case 7:
      solve = Solve7, l.output = "YB2";
      break;
    case 8:
      solve = Solve8, l.output = "YD";
      break;
    case 9:
      solve = Solve9, l.output = "XE";
      break;
    case 10:
      solve = Solve10, l.output = "YC";
      break;
    default:
      throw std::invalid_argument("no such linkage");
  }
  l.solve = [solve, dims, t](double u) { return solve(dims, t, u); };
  return l;
}

}  // namespace oracle
