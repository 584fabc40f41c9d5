// The data sections that the report file and the console display share,
// and the report file itself (CP866 lines ended by CR LF).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "force_frame.h"
#include "report_file.h"
#include "report_table.h"

namespace forces {

// The report's lines from the title to the heading of the reaction tables.
void AppendReportData(const MechanismTexts& texts, const ForceData& data, Lines& report);

// The two pages of the data read from the hand-over file, as console lines
// (the first character of each line is its line-advance control).
Lines DataPage1(const MechanismTexts& texts, const ForceData& data);
Lines DataPage2(const MechanismTexts& texts, const ForceData& data);

// The layout of reaction-table rows: n blanks, position number I2, FI F8.2,
// then the columns.
calcprog::TableLayout ReactionRows(int blanks, std::vector<calcprog::Column> columns);
// The start of a reaction-table row.
std::string TableRowStart(int blanks, const ForceData& data, int i);
// A whole row of position i (from 1).
std::string ReactionRow(const calcprog::TableLayout& layout, const ForceData& data, int i,
                        std::span<const float> values);
// What a singular position shows in place of its values.
std::string SingularRowText();

using calcprog::HostPathOf;
using calcprog::ReportFile;
using calcprog::SameFile;

}  // namespace forces
