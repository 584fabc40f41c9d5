// The tables of the kinem58 and kinem910 reports, described for the tests:
// headings, field widths and what an independent solution says each row
// must hold; and the lines a student types for a whole run.
#pragma once

#include <string>
#include <vector>

#include "linkage_cases.h"

namespace kintest {

// A linkage of No. 5 to 10 as the tests run it.
struct LinkageRun {
  LinkageCase mechanism;
  std::string program;           // kinem58 or kinem910
  bool longerTurn = false;       // FIR to FIX is the longer turn (No. 5, 9, 10)
  std::vector<int> blockSizes;   // dimensions typed before each correction question
  std::vector<int> reportOrder;  // typed dimensions in the order the report lists them
};

// `variant` 1: No. 6 dimensions whose output reverses four times a turn.
LinkageRun MakeLinkageRun(int number, int t, int variant = 0);

// What the student types from the project number to the last answer;
// `nv` is No. 6's data-variant number.
std::vector<std::string> TypedRun(const LinkageRun& run, int t, bool extremes, bool control,
                                  const std::string& fileName, int nv = 1);

// The output table of a linkage's report.
const TableLayout& OutputTable(const LinkageCase& mechanism);

}  // namespace kintest
