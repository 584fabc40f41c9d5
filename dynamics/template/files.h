// The two output files of a mechanism routine: the report (CP866 text with
// CR LF, created when its name is typed, written at the end of a
// calculation) and the hand-over file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "handover.h"
#include "report_file.h"
#include "screen_text.h"

namespace dynamics {

using calcprog::AskFileName;
using calcprog::HostPathOf;
using calcprog::SameFile;

class OutputFiles {
 public:
  OutputFiles() = default;
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // Closes both files before the names are asked again: the report as it
  // stands, the hand-over file with its end mark.
  void CloseForNewNames();
  // The end of the program: both files are written through and put in
  // place, the hand-over file without its end mark; a failure ends the
  // program with its message.
  void CloseAtEnd();
  // Creates the report file (an existing one is replaced); a file that
  // cannot be created ends the program with a message and status 1.
  void CreateReport(const std::string& dosName);
  // Creates the hand-over file with its marker; as above on failure.
  void CreateHandOver(const std::string& dosName);

  // Writes the report lines (CP866, without line ends); ends the program
  // with a message and status 1 when the disk refuses them.
  void WriteReport(const std::vector<std::string>& lines);
  // Appends the calculation's records to the hand-over file; as above.
  void WriteHandOver(int mechanism, const handover::HandOverHeader& header,
                     const handover::HandOverPosition* positions);

 private:
  calcprog::ReportFile report_;
  std::string reportName_;
  std::string handOverName_;
  handover::Writer handOver_;
};

}  // namespace dynamics
