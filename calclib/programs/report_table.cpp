/*
 * Joins number fields into table rows: TableRow puts RowBegin's position number and angle before
 * the values from Fields. Alignment rests on Fixed and Integer filling a field that is too narrow
 * with '*' instead of widening it.
 */
#include "report_table.h"

#include "cp866.h"

namespace calcprog {

std::string Fields(std::span<const Column> columns, std::span<const float> values, const FixedStyle& style) {
  std::string text;
  for (std::size_t k = 0; k < values.size() && !columns.empty(); ++k) {
    // With two columns, a third value (k = 2) uses columns[1].
    const Column& column = columns[k < columns.size() ? k : columns.size() - 1];
    text += Fixed(values[k], column.width, column.decimals, style) + Blanks(column.blanksAfter);
  }
  return text;
}

std::string RowBegin(const TableLayout& layout, int number, float fi) {
  const RowStart& start = layout.start;
  return Blanks(start.blanks) + Integer(number, start.numberWidth) +
         Fixed(fi, start.fi.width, start.fi.decimals, layout.style) + Blanks(start.fi.blanksAfter);
}

std::string TableRow(const TableLayout& layout, int number, float fi, std::span<const float> values) {
  return RowBegin(layout, number, fi) + Fields(layout.columns, values, layout.style);
}

std::string HeadingLine(std::string_view utf8) { return cp866::Text(utf8); }

}  // namespace calcprog
