// The expected lines of a kinematics report as patterns for Mismatch
// (report_reader.h), CP866, written down from the report description:
// each line kind with its blanks; computed numbers stand as "{w.d}" fields.
#pragma once

#include <string>
#include <vector>

#include "linkage_cases.h"

namespace kintest {

class ReportPatterns {
 public:
  // `blanks` blanks and "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No. <n>.".
  void Title(int blanks, int number);
  // The dimensions heading, the line of names (UTF-8 with its blanks) and the
  // values 6 wide with 3 decimals and a blank each; then an empty line.
  void Dimensions(int headingBlanks, int number, const std::string& names, int valueBlanks,
                  const std::vector<double>& values);
  // The direction line with its label ("T=" or "T = ") for T = 1.
  void Direction(int blanks, const std::string& label);
  // The extreme positions and the heading of the transfer functions.
  void Extremes();
  // The tables with `rows` rows each, a line of 3 blanks between them and,
  // when `withMaximum`, the maximum-displacement line after the output table.
  void Tables(const LinkageCase& mechanism, int rows, bool withMaximum);
  // The heading of a control calculation.
  void Control(bool spacedLabels, bool endsWithEmpty);

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  void Add(const std::string& utf8);
  std::vector<std::string> lines_;
};

// Each report line against its pattern: empty when all match and the
// counts agree, else one line per difference.
std::string Differences(const std::vector<std::string>& patterns, const std::vector<std::string>& lines);

}  // namespace kintest
