// The report-table writer: the fixed-width rows of the calculation reports
// (position number, input angle, then the table's values) and the lines of
// values below a line of names.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "number_text.h"

namespace calcprog {

// The lines of a report or of a console table, CP866 bytes each.
using Lines = std::vector<std::string>;

// A real `width` wide with `decimals` digits, followed by `blanksAfter` blanks.
struct Column {
  int width = 8;
  int decimals = 3;
  int blanksAfter = 0;
};

// The values in their columns; when there are more values than columns the
// last column serves the rest.
std::string Fields(std::span<const Column> columns, std::span<const float> values,
                   const FixedStyle& style = {});

// How a table row begins: blanks, the position number and the input angle.
struct RowStart {
  int blanks = 0;
  int numberWidth = 4;
  Column fi = {8, 2};
};

// The layout of a table's rows.
struct TableLayout {
  RowStart start;
  std::vector<Column> columns;
  FixedStyle style = {};
};

// The start of a row: `number` is the position number (from 1), `fi` its angle.
std::string RowBegin(const TableLayout& layout, int number, float fi);

// A whole row.
std::string TableRow(const TableLayout& layout, int number, float fi, std::span<const float> values);

// A report table: its heading lines (UTF-8, with their blanks) and its rows.
struct ReportTable {
  std::vector<std::string_view> heading;
  TableLayout layout;
};

// Appends the heading (in CP866) and the rows; `values(i)` gives the values
// of row i (from 0), `fi(i)` its angle.
template <typename Values, typename Angle>
void AppendTable(Lines& lines, const ReportTable& table, int rows, Angle fi, Values values);

// The CP866 bytes of a heading line.
std::string HeadingLine(std::string_view utf8);

template <typename Values, typename Angle>
void AppendTable(Lines& lines, const ReportTable& table, int rows, Angle fi, Values values) {
  for (std::string_view heading : table.heading) lines.push_back(HeadingLine(heading));
  for (int i = 0; i < rows; ++i) lines.push_back(TableRow(table.layout, i + 1, fi(i), values(i)));
}

}  // namespace calcprog
