/*
 * Describes the reports of linkages 1 to 4 as data to compare with: MakeLinkage pairs each table
 * heading with a closure that asks the oracle for the row at a given input. The TableKind of a
 * table links it to RowWidths, RowPattern and AngleColumns, which describe the same row three ways
 * and have to change together. TypedRun turns the finished case into keyboard lines, and
 * TwoPositionsATurnApart can then edit those lines in place.
 */
#include "linkage_cases.h"

#include <cmath>
#include <cstdio>

namespace kintest {
namespace {

using oracle::Input;
using oracle::Linkage;

// The closure keeps its own copies of the linkage and the name, because it is stored in a table
// and outlives the local l of MakeLinkage.
std::function<std::vector<double>(const Input&)> PointOf(const Linkage& l, std::string name) {
  return [l, name](const Input& in) { return oracle::Point(l, name, in); };
}

std::function<std::vector<double>(const Input&)> CarriedOf(const Linkage& l, std::string x, std::string y,
                                                           std::string link, std::string point) {
  return [=](const Input& in) { return oracle::CarriedPoint(l, x, y, link, point, in); };
}

// Link a gives the first three values and link b the next three; AngleColumns relies on this when
// it marks values 0 and 3 as angles.
std::function<std::vector<double>(const Input&)> LinksOf(const Linkage& l, std::string a, std::string b) {
  return [=](const Input& in) {
    std::vector<double> v = oracle::Link(l, a, in);
    std::vector<double> w = oracle::Link(l, b, in);
    v.insert(v.end(), w.begin(), w.end());
    return v;
  };
}

// A slider on a horizontal line: the X motion of `point`, Y fixed.
std::function<std::vector<double>(const Input&)> HorizontalSlider(const Linkage& l, std::string point,
                                                                  double y, double shift = 0) {
  // A row is X, Y, VX, VY, AX, AY, so only entries 0, 2 and 4 carry over. The shift is constant
  // and so adds to X but not to velocity or acceleration.
  return [=](const Input& in) {
    std::vector<double> p = oracle::Point(l, point, in);
    return std::vector<double>{p[0] + shift, y, p[2], 0, p[4], 0};
  };
}

// %g keeps six significant digits: 1.2345678 is typed as 1.23457. Dimensions need to fit in that,
// or the program and the oracle would solve different linkages.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

// Numbers 1 to 3 have cases of their own; whatever else is passed builds linkage 4 without an
// error.
LinkageCase MakeLinkage(int number, int t) {
  LinkageCase s;
  const std::string h = "         ";  // 9 blanks
  switch (number) {
    case 1: {
      Linkage l = oracle::Linkage1(t);
      s.linkage = l;
      s.maxName = "SE4M";
      double ye = l.dims[2];
      s.tables = {
          {h + "FI      XB      YB      VXB     VYB     AXB     AYB", TableKind::kPoint, PointOf(l, "B")},
          {h + "FI      XC      YC      VXC     VYC     AXC     AYC", TableKind::kPoint, PointOf(l, "C")},
          {h + "FI      XE3     YE3    VXE3    VYE3    AXE3    AYE3", TableKind::kPoint, PointOf(l, "E")},
          {h + "FI      XE4     YE4    VXE4    VYE4    AXE4    AYE4    SE4   SE4/SE4M", TableKind::kOutput8,
           HorizontalSlider(l, "E", ye), 0},
          {h + "FI     FI2      W2      E2     FI3      W3      E3", TableKind::kLinks,
           LinksOf(l, "F2", "F3")},
          {h + "FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", TableKind::kPoint, PointOf(l, "S1")},
          {h + "FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", TableKind::kPoint, PointOf(l, "S2")},
          {h + "FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", TableKind::kPoint, PointOf(l, "S3")},
      };
      break;
    }
    case 2: {
      Linkage l = oracle::Linkage2(t);
      s.linkage = l;
      s.maxName = "SM";
      double sm = l.dims[0], cd = l.dims[1], hh = l.dims[2], ds5 = l.dims[5];
      // Height of an isosceles triangle with legs cd and base sm, raised by hh: cd = 5, sm = 6, hh
      // = 1 gives sqrt(25 - 9) + 1 = 5. With cd below sm / 2 the root is NaN.
      double y5 = std::sqrt(cd * cd - sm * sm / 4) + hh;
      s.typedMaximum = sm;
      s.tables = {
          {h + "FI      XB1     YB1    VXB1    VYB1    AXB1    AYB1", TableKind::kPoint, PointOf(l, "B1")},
          {h + "FI      XB3     YB3    VXB3    VYB3    AXB3    AYB3", TableKind::kPoint,
           CarriedOf(l, "XC", "YC", "F3", "B1")},
          {h + "FI      XD3     YD3    VXD3    VYD3    AXD3    AYD3", TableKind::kPoint, PointOf(l, "D3")},
          {h + "FI      XD5     YD5    VXD5    VYD5    AXD5    AYD5     SD5   SD5/SD5M", TableKind::kOutput8,
           HorizontalSlider(l, "D3", y5), 0},
          {"                      FI     FI3      W3      E3", TableKind::kIndentedLink,
           [l](const Input& in) { return oracle::Link(l, "F3", in); }},
          {h + "FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", TableKind::kPoint, PointOf(l, "S1")},
          {h + "FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", TableKind::kPoint, PointOf(l, "S3")},
          {h + "FI      XS5     YS5    VXS5    VYS5    AXS5    AYS5", TableKind::kPoint,
           HorizontalSlider(l, "D3", y5, ds5)},
      };
      break;
    }
    case 3: {
      Linkage l = oracle::Linkage3(t);
      s.linkage = l;
      s.maxName = "SEM";
      s.tables = {
          {h + "FI      XB1     YB1    VXB1    VYB1    AXB1    AYB1", TableKind::kPoint, PointOf(l, "B1")},
          {h + "FI      XB3     YB3    VXB3    VYB3    AXB3    AYB3", TableKind::kPoint,
           CarriedOf(l, "XC", "YC", "F3", "B1")},
          {h + "FI      XD      YD      VXD     VYD     AXD     AYD", TableKind::kPoint, PointOf(l, "D")},
          {h + "FI     XE     YE     VXE    VYE    AXE    AYE    SE   SE/SEM", TableKind::kOutput7,
           PointOf(l, "E"), 1},
          {h + "FI     FI3      W3      E3     FI4      W4      E4", TableKind::kLinks,
           LinksOf(l, "F3", "F4")},
          {h + "FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", TableKind::kPoint, PointOf(l, "S3")},
          {h + "FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", TableKind::kPoint, PointOf(l, "S4")},
      };
      break;
    }
    default: {
      Linkage l = oracle::Linkage4(t);
      s.linkage = l;
      s.maxName = "SEM";
      s.inputTurnsWithT = true;
      s.tables = {
          {h + "FI      XB1     YB1    VXB1    VYB1    AXB1    AYB1", TableKind::kPoint,
           CarriedOf(l, "XA", "YA", "F1", "B")},
          {h + "FI      XB3     YB3    VXB3    VYB3    AXB3    AYB3", TableKind::kPoint, PointOf(l, "B")},
          {h + "FI     XD     YD     VXD    VYD    AXD    AYD    SD   SD/SDM", TableKind::kOutput7,
           PointOf(l, "D"), 0},
          {h + "FI     FI3      W3      E3     FI4      W4      E4", TableKind::kLinks,
           LinksOf(l, "F3", "F4")},
          {h + "FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", TableKind::kPoint, PointOf(l, "S1")},
          {h + "FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", TableKind::kPoint, PointOf(l, "S3")},
          {h + "FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", TableKind::kPoint, PointOf(l, "S4")},
      };
      break;
    }
  }
  return s;
}

// Position number, FI, then the values. A kOutput8 row is 4 + 9 * 8 = 76 characters long, a
// kOutput7 row 4 + 8 + 8 * 7 = 68. The 17 of kIndentedLink takes in its 15 leading blanks.
std::vector<int> RowWidths(TableKind kind) {
  switch (kind) {
    case TableKind::kPoint:
    case TableKind::kLinks:
      return {4, 8, 8, 8, 8, 8, 8, 8};
    case TableKind::kOutput8:
      return {4, 8, 8, 8, 8, 8, 8, 8, 8, 8};
    case TableKind::kOutput7:
      return {4, 8, 7, 7, 7, 7, 7, 7, 7, 7};
    case TableKind::kIndentedLink:
      return {17, 8, 8, 8, 8};
  }
  return {};
}

// One flag for each printed value after FI. Output tables get 8 flags although their closures
// return 6 values, so the two lists can't be walked by the length of the flags.
std::vector<bool> AngleColumns(TableKind kind) {
  switch (kind) {
    case TableKind::kLinks:
      return {true, false, false, true, false, false};
    case TableKind::kIndentedLink:
      return {true, false, false};
    case TableKind::kOutput8:
    case TableKind::kOutput7:
      return std::vector<bool>(8, false);
    case TableKind::kPoint:
      break;
  }
  return std::vector<bool>(6, false);
}

std::vector<std::string> TypedRun(const LinkageCase& mechanism, int t, bool extremes, bool control,
                                  const std::string& fileName) {
  const std::vector<double>& d = mechanism.linkage.dims;
  std::vector<std::string> lines = {std::to_string(mechanism.linkage.number), fileName};
  // Where the dimension input splits into two blocks, each with its question.
  std::size_t firstBlock = mechanism.linkage.number == 1 ? 5 : mechanism.linkage.number == 2 ? 3 : d.size();
  for (std::size_t i = 0; i < d.size(); ++i) {
    lines.push_back(Number(d[i]));
    // For linkages 3 and 4 firstBlock equals d.size(), so both tests hold on the same dimension
    // and a single N is typed.
    if (i + 1 == firstBlock || i + 1 == d.size()) lines.push_back("N");
  }
  // 13 positions 30 degrees apart span 12 * 30 = 360, one full turn. TwoPositionsATurnApart
  // searches for these two strings, so they must change in both places.
  lines.insert(lines.end(), {t > 0 ? "1" : "-1", "13", "30", "N", extremes ? "Y" : "N"});
  if (control)
    lines.insert(lines.end(), {"Y", "90", "2", "0.5"});
  else
    lines.push_back("N");
  return lines;
}

// Angles have 2 decimals and the other values 3, so the 8.2 fields after FI must fall where
// AngleColumns says true.
std::string RowPattern(TableKind kind) {
  switch (kind) {
    case TableKind::kPoint:
      return "{4}{8.2}{8.3}{8.3}{8.3}{8.3}{8.3}{8.3}";
    case TableKind::kOutput8:
      return "{4}{8.2}{8.3}{8.3}{8.3}{8.3}{8.3}{8.3}{8.3}{8.3}";
    case TableKind::kOutput7:
      return "{4}{8.2}{7.3}{7.3}{7.3}{7.3}{7.3}{7.3}{7.3}{7.3}";
    case TableKind::kLinks:
      return "{4}{8.2}{8.2}{8.3}{8.3}{8.2}{8.3}{8.3}";
    case TableKind::kIndentedLink:
      return std::string(15, ' ') + "{2}{8.2}{8.2}{8.3}{8.3}";
  }
  return "";
}

// 359.99 and 0.01 differ by 359.98, which the remainder brings to -0.02, so the gap is 0.02. The
// result lies between 0 and 180.
double AngleGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// The fixed part keeps a margin for values near zero, the relative part grows with the value: 50
// at 2 decimals may be off by 0.012 + 0.1 = 0.112. A count other than 2 is taken as 3 decimals.
double Tolerance(double value, int decimals) {
  return (decimals == 2 ? 0.012 : 0.0012) + 2e-3 * std::fabs(value);
}

void TwoPositionsATurnApart(std::vector<std::string>& typed) {
  // Only the first 13, 30 pair changes, so the dimensions typed before it must not contain that
  // pair. Writing i + 2 on the left keeps the unsigned size from wrapping on a short list. Without
  // a match the lines stay as they are.
  for (std::size_t i = 0; i + 2 < typed.size(); ++i) {
    if (typed[i] == "13" && typed[i + 1] == "30") {
      typed[i] = "2";
      typed[i + 1] = "360";
      return;
    }
  }
}

}  // namespace kintest
