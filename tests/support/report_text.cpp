/*
 * Splits text at its line feeds and strips the carriage returns before them; a line that breaks
 * the form clears wellFormed but is still kept.
 */
#include "report_text.h"

namespace calctest {

ReportLines SplitReport(const std::string& bytes) {
  ReportLines report;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos) {
      report.wellFormed = false;
      report.lines.push_back(bytes.substr(start));
      break;
    }
    // Testing for an empty line first keeps lf - 1 from reaching before the line's start.
    if (lf == start || bytes[lf - 1] != '\r') {
      report.wellFormed = false;
      report.lines.push_back(bytes.substr(start, lf - start));
    } else {
      report.lines.push_back(bytes.substr(start, lf - 1 - start));
    }
    start = lf + 1;
  }
  return report;
}

}  // namespace calctest
