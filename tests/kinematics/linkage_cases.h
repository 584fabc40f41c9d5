// The tables of the kinem14 reports, described for the tests: headings,
// field widths and what an independent solution says each row must hold.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "linkage_oracle.h"

namespace kintest {

enum class TableKind {
  kPoint,         // 6 values 8 wide
  kOutput8,       // 8 values 8 wide
  kOutput7,       // 8 values 7 wide
  kLinks,         // two links: angle, ω, ε each
  kIndentedLink,  // one link after 15 blanks and a 2-digit number
};

struct TableLayout {
  std::string heading;  // UTF-8, with its leading blanks
  TableKind kind;
  // The values of a row after FI (6, or the output's first 6, or 3 per link).
  std::function<std::vector<double>(const oracle::Input&)> values;
  int outputCoordinate = 0;  // for output tables: 0 = X, 1 = Y
};

struct LinkageCase {
  oracle::Linkage linkage;
  std::vector<TableLayout> tables;
  std::string maxName;           // name in the maximum-displacement line
  double typedMaximum = 0;       // a maximum typed as a dimension (No. 2), else 0
  bool inputTurnsWithT = false;  // No. 4: u is the real angle, OM = T
};

LinkageCase MakeLinkage(int number, int t);

// Field widths of a table row, from the position number on.
std::vector<int> RowWidths(TableKind kind);

// The pattern of a table row for Mismatch (report_reader.h).
std::string RowPattern(TableKind kind);

// Which of the values of a row are angles in degrees.
std::vector<bool> AngleColumns(TableKind kind);

// The difference of two angles in degrees, taken round the circle.
double AngleGap(double a, double b);

// How far a printed value may stand from the exact one: half a unit of its
// last decimal, what single precision and the root tolerance of the search
// (1e-4 rad in the start angle) add.
double Tolerance(double value, int decimals);

// Turns the typed S = 13, DFI = 30 of a run into two positions a full turn
// apart (S = 2, DFI = 360).
void TwoPositionsATurnApart(std::vector<std::string>& typed);

// The lines a student types for a whole run of linkage `number`.
std::vector<std::string> TypedRun(const LinkageCase& mechanism, int t, bool extremes, bool control,
                                  const std::string& fileName);

}  // namespace kintest
