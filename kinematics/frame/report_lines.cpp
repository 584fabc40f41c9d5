/*
 * Composes the lines of a kinematics report from blanks, converted labels and fixed-width numbers
 * and hands them to ReportFile::Line. The tables share WriteRows, which prints a heading and one
 * row for each of the NP positions, taking the row's values from a callback. Nothing is calculated
 * here, so the run data, the frame and the tables must be filled before a call. Write errors are
 * left for the caller to detect.
 */
#include "report_lines.h"

#include <array>
#include <string>

#include "cp866.h"
#include "report_table.h"

namespace kinframe {
namespace {

// ReportFile::Line expects CP866 bytes, so Cyrillic text passes through here. ASCII labels such as
// "FIR= " have the same bytes in both encodings and are joined directly.
std::string Text(std::string_view utf8) { return cp866::Text(utf8); }

// The rows of the tables: the position number 4 wide, FI 8 wide with 2
// decimals, then the values; a link's angle with 2 decimals, ω and ε with 3.
const calcprog::TableLayout kPointRows{.start = {}, .columns = {{8, 3}}};
// Three columns for each of two links; their order must match the array built in WriteLinkTable.
const calcprog::TableLayout kLinkRows{.start = {},
                                      .columns = {{8, 2}, {8, 3}, {8, 3}, {8, 2}, {8, 3}, {8, 3}}};
const calcprog::TableLayout kIndentedLinkRows{.start = {.blanks = 15, .numberWidth = 2},
                                              .columns = {{8, 2}, {8, 3}, {8, 3}}};

// A table's heading and its rows, `values(i)` those of row i.
template <typename Values>
void WriteRows(ReportFile& report, std::string_view heading, const calcprog::TableLayout& layout,
               const RunData& run, Values values) {
  report.Line(Text(heading));
  // Rows are stored from 0 but numbered from 1 in the report.
  for (int i = 0; i < run.NP; ++i) report.Line(calcprog::TableRow(layout, i + 1, run.FI[i], values(i)));
}

}  // namespace

void WriteTitle(ReportFile& report, int blanks, int number) {
  report.Line(Blanks(blanks) + Text("КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No. ") +
              std::to_string(number) + ".");
}

void WriteDimensions(ReportFile& report, int headingBlanks, int number, std::string_view names,
                     int valueBlanks, std::span<const float> values) {
  report.Line(Blanks(headingBlanks) + Text("PAЗMEPЫ MEXAHИЗMA No. ") + std::to_string(number));
  report.Line(Text(names));
  // One column description serves the whole span, so the number of dimensions may differ between
  // mechanisms.
  const calcprog::Column value{6, 3, 1};
  report.Line(Blanks(valueBlanks) + calcprog::Fields({&value, 1}, values));
  report.Line("");
}

void WriteDirection(ReportFile& report, int blanks, bool spacedLabel, float T) {
  std::string_view label = spacedLabel ? "HAПPABЛEHИE BPAЩEHИЯ BXOДHOГO ЗBEHA    T = "
                                       : "HAПPABЛEHИE BPAЩEHИЯ BXOДHOГO ЗBEHA    T=";
  report.Line(Blanks(blanks) + Text(label) + Fixed(T, 3, 0));
  report.Line("");
}

void WriteExtremePositions(ReportFile& report, const RunData& run) {
  report.Line(Blanks(15) + Text("ЗHAЧEHИE УГЛA FI B KPAЙHИX ПOЛOЖEHИЯX:"));
  // Six characters just hold a three-digit angle such as 123.45.
  report.Line(Blanks(18) + "FIR= " + Fixed(run.FIRdegrees, 6, 2) + Blanks(7) +
              "FIX= " + Fixed(run.FIXdegrees, 6, 2));
  report.Line("");
  report.Line(Blanks(15) + Text("KИHEMATИЧECKИE ПEPEДATOЧHЫE ФУHKЦИИ"));
}

void WriteControlHeading(ReportFile& report, const RunData& run, const FrameElements& frame,
                         const ControlHeadingStyle& style) {
  std::string_view fi = style.spacedLabels ? "FI= " : "FI=";
  std::string_view om = style.spacedLabels ? "OM= " : "OM=";
  std::string_view ep = style.spacedLabels ? "EP= " : "EP=";
  WriteSeparator(report);
  report.Line(Blanks(15) + Text("KИHEMATИЧECKИE ПAPAМЕТРЫ MEXAHИЗMA  ДЛЯ:"));
  // FI[0] belongs to the first position, so the position loop must have run before this heading is
  // written.
  report.Line(Blanks(15) + std::string(fi) + Fixed(run.FI[0], 7, 3) + Blanks(3) + std::string(om) +
              Fixed(frame.input.omega, 7, 3) + Blanks(3) + std::string(ep) +
              Fixed(frame.input.epsilon, 7, 3));
  if (style.endsWithEmpty)
    report.Line("");
  else
    WriteSeparator(report);
}

void WriteSeparator(ReportFile& report) { report.Line(Blanks(3)); }

void WritePointTable(ReportFile& report, std::string_view heading, const PointTable& table,
                     const RunData& run) {
  WriteRows(report, heading, kPointRows, run, [&table](int i) { return std::span<const float>(table[i]); });
}

void WriteOutputTable(ReportFile& report, std::string_view heading, const OutputTable& table,
                      const RunData& run, int width) {
  // Built on each call because the column width is the caller's choice.
  const calcprog::TableLayout layout{.start = {}, .columns = {{width, 3}}};
  WriteRows(report, heading, layout, run, [&table](int i) { return std::span<const float>(table[i]); });
}

void WriteMaxDisplacement(ReportFile& report, std::string_view name, float value) {
  // The name is not converted to CP866, so it has to be ASCII. The number field holds 12.346 or
  // -0.125, while -12.346 needs seven characters and prints as asterisks.
  report.Line(Blanks(9) + Text("МАКСИМАЛЬНОЕ ПЕРЕМЕЩЕНИЕ ВЫХОДНОГО ЗВЕНА  ") + std::string(name) + " =" +
              Fixed(value, 6, 3));
  report.Line("");
}

void WriteLinkTable(ReportFile& report, std::string_view heading, const LinkTable& first,
                    const LinkTable& second, const RunData& run) {
  // The two rows lie in separate tables, so they are joined in an array returned by value; a span
  // of a local array would dangle by the time TableRow read it.
  WriteRows(report, heading, kLinkRows, run, [&first, &second](int i) {
    return std::array<float, 6>{first[i][0],  first[i][1],  first[i][2],
                                second[i][0], second[i][1], second[i][2]};
  });
}

void WriteIndentedLinkTable(ReportFile& report, std::string_view heading, const LinkTable& link,
                            const RunData& run) {
  WriteRows(report, heading, kIndentedLinkRows, run,
            [&link](int i) { return std::span<const float>(link[i]); });
}

}  // namespace kinframe
