// Reads back a text file as the calculation programs write it: CP866 lines,
// each ended by CR LF.
#pragma once

#include <string>
#include <vector>

namespace calctest {

// The lines of a report; `wellFormed` is false when a line feed stands
// without its carriage return or the last line lacks its CR LF.
struct ReportLines {
  std::vector<std::string> lines;  // as written, without CR LF
  bool wellFormed = true;
};

ReportLines SplitReport(const std::string& bytes);

}  // namespace calctest
