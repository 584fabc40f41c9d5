/*
 * Turns a mechanism's texts and its ForceData into lines of text for the report file and the
 * console. Both outputs go through the same small row helpers, so their numbers look alike; the
 * report takes its indents from the mechanism's DataLayout, while the console pages mostly use
 * fixed ones. AppendReportData adds to the caller's lines, and the page functions return new ones.
 * The helpers at the end build the rows of the reaction tables that come after the report data. No
 * state is kept between calls.
 */
#include "force_report.h"

#include "report_fields.h"
#include "report_table.h"
#include "screen.h"

namespace forces {

namespace {

std::string Number(int mechanism) { return std::to_string(mechanism); }

// One column description (width w, d decimals, gap 1) serves the whole run of numbers. The pointer
// must cover count floats: the callers pass 8 dimensions with w = 6 and 5 weights with w = 8.
std::string Values(int blanks, const float* values, int count, int w, int d) {
  const calcprog::Column column{w, d, 1};
  return Blanks(blanks) +
         calcprog::Fields({&column, 1}, {values, static_cast<std::size_t>(count)}, kFieldStyle);
}

std::string DimensionsHeading(int mechanism) {
  return Cp("PAЗMEPЫ MEXAHИЗMA No. ") + Number(mechanism) + Cp(" (метры):");
}

std::string DirectionLine(int blanks, float T) {
  return Blanks(blanks) + Cp("Hаправление вращения входного звена   T = ") + FieldF(T, 3, 0);
}

// Positions count from 1 and the law arrays from 0, so row 1 reads index 0 and i must lie in
// 1..data.S. FI is passed apart from the other values, next to the position number. OM, EP and PC
// must keep the order of the three columns, because the middle width belongs to EP.
std::string LawRow(int blanks, int epWidth, const ForceData& data, int i) {
  const calcprog::TableLayout layout{.start = {.blanks = blanks, .numberWidth = 2},
                                     .columns = {{9, 3}, {epWidth, 3}, {10, 3}},
                                     .style = kFieldStyle};
  const float values[] = {data.law.OM[i - 1], data.law.EP[i - 1], data.law.PC[i - 1]};
  return calcprog::TableRow(layout, i, data.law.FI[i - 1], values);
}

// The number of fields follows the length of data.inertia, which differs between mechanisms, so
// width, decimals and gap come from the layout.
std::string InertiaValues(const DataLayout& layout, int blanks, const ForceData& data) {
  const calcprog::Column column{layout.inertiaWidth, layout.inertiaDecimals, layout.inertiaGap};
  return Blanks(blanks) + calcprog::Fields({&column, 1}, data.inertia, kFieldStyle);
}

}  // namespace

void AppendReportData(const MechanismTexts& texts, const ForceData& data, Lines& report) {
  const DataLayout& l = texts.layout;
  report.push_back(Blanks(l.title) + Cp("СИЛОВОЙ РАСЧЕТ РЫЧАЖНОГО МЕХАНИЗМА No. ") + Number(texts.number) +
                   ".");
  report.push_back(Blanks(l.dimensionsHeading) + DimensionsHeading(texts.number));
  report.push_back(Blanks(l.dimensionNames) + Cp(texts.dimensionNames));
  report.push_back(Values(l.dimensionValues, data.dims.data(), 8, 6, 3));
  report.push_back("");
  report.push_back(DirectionLine(l.direction, data.T));
  report.push_back("");
  report.push_back(Blanks(l.weightsHeading) + Cp("ВЕСА  ЗВЕНЬЕВ (ньютоны)"));
  report.push_back(Blanks(l.weightNames) + "G1       G2       G3       G4       G5");
  report.push_back(Values(l.weightValues, data.G.data(), 5, 8, 3));
  report.push_back("");
  report.push_back(Blanks(l.inertiaHeading) + Cp("ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МЕХАНИЗМА (кг.м^2)"));
  report.push_back(Blanks(l.inertiaNames) + Cp(texts.inertiaNames));
  report.push_back(InertiaValues(l, l.inertiaValues, data));
  report.push_back("");
  report.push_back(Blanks(l.lawHeading) + Cp("ЗАКОН ДВИЖЕНИЯ ВХОДНОГО ЗВЕНА И СИЛА ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ"));
  report.push_back(Blanks(l.lawNames) + Cp(l.lawNamesText));
  report.push_back(Blanks(l.lawUnits) + Cp(l.lawUnitsText));
  for (int i = 1; i <= data.S; ++i) report.push_back(LawRow(l.lawRows, l.epWidth, data, i));
  // The same three-blank separator that AppendReactionTables puts between tables. The heading
  // after it must stay the last line, so that the tables can be appended directly below.
  report.push_back(Blanks(3));
  report.push_back(Blanks(l.reactionsHeading) + Cp("РЕАКЦИИ В КИНЕМАТИЧЕСКИХ ПАРАХ МЕХАНИЗМА"));
}

Lines DataPage1(const MechanismTexts& texts, const ForceData& data) {
  Lines page;
  // ShowConsoleLines drops the first character of a line, so these 24 blanks appear as 23 on the
  // screen.
  page.push_back(Blanks(24) + DimensionsHeading(texts.number));
  page.push_back(Blanks(13) + Cp(texts.dimensionNames));
  page.push_back(Values(10, data.dims.data(), 8, 6, 3));
  page.push_back("");
  page.push_back(DirectionLine(17, data.T));
  page.push_back("");
  page.push_back(Blanks(17) + Cp("Число расчетных положений механизма   S = ") + FieldI(data.S, 2));
  page.push_back("");
  page.push_back(Blanks(28) + Cp("ВЕСА  ЗВЕНЬЕВ (ньютоны)"));
  page.push_back(Blanks(21) + "G1       G2       G3       G4       G5");
  page.push_back(Values(17, data.G.data(), 5, 8, 3));
  page.push_back("");
  page.push_back(Blanks(20) + Cp("ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МЕХАНИЗМА (кг.м^2)"));
  page.push_back(Blanks(texts.layout.shownInertiaNames) + Cp(texts.inertiaNames));
  page.push_back(InertiaValues(texts.layout, texts.layout.shownInertiaValues, data));
  page.push_back("");
  return page;
}

Lines DataPage2(const MechanismTexts& texts, const ForceData& data) {
  const DataLayout& l = texts.layout;
  Lines page;
  page.push_back(Blanks(9) + Cp("ЗАКОН ДВИЖЕНИЯ ВХОДНОГО ЗВЕНА И СИЛА ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ:"));
  page.push_back("");
  page.push_back(Blanks(21) + Cp(l.shownLawNamesText));
  page.push_back(Blanks(22) + Cp(l.shownLawUnitsText));
  for (int i = 1; i <= data.S; ++i) page.push_back(LawRow(21, l.epWidth, data, i));
  return page;
}

calcprog::TableLayout ReactionRows(int blanks, std::vector<calcprog::Column> columns) {
  return {.start = {.blanks = blanks, .numberWidth = 2}, .columns = std::move(columns), .style = kFieldStyle};
}

// The column list is empty because only the number and FI are written. AppendReactionTables uses
// this for singular positions; blanks must equal that of the table's full rows, or the numbers do
// not line up.
std::string TableRowStart(int blanks, const ForceData& data, int i) {
  return calcprog::RowBegin(ReactionRows(blanks, {}), i, data.law.FI[i - 1]);
}

std::string ReactionRow(const calcprog::TableLayout& layout, const ForceData& data, int i,
                        std::span<const float> values) {
  return calcprog::TableRow(layout, i, data.law.FI[i - 1], values);
}

std::string SingularRowText() { return Blanks(3) + Cp("система уравнений вырождена"); }

}  // namespace forces
