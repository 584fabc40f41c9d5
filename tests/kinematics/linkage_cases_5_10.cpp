/*
 * Builds the expected report and the typed input for linkages 5 to 10. MakeLinkageRun takes the
 * typed dimensions, has the oracle build the linkage from them, and adds the tables together with
 * what differs between programs: the executable, the input blocks and the order in which
 * dimensions are listed. TypedRun later walks the same dimensions by those blocks, so block sizes
 * and dimensions must agree. OutputTable picks out the table with the displacement columns.
 */
#include "linkage_cases_5_10.h"

#include <cstdio>
#include <stdexcept>

#include "linkages_5_10.h"

namespace kintest {
namespace {

using oracle::Input;
using oracle::Linkage;
using Values = std::function<std::vector<double>(const Input&)>;

const std::string h = "         ";  // 9 blanks before most headings

// Captured by value, since the closure is called after the local linkage of MakeLinkageRun has
// gone.
Values PointOf(const Linkage& l, std::string name) {
  return [l, name](const Input& in) { return oracle::Point(l, name, in); };
}

// Reaches the point from a base point along a link instead of asking for it by name alone. Linkage
// 8 uses both ways for A1: PointOf for the XA1 table, and from B along F3 for the XA3 table.
Values OnLink(const Linkage& l, std::string base, std::string link, std::string point) {
  return [=](const Input& in) { return oracle::PointOnLink(l, base, link, point, in); };
}

Values LinksOf(const Linkage& l, std::string a, std::string b) {
  // Three values of link a, then three of link b, the order in which a kLinks row prints them.
  return [=](const Input& in) {
    std::vector<double> v = oracle::Link(l, a, in);
    std::vector<double> w = oracle::Link(l, b, in);
    v.insert(v.end(), w.begin(), w.end());
    return v;
  };
}

Values LinkOf(const Linkage& l, std::string a) {
  return [=](const Input& in) { return oracle::Link(l, a, in); };
}

// A slider on a vertical line x = `x` that takes the Y motion of `point`.
Values VerticalSlider(const Linkage& l, std::string point, double x) {
  // The mirror of a horizontal slider: entries 1, 3 and 5 (Y, VY, AY) come from the point, while X
  // stays at x and its velocity and acceleration are zero.
  return [=](const Input& in) {
    std::vector<double> p = oracle::Point(l, point, in);
    return std::vector<double>{x, p[1], 0, p[3], 0, p[5]};
  };
}

// Six significant digits at most, so a typed dimension must not need more to match the one the
// oracle uses.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

LinkageRun MakeLinkageRun(int number, int t, int variant) {
  LinkageRun run;
  std::vector<double> dims = oracle::TypedDimensions(number, variant);
  Linkage l = oracle::Linkage5to10(number, dims, t);
  LinkageCase& s = run.mechanism;
  s.linkage = l;
  // Both paths are macros that the build has to define. Linkages 5 to 8 run in one program, 9 and
  // 10 in the other.
  run.program = number <= 8 ? KINEM58_PATH : KINEM910_PATH;
  run.longerTurn = number == 5 || number == 9 || number == 10;
  // Defaults for a linkage without special input: one block with all dimensions, listed in the
  // order typed. The cases below replace them where the program differs.
  run.blockSizes = {static_cast<int>(dims.size())};
  run.reportOrder.resize(dims.size());
  for (std::size_t i = 0; i < dims.size(); ++i) run.reportOrder[i] = static_cast<int>(i);
  // With 22 blanks FI ends in column 24, one short of the 17 + 8 = 25 columns that the number and
  // FI fields take. The 9 blanks of h do the same for 4 + 8 = 12.
  const std::string indented(22, ' ');
  switch (number) {
    case 5:
      s.maxName = "SEM";
      // Slider E takes the Y motion of C on the line x = dims[2], hence coordinate 1 for its
      // output table.
      s.tables = {
          {h + "FI      XB      YB      VXB     VYB     AXB     AYB", TableKind::kPoint, PointOf(l, "B")},
          {h + "FI      XD2     YD2    VXD2    VYD2    AXD2    AYD2", TableKind::kPoint,
           OnLink(l, "B", "F2", "D")},
          {h + "FI      XC2     YC2    VXC2    VYC2    AXC2    AYC2", TableKind::kPoint, PointOf(l, "C")},
          {h + "FI     XE     YE     VXE    VYE    AXE    AYE    SE   SE/SEM", TableKind::kOutput7,
           VerticalSlider(l, "C", dims[2]), 1},
          {indented + "FI     FI2      W2      E2", TableKind::kIndentedLink, LinkOf(l, "F2")},
          {h + "FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", TableKind::kPoint, PointOf(l, "S1")},
          {h + "FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", TableKind::kPoint, PointOf(l, "S2")},
      };
      break;
    case 6:
      s.maxName = "SEM";
      s.tables = {
          {h + "FI      XB      YB      VXB     VYB     AXB     AYB", TableKind::kPoint, PointOf(l, "B")},
          {h + "FI      XC2     YC2    VXC2    VYC2    AXC2    AYC2", TableKind::kPoint,
           OnLink(l, "B", "F2", "C")},
          {h + "FI      XD      YD      VXD     VYD     AXD     AYD", TableKind::kPoint, PointOf(l, "D")},
          {h + "FI     XF     YF     VXF    VYF    AXF    AYF    SF   SF/SFM", TableKind::kOutput7,
           PointOf(l, "F"), 1},
          {h + "FI     FI2      W2      E2     FI4      W4      E4", TableKind::kLinks,
           LinksOf(l, "F2", "F4")},
          {h + "FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", TableKind::kPoint, PointOf(l, "S2")},
          {h + "FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", TableKind::kPoint, PointOf(l, "S4")},
      };
      break;
    case 7:
      s.maxName = "SB5M";
      // Each entry is an index into the typed dimensions. Index 1 is left out, so the list is
      // shorter than what is typed.
      run.reportOrder = {0, 2, 3, 4};
      s.tables = {
          {h + "FI      XA      YA      VXA     VYA     AXA     AYA", TableKind::kPoint, PointOf(l, "A")},
          {h + "FI      XC      YC      VXC     VYC     AXC     AYC", TableKind::kPoint, PointOf(l, "C")},
          {h + "FI      XB2     YB2    VXB2    VYB2    AXB2    AYB2", TableKind::kPoint,
           OnLink(l, "A", "F2", "B2")},
          {h + "FI      XB5     YB5    VXB5    VYB5    AXB5    AYB5     SB5   SB5/SB5M", TableKind::kOutput8,
           VerticalSlider(l, "B2", dims[4]), 1},
          {indented + "FI     FI2      W2      E2", TableKind::kIndentedLink, LinkOf(l, "F2")},
          {h + "FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", TableKind::kPoint, PointOf(l, "S2")},
      };
      break;
    case 8:
      s.maxName = "SDM";
      // Eight dimensions are typed, five and then three, but the list below names seven: index 1
      // is again missing.
      run.blockSizes = {5, 3};
      run.reportOrder = {0, 2, 3, 4, 5, 6, 7};
      s.tables = {
          {h + "FI      XA1     YA1    VXA1    VYA1    AXA1    AYA1", TableKind::kPoint, PointOf(l, "A1")},
          {h + "FI      XA3     YA3    VXA3    VYA3    AXA3    AYA3", TableKind::kPoint,
           OnLink(l, "B", "F3", "A1")},
          {h + "FI      XC      YC      VXC     VYC     AXC     AYC", TableKind::kPoint, PointOf(l, "C")},
          {h + "FI      XD      YD      VXD     VYD     AXD     AYD     SD    SD/SDM", TableKind::kOutput8,
           PointOf(l, "D"), 1},
          {h + "FI     FI3      W3      E3     FI4      W4      E4", TableKind::kLinks,
           LinksOf(l, "F3", "F4")},
          {h + "FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", TableKind::kPoint, PointOf(l, "S3")},
          {h + "FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", TableKind::kPoint, PointOf(l, "S4")},
      };
      break;
    case 9:
      s.maxName = "SEM";
      run.blockSizes = {6, 5};
      // Typed OA, OS1, OC, AB, CB, CS3, BD, AS2, ED, DS4, A; listed
      // OA, OC, AB, CB, BD, ED, A, OS1, AS2, CS3, DS4.
      run.reportOrder = {0, 2, 3, 4, 6, 8, 10, 1, 7, 5, 9};
      // A kLinks row has room for two links, so the third, F4, gets an indented table of its own.
      // The output here is X (coordinate 0), unlike the other linkages of this function.
      s.tables = {
          {h + "FI      XA      YA      VXA     VYA     AXA     AYA", TableKind::kPoint, PointOf(l, "A")},
          {h + "FI      XB      YB      VXB     VYB     AXB     AYB", TableKind::kPoint, PointOf(l, "B")},
          {h + "FI      XD      YD      VXD     VYD     AXD     AYD", TableKind::kPoint, PointOf(l, "D")},
          {h + "FI      XE      YE      VXE     VYE     AXE     AYE     SE   SE/SEM", TableKind::kOutput8,
           PointOf(l, "E"), 0},
          {h + "FI     FI2      W2      E2     FI3      W3      E3", TableKind::kLinks,
           LinksOf(l, "F2", "F3")},
          {indented + "FI     FI4      W4      E4", TableKind::kIndentedLink, LinkOf(l, "F4")},
          {h + "FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", TableKind::kPoint, PointOf(l, "S1")},
          {h + "FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", TableKind::kPoint, PointOf(l, "S2")},
          {h + "FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", TableKind::kPoint, PointOf(l, "S3")},
          {h + "FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", TableKind::kPoint, PointOf(l, "S4")},
      };
      break;
    case 10:
      s.maxName = "SCM";
      // Two blocks of four make the eight dimensions that reportOrder rearranges.
      run.blockSizes = {4, 4};
      // Typed OA, OS1, OD, AB, AS2, BC, BS4, A; listed OA, OD, AB, BC, A,
      // OS1, AS2, BS4.
      run.reportOrder = {0, 2, 3, 5, 7, 1, 4, 6};
      s.tables = {
          {h + "FI      XA      YA      VXA     VYA     AXA     AYA", TableKind::kPoint, PointOf(l, "A")},
          {h + "FI      XD2     YD2    VXD2    VYD2    AXD2    AYD2", TableKind::kPoint,
           OnLink(l, "A", "F2", "D")},
          {h + "FI      XB      YB      VXB     VYB     AXB     AYB", TableKind::kPoint, PointOf(l, "B")},
          {h + "FI      XC      YC      VXC     VYC     AXC     AYC     SC   SC/SCM", TableKind::kOutput8,
           PointOf(l, "C"), 1},
          {h + "FI     FI2      W2      E2     FI4      W4      E4", TableKind::kLinks,
           LinksOf(l, "F2", "F4")},
          {h + "FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", TableKind::kPoint, PointOf(l, "S1")},
          {h + "FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", TableKind::kPoint, PointOf(l, "S2")},
          {h + "FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", TableKind::kPoint, PointOf(l, "S4")},
      };
      break;
    default:
      // Reached only after the oracle has been called with the number, so an error raised there
      // would come first.
      throw std::invalid_argument("no such linkage");
  }
  return run;
}

std::vector<std::string> TypedRun(const LinkageRun& run, int t, bool extremes, bool control,
                                  const std::string& fileName, int nv) {
  const std::vector<double>& d = run.mechanism.linkage.dims;
  const int number = run.mechanism.linkage.number;
  std::vector<std::string> lines = {std::to_string(number), fileName};
  // Only linkage 6 gets this extra line, between the file name and the dimensions; for the others
  // nv is ignored.
  if (number == 6) lines.push_back(std::to_string(nv));
  // Runs on across the blocks: with sizes 6 and 5 the second block starts at d[6]. Nothing checks
  // the bound, so the sizes must not add up to more than d.size(), and a smaller sum would leave
  // dimensions untyped.
  std::size_t next = 0;
  for (int size : run.blockSizes) {
    for (int i = 0; i < size; ++i) lines.push_back(Number(d[next++]));
    lines.push_back("N");
  }
  // A t of 0 is typed as -1. The 13, 30 pair makes 12 * 30 = 360 degrees and is followed by
  // another line, as TwoPositionsATurnApart needs to find it.
  lines.insert(lines.end(), {t > 0 ? "1" : "-1", "13", "30", "N", extremes ? "Y" : "N"});
  // Y brings three more answers, N none, so the number of lines differs by three between the two
  // runs.
  if (control)
    lines.insert(lines.end(), {"Y", "90", "2", "0.5"});
  else
    lines.push_back("N");
  return lines;
}

// Returns a reference into mechanism.tables, so the case must outlive it; a temporary passed here
// would leave it dangling. The first match is enough, because each linkage built above has one
// output table.
const TableLayout& OutputTable(const LinkageCase& mechanism) {
  for (const TableLayout& table : mechanism.tables)
    if (table.kind == TableKind::kOutput7 || table.kind == TableKind::kOutput8) return table;
  throw std::logic_error("no output table");
}

}  // namespace kintest
