/*
 * Builds the expected report line by line, in the order the member functions are called, and
 * compares it with the real lines. Every pattern passes through one conversion to CP866, so the
 * comparison works on the same bytes the report holds. Blanks count, including those at the end of
 * a line.
 */
#include "report_patterns.h"

#include <cstdio>

#include "cp866.h"
#include "report_reader.h"

namespace kintest {
namespace {

std::string B(int n) { return std::string(n, ' '); }

// The width is a minimum: 0.35 gives " 0.350" and -0.05 gives "-0.050", but -12.5 takes seven
// characters and shifts the rest of the line.
std::string Six3(double v) {
  char text[16];
  std::snprintf(text, sizeof text, "%6.3f", v);
  return text;
}

}  // namespace

void ReportPatterns::Add(const std::string& utf8) { lines_.push_back(cp866::Text(utf8)); }

void ReportPatterns::Title(int blanks, int number) {
  Add(B(blanks) + "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No. " + std::to_string(number) + ".");
}

void ReportPatterns::Dimensions(int headingBlanks, int number, const std::string& names, int valueBlanks,
                                const std::vector<double>& values) {
  // Latin letters stand among the Cyrillic ones here. They look alike but have other bytes, so
  // retyping the heading in one alphabet would break the match.
  Add(B(headingBlanks) + "PAЗMEPЫ MEXAHИЗMA No. " + std::to_string(number));
  Add(names);
  std::string line = B(valueBlanks);
  // The blank after each value also follows the last one, so the expected line ends in a blank.
  for (double d : values) line += Six3(d) + " ";
  Add(line);
  Add("");
}

void ReportPatterns::Direction(int blanks, const std::string& label) {
  Add(B(blanks) + "HAПPABЛEHИE BPAЩEHИЯ BXOДHOГO ЗBEHA    " + label + " 1.");
  Add("");
}

void ReportPatterns::Extremes() {
  Add(B(15) + "ЗHAЧEHИE УГЛA FI B KPAЙHИX ПOЛOЖEHИЯX:");
  Add(B(18) + "FIR= {6.2}" + B(7) + "FIX= {6.2}");
  Add("");
  Add(B(15) + "KИHEMATИЧECKИE ПEPEДATOЧHЫE ФУHKЦИИ");
}

void ReportPatterns::Tables(const LinkageCase& mechanism, int rows, bool withMaximum) {
  bool first = true;
  for (const TableLayout& table : mechanism.tables) {
    // The separator goes before each table but the first, so none follows the last table.
    if (!first) Add(B(3));
    first = false;
    Add(table.heading);
    for (int i = 0; i < rows; ++i) Add(RowPattern(table.kind));
    bool output = table.kind == TableKind::kOutput7 || table.kind == TableKind::kOutput8;
    if (output && withMaximum) {
      Add(B(9) + "МАКСИМАЛЬНОЕ ПЕРЕМЕЩЕНИЕ ВЫХОДНОГО ЗВЕНА  " + mechanism.maxName + " ={6.3}");
      Add("");
    }
  }
}

void ReportPatterns::Control(bool spacedLabels, bool endsWithEmpty) {
  std::string s = spacedLabels ? " " : "";
  Add(B(3));
  Add(B(15) + "KИHEMATИЧECKИE ПAPAМЕТРЫ MEXAHИЗMA  ДЛЯ:");
  Add(B(15) + "FI=" + s + "{7.3}" + B(3) + "OM=" + s + "{7.3}" + B(3) + "EP=" + s + "{7.3}");
  Add(endsWithEmpty ? "" : B(3));
}

std::string Differences(const std::vector<std::string>& patterns, const std::vector<std::string>& lines) {
  std::string differences;
  // Lines are paired by position, so one missing line shifts all later pairs and can report each
  // of them. With 12 lines and 10 patterns, ten pairs are compared and the count message follows.
  for (std::size_t i = 0; i < patterns.size() && i < lines.size(); ++i) {
    std::string why = Mismatch(patterns[i], lines[i]);
    if (!why.empty())
      differences += "line " + std::to_string(i + 1) + ": " + why + ": [" + cp866::ToUtf8(lines[i]) +
                     "] against [" + cp866::ToUtf8(patterns[i]) + "]\n";
  }
  if (patterns.size() != lines.size())
    differences +=
        std::to_string(lines.size()) + " lines, " + std::to_string(patterns.size()) + " expected\n";
  return differences;
}

}  // namespace kintest
