/*
 * Builds the lines a dynamics report must have, walking its layout from title to summary. Texts,
 * blanks and the case's own inputs are written directly; the computed columns are cut out of
 * `actual` by character position and formatted again. A comparison of the two therefore shows
 * wrong spacing, widths or decimals, but not a wrong value in a copied column. Speeds and
 * everything derived from them are worked out from `positions` instead. Rows that are absent or
 * too short count as zeros, so the list still gets its full length.
 */
#include "expected_report.h"

#include <algorithm>
#include <cstdio>

#include "cp866.h"

namespace dyncheck {
namespace {

// Two is a minimum width: 7 gives " 7", while 100 would take three characters and shift the row.
std::string I2(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%2d", value);
  return buffer;
}

// The row of `actual` at `at`, or "" past its end.
std::string RowAt(const std::vector<std::string>& actual, std::size_t at) {
  return at < actual.size() ? actual[at] : "";
}

}  // namespace

std::size_t LineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Searching backwards from position 0 can match only there, so this is a prefix test.
    if (lines[i].rfind(start, 0) == 0) return i;
  }
  return lines.size();
}

// A negative count gives an empty string; cast unclamped, it would become a huge size and throw.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

std::string F(double value, int width, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  std::string text = buffer;
  // One leading blank is traded for the point, keeping the width: 1 in width 3 goes from "  1" to
  // " 1.". The number must therefore leave at least one blank in its field.
  if (decimals == 0) text = text.substr(1) + ".";
  return text;
}

std::string Cp(const std::string& utf8) { return cp866::FromUtf8(utf8); }

std::vector<double> Cut(const std::string& row, std::size_t lead, const std::vector<int>& widths) {
  std::vector<double> values;
  for (int w : widths) {
    // Throws if the row ends before `lead` or the field holds no number, so callers check the
    // row's length first.
    values.push_back(std::stod(row.substr(lead, static_cast<std::size_t>(w))));
    lead += static_cast<std::size_t>(w);
  }
  return values;
}

std::vector<std::string> ExpectedReport(const ReportCase& c, const std::vector<std::string>& actual,
                                        const std::vector<ReportPosition>& positions) {
  const bool withoutFlywheel = c.JM == 0;
  const int S = static_cast<int>(positions.size());
  const std::string n = std::to_string(c.mechanism);
  std::vector<std::string> out;
  if (withoutFlywheel) {
    out.push_back(Blanks(3) + Cp("ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No. " + n + ". (без маховика)"));
  } else {
    out.push_back(Blanks(4) + Cp("ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No. " + n + ". (с маховиком)"));
  }
  // Latin letters stand in for look-alike Cyrillic ones here and in the direction line below.
  // Their CP866 codes differ, so retyping the text would break a byte comparison.
  out.push_back(Blanks(19) + Cp("PAЗMEPЫ MEXAHИЗMA No. " + n + " (метры):"));
  // Already CP866, unlike `modelUnits`, so these lines are not converted.
  out.insert(out.end(), c.dimensionLines.begin(), c.dimensionLines.end());
  out.push_back(" ");
  out.push_back(Blanks(13) + Cp("HAПPABЛEHИE BPAЩEHИЯ BXOДHOГO ЗBEHA   T = ") + F(c.T, 3, 0));
  out.push_back(" ");
  out.push_back(Blanks(22) + Cp("ВЕСА  ЗВЕНЬЕВ (ньютоны):"));
  out.push_back(Blanks(14) + "G1       G2       G3       G4       G5");
  std::string weights = Blanks(10);
  // The blank after the last weight is part of the line.
  for (float g : c.G) weights += F(g, 8, 3) + " ";
  out.push_back(weights);
  out.push_back(" ");
  out.push_back(Blanks(20) + Cp("ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МАШИНЫ:"));
  out.insert(out.end(), c.inertiaLines.begin(), c.inertiaLines.end());
  out.push_back(" ");
  out.push_back(Blanks(19) + Cp("ПАРАМЕТРЫ ДИНАМИЧЕСКОЙ МОДЕЛИ:"));
  out.push_back(Blanks(4) + Cp("Принятые обозначения:"));
  out.push_back(Blanks(2) + Cp("MPC - приведенный момент сил сопротивления;"));
  out.push_back(Blanks(3) + Cp("MP - приведенный (избыточный) момент сил;"));
  out.push_back(Blanks(2) + Cp("DJP - переменная составляющая привед. момента инерции механизма;"));
  if (withoutFlywheel) {
    out.push_back(Blanks(2) + Cp("MMIN - приведенный момент сил при миним. угловой скорости;"));
    out.push_back(Blanks(2) + Cp("MMAX - приведенный момент сил при макс. угловой скорости."));
    out.push_back(Blanks(2) + "No.   FI      PC        MPC       MP      DJP      MMIN" + Blanks(6) + "MMAX");
    out.push_back(Cp(c.modelUnits));
  } else {
    out.push_back(Blanks(2) + "No.   FI      PC        MPC       MP      DJP");
    out.push_back(Blanks(3) + Cp("-   град.     Н        Н.м       Н.м    кг.м^2"));
  }
  // Both header variants share this prefix; 2 skips the header and units lines. Without a header
  // the index lies past the end and RowAt returns "".
  const std::size_t modelRows = LineStarting(actual, Blanks(2) + "No.   FI      PC") + 2;
  for (int i = 0; i < S; ++i) {
    const std::string row = RowAt(actual, modelRows + static_cast<std::size_t>(i));
    // The copied fields follow number, angle and PC: 2 + 2 + 8 + 9 = 21. They end at 21 + 10 + 10
    // + 7 = 48, the shortest usable row.
    const auto v = row.size() >= 48 ? Cut(row, 21, {10, 10, 7}) : std::vector<double>{0, 0, 0};
    // `PC` is indexed unchecked and needs an entry for each position.
    std::string line = Blanks(2) + I2(i + 1) + F(positions[i].FI, 8, 2) + F(c.PC[i], 9, 3) + F(v[0], 10, 3) +
                       F(v[1], 10, 3) + F(v[2], 7, 3);
    if (withoutFlywheel) {
      // MMIN and MMAX fill characters 48 to 67.
      const auto mm = row.size() >= 68 ? Cut(row, 48, {10, 10}) : std::vector<double>{0, 0};
      line += F(mm[0], 10, 3) + F(mm[1], 10, 3);
    }
    out.push_back(line);
  }
  const std::string mdText = Blanks(7) + Cp("ПРИВЕДЕННЫЙ МОМЕНТ СИЛ ДВИЖУЩИХ    MD =");
  const std::string mdRow = RowAt(actual, LineStarting(actual, mdText));
  // The label takes 7 + 39 = 46 characters, one byte each in CP866, and the value 9 more.
  const double md = mdRow.size() >= 55 ? Cut(mdRow, 46, {9})[0] : 0;
  out.push_back(mdText + F(md, 9, 3) + Cp(" Н.м"));
  out.push_back(" ");
  out.push_back(Blanks(10) + Cp("ЭНЕРГЕТИЧЕСКИЕ И КИНЕМАТИЧЕСКИЕ ПАРАМЕТРЫ МАШИНЫ:"));
  out.push_back(Blanks(4) + Cp("Принятые обозначения:"));
  out.push_back(Blanks(4) + Cp("ASS - работа сил сопротивления;"));
  out.push_back(Blanks(5) + Cp("DT - приращение кинетической энергии механизма;"));
  out.push_back(Blanks(5) + Cp("OM - угловая скорость вращения входного звена;"));
  out.push_back(Blanks(5) + Cp("DOM - приращение угловой скорости вращения входного звена;"));
  out.push_back(Blanks(5) + Cp("N1 - частота вращения входного звена;"));
  out.push_back(Blanks(5) + Cp("EP - угловое ускорение входного звена."));
  out.push_back(Blanks(2) + "No." + Blanks(3) + "FI" + Blanks(7) + "ASS" + Blanks(8) + "DT" + Blanks(7) +
                "OM" + Blanks(6) + "DOM" + Blanks(7) + "N1" + Blanks(6) + "EP");
  out.push_back(Blanks(3) + Cp("-   град.    джоуль    джоуль    рад/с    рад/с   об/мин  рад/с^2"));
  const std::size_t energyRows = LineStarting(actual, Blanks(2) + "No.   FI       ASS") + 2;
  const double omegaN = 3.1415925 * c.N1 / 30;
  double nmax = -1e30, nmin = 1e30;
  for (int i = 0; i < S; ++i) {
    const std::string row = RowAt(actual, energyRows + static_cast<std::size_t>(i));
    // ASS and DT start after 2 + 2 + 8 = 12 characters and end at 32.
    const auto v = row.size() >= 32 ? Cut(row, 12, {10, 10}) : std::vector<double>{0, 0};
    const double om = positions[i].OM;
    // Uses the same rounded pi as `omegaN`, so a position at nominal speed shows `N1` again and a
    // DOM of zero.
    const double n1 = om * 30 / 3.1415925;
    nmax = std::max(nmax, n1);
    nmin = std::min(nmin, n1);
    out.push_back(Blanks(2) + I2(i + 1) + F(positions[i].FI, 8, 2) + F(v[0], 10, 3) + F(v[1], 10, 3) +
                  F(om, 9, 3) + F(om - omegaN, 8, 3) + F(n1, 10, 3) + F(positions[i].EP, c.epWidth, 3));
  }
  // The mean of the two extremes, not of all positions: 102 and 98 give 100, and DELTR = 4 / 100 =
  // 0.04000. With no positions the starting values of `nmax` and `nmin` would remain.
  const double nsr = (nmax + nmin) / 2;
  out.push_back(Blanks(7) + Cp("КОЭФФИЦИЕНТ НЕРАВНОМЕРНОСТИ ДВИЖЕНИЯ    DELTR =") +
                F((nmax - nmin) / nsr, 7, 5));
  out.push_back(Blanks(2) + Cp("Максим. значение частоты вращ. глав. вала (об/мин) NMAX = ") + F(nmax, 7, 3));
  out.push_back(Blanks(2) + Cp("Миним.  значение частоты вращ. глав. вала (об/мин) NMIN = ") + F(nmin, 7, 3));
  out.push_back(Blanks(2) + Cp("Среднее значение частоты вращ. глав. вала (об/мин)  NSR = ") + F(nsr, 7, 3));
  return out;
}

}  // namespace dyncheck
