// The report of a dynamics calculation as its layout says it must be, line
// for line (CP866, without line ends), for the tests of every dynamics
// program: the texts, blanks and field widths come from here and from the
// linkage's own lines; the computed columns come from the program's rows
// and hand-over file, since their values are the physics tests' business.
#pragma once

#include <string>
#include <vector>

namespace dyncheck {

// Report-field helpers as a report writes them.
std::string Blanks(int n);
// A fixed-point field; with no decimals the point ends the number ("1.").
std::string F(double value, int width, int decimals);
std::string Cp(const std::string& utf8);
// Numbers cut from a row after `lead` characters.
std::vector<double> Cut(const std::string& row, std::size_t lead, const std::vector<int>& widths);
// The index of the first line that starts with `start` (lines.size() when none).
std::size_t LineStarting(const std::vector<std::string>& lines, const std::string& start);

// What a report holds beyond the computed columns.
struct ReportCase {
  int mechanism = 0;
  // The linkage's lines (CP866): dimension names and values, inertia names,
  // units and values.
  std::vector<std::string> dimensionLines;
  std::vector<std::string> inertiaLines;
  float T = 1;
  std::vector<float> G;
  float JM = 0;
  float N1 = 0;
  std::vector<float> PC;  // one per position
  int epWidth = 9;
  // The units line of the model table without flywheel (UTF-8).
  std::string modelUnits = "   -   град.     Н        Н.м       Н.м    кг.м^2    Н.м       Н.м";
};

// The hand-over file's angle, speed and acceleration of each position.
struct ReportPosition {
  double FI, OM, EP;
};

std::vector<std::string> ExpectedReport(const ReportCase& c, const std::vector<std::string>& actual,
                                        const std::vector<ReportPosition>& positions);

}  // namespace dyncheck
