// Steps of the results that the force-analysis mechanisms share: the
// magnitude of a reaction, the reaction of a prismatic pair found as one
// signed component, and the reaction tables of the report as data.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "force_frame.h"
#include "force_report.h"
#include "report_table.h"
#include "screen_text.h"

namespace forces {

// The magnitude of the reaction with components x and y.
float Magnitude(float x, float y);

// A reaction found as one signed component along the direction psi
// (radians): R is its magnitude, angle its direction in degrees, turned by
// 180 when the component was negative (and kept within 360).
void NormalReaction(float component, float psi, float& R, float& angle);

// A reaction table of the report as a mechanism declares it: its heading
// lines (UTF-8 with their blanks), the layout of its rows and the members of
// the mechanism's row that fill the columns. A row type has a `singular`
// flag: such a position shows SingularRowText() after its number and FI.
template <typename Row>
struct ReactionTable {
  std::vector<std::string_view> heading;
  calcprog::TableLayout layout;
  std::vector<float Row::*> values;
};

// The tables of S positions, separated by a line of 3 blanks.
template <typename Row>
void AppendReactionTables(std::span<const ReactionTable<Row>> tables, const ForceData& data,
                          std::span<const Row> rows, Lines& report) {
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const ReactionTable<Row>& table = tables[t];
    if (t > 0) report.push_back(calcprog::Blanks(3));
    for (std::string_view line : table.heading) report.push_back(calcprog::Cp(line));
    for (int i = 1; i <= data.S; ++i) {
      const Row& row = rows[i - 1];
      if (row.singular) {
        report.push_back(TableRowStart(table.layout.start.blanks, data, i) + SingularRowText());
        continue;
      }
      std::vector<float> values;
      for (float Row::*member : table.values) values.push_back(row.*member);
      report.push_back(ReactionRow(table.layout, data, i, values));
    }
  }
}

}  // namespace forces
