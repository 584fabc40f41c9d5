// The line kinds of a kinematics report: title, dimensions, direction,
// extreme positions, control-calculation heading, tables.
#pragma once

#include <span>
#include <string_view>

#include "mechanism_state.h"
#include "report.h"

namespace kinframe {

// `blanks` blanks and "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No. <n>.".
void WriteTitle(ReportFile& report, int blanks, int number);

// The dimensions heading with the mechanism's number, the line of names
// (UTF-8, given with its blanks) and the values, each 6 wide with 3
// decimals and a blank, after `valueBlanks` blanks; then an empty line.
void WriteDimensions(ReportFile& report, int headingBlanks, int number, std::string_view names,
                     int valueBlanks, std::span<const float> values);

// The direction line: blanks, the label ("...T=" or "...T = "), T as "1." or
// "-1." in 3 characters; then an empty line.
void WriteDirection(ReportFile& report, int blanks, bool spacedLabel, float T);

// The extreme positions of the main run (zeros when not determined) and the
// heading of the transfer functions.
void WriteExtremePositions(ReportFile& report, const RunData& run);

// The heading of a control calculation: FI(1) in degrees, OM and EP.
struct ControlHeadingStyle {
  bool spacedLabels;   // "FI= " rather than "FI="
  bool endsWithEmpty;  // an empty line instead of the closing line of 3 blanks
};
void WriteControlHeading(ReportFile& report, const RunData& run, const FrameElements& frame,
                         const ControlHeadingStyle& style);

// The line of 3 blanks that separates the tables.
void WriteSeparator(ReportFile& report);

// A table heading (UTF-8, with its blanks) and one row per position: the
// number 4 wide, FI 8 wide with 2 decimals, then the six point values 8
// wide with 3 decimals.
void WritePointTable(ReportFile& report, std::string_view heading, const PointTable& table,
                     const RunData& run);

// The output table: as a point table with eight values `width` wide.
void WriteOutputTable(ReportFile& report, std::string_view heading, const OutputTable& table,
                      const RunData& run, int width);

// After the output table when the extreme positions were determined.
void WriteMaxDisplacement(ReportFile& report, std::string_view name, float value);

// Two links side by side: number 4 wide, FI, then per link its angle 8 wide
// with 2 decimals, ω and ε 8 wide with 3.
void WriteLinkTable(ReportFile& report, std::string_view heading, const LinkTable& first,
                    const LinkTable& second, const RunData& run);

// One link after 15 blanks and a two-digit position number.
void WriteIndentedLinkTable(ReportFile& report, std::string_view heading, const LinkTable& link,
                            const RunData& run);

}  // namespace kinframe
