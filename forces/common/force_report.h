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

// One reaction table of the report as a mechanism declares it: its heading
// lines and the layout of its rows, and the fields of the mechanism's row
// of results that fill its columns.
template <typename Row>
struct ReactionTable {
  calcprog::ReportTable table;
  std::vector<float Row::*> values;
};

// Appends the reaction tables for positions 1 .. S, separated by a line of
// three blanks; the row of a position whose system is singular says so in
// place of its values.
template <typename Row>
void AppendReactionTables(std::span<const ReactionTable<Row>> tables, const ForceData& data,
                          std::span<const Row> rows, Lines& report) {
  for (std::size_t t = 0; t < tables.size(); ++t) {
    if (t > 0) report.push_back(calcprog::Blanks(3));
    const calcprog::ReportTable& table = tables[t].table;
    for (std::string_view heading : table.heading) report.push_back(calcprog::HeadingLine(heading));
    for (int i = 1; i <= data.S; ++i) {
      const Row& row = rows[i - 1];
      const float fi = data.law.FI[i - 1];
      if (row.singular) {
        report.push_back(calcprog::RowBegin(table.layout, i, fi) + SingularRowText());
        continue;
      }
      std::vector<float> values;
      for (float Row::*field : tables[t].values) values.push_back(row.*field);
      report.push_back(calcprog::TableRow(table.layout, i, fi, values));
    }
  }
}

using calcprog::HostPathOf;
using calcprog::ReportFile;
using calcprog::SameFile;

}  // namespace forces
