/*
 * Builds the text of a dynamics report in memory as CP866 lines; no file is written here.
 * ReportLines fixes the order of the sections and passes each text through one Lines builder,
 * directly or through the helpers for value lines and the two tables. The linkage supplies wording
 * and widths that differ between mechanisms, the run supplies the results. A JM of zero selects
 * the variant without a flywheel, tested separately for the title and the first table, so both
 * tests must stay alike.
 */
#include "report.h"

#include "screen.h"

namespace dynamics {
namespace {

// Builds lines from UTF-8 texts and ready CP866 fields.
class Lines {
 public:
  Lines& Text(int blanks, std::string_view utf8) {
    current_ += Blanks(blanks) + Cp(utf8);
    return *this;
  }
  // Appends the bytes unchanged, so Cyrillic literals belong in Text, which converts them.
  Lines& Field(std::string field) {
    current_ += field;
    return *this;
  }
  // Clearing current_ starts the next line; a chain left without End would run into the line after
  // it.
  void End() {
    lines_.push_back(current_);
    current_.clear();
  }
  // Stores one blank, not an empty string, and leaves current_ alone, so call it between finished
  // lines.
  void Empty() { lines_.push_back(" "); }
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::string current_;
  std::vector<std::string> lines_;
};

std::string Number(int number) { return std::to_string(number); }

// The names and the values of a linkage's value lines.
void AddValueLines(Lines& out, const ValueLines& lines, std::span<const float> values) {
  for (std::string_view names : lines.names) out.Text(0, names).End();
  // The names may take several lines but the values share one, in the order of lines.columns.
  out.Field(Blanks(lines.valueBlanks) + calcprog::Fields(lines.columns, values)).End();
}

// The rows of the two tables: blanks, the number 2 wide, FI 8 wide with 2 decimals.
constexpr calcprog::RowStart kRowStart{.blanks = 2, .numberWidth = 2, .fi = {8, 2}};

void ModelTable(Lines& out, const Linkage& linkage, const Run& run) {
  const bool withoutFlywheel = run.JM == 0.0f;
  if (withoutFlywheel) {
    out.Text(2, "MMIN - приведенный момент сил при миним. угловой скорости;").End();
    out.Text(2, "MMAX - приведенный момент сил при макс. угловой скорости.").End();
    out.Text(2, "No.   FI      PC        MPC       MP      DJP      MMIN").Text(6, "MMAX").End();
    out.Text(0, linkage.modelUnitsWithoutFlywheel).End();
  } else {
    out.Text(2, "No.   FI      PC        MPC       MP      DJP").End();
    out.Text(3, "-   град.     Н        Н.м       Н.м    кг.м^2").End();
  }
  const calcprog::TableLayout layout{.start = kRowStart,
                                     .columns = {{9, 3}, {10, 3}, {10, 3}, {7, 3}, {10, 3}, {10, 3}}};
  for (int i = 0; i < run.S; ++i) {
    // All six values are gathered in column order; with a flywheel the span passes only the first
    // 4, so the row ends at DJP. Arrays count from 0 and rows from 1: run.FI[0] appears in row 1.
    const float values[] = {run.PC[i], run.MPC[i], run.MP[i], run.DJP[i], run.MMIN[i], run.MMAX[i]};
    out.Field(calcprog::TableRow(layout, i + 1, run.FI[i],
                                 std::span<const float>(values, withoutFlywheel ? 6 : 4)))
        .End();
  }
}

void EnergyTable(Lines& out, const Run& run, int epWidth) {
  out.Text(2, "No.")
      .Text(3, "FI")
      .Text(7, "ASS")
      .Text(8, "DT")
      .Text(7, "OM")
      .Text(6, "DOM")
      .Text(7, "N1")
      .Text(6, "EP")
      .End();
  out.Text(3, "-   град.    джоуль    джоуль    рад/с    рад/с   об/мин  рад/с^2").End();
  // Only EP has a width set by the linkage; the heading above it is fixed.
  const calcprog::TableLayout layout{.start = kRowStart,
                                     .columns = {{10, 3}, {10, 3}, {9, 3}, {8, 3}, {10, 3}, {epWidth, 3}}};
  for (int i = 0; i < run.S; ++i) {
    const float values[] = {run.ASS[i], run.DT[i], run.OM[i], run.DOM[i], run.N1col[i], run.EP[i]};
    out.Field(calcprog::TableRow(layout, i + 1, run.FI[i], values)).End();
  }
}

}  // namespace

std::vector<std::string> ReportLines(const Linkage& linkage, const MechanismState& m, const Run& run) {
  Lines out;
  const std::string number = Number(linkage.number);
  if (run.JM == 0.0f) {
    out.Text(3, "ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No. ")
        .Field(number)
        .Text(0, ". (без маховика)")
        .End();
  } else {
    out.Text(4, "ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No. ")
        .Field(number)
        .Text(0, ". (с маховиком)")
        .End();
  }
  out.Text(19, "PAЗMEPЫ MEXAHИЗMA No. ").Field(number).Text(0, " (метры):").End();
  // A nonzero reportedDimensions replaces dimensionCount: if it is 6, the span covers m.dims[0] to
  // m.dims[5]. Neither count may exceed the size of dims.
  AddValueLines(
      out, linkage.dimensionLines,
      std::span<const float>(m.dims.data(), linkage.reportedDimensions != 0 ? linkage.reportedDimensions
                                                                            : linkage.dimensionCount));
  out.Empty();
  out.Text(13, "HAПPABЛEHИE BPAЩEHИЯ BXOДHOГO ЗBEHA   T = ").Field(Fixed(m.T, 3, 0)).End();
  out.Empty();

  out.Text(22, "ВЕСА  ЗВЕНЬЕВ (ньютоны):").End();
  out.Text(14, "G1       G2       G3       G4       G5").End();
  // Each weight takes 8 characters and a blank, a step of 9 that matches the spacing of the names
  // G1 to G5 above.
  out.Field(Blanks(10));
  for (float g : run.G) out.Field(Fixed(g, 8, 3) + " ");
  out.End();
  out.Empty();

  out.Text(20, "ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МАШИНЫ:").End();
  // The order must match linkage.inertiaLines: one JS value per central moment, then JR, JM, J0
  // and DELTZ. Three central moments give 3 + 4 = 7 values. run.JS must hold at least that many
  // moments, as the copy does not check.
  std::vector<float> inertia(run.JS.begin(), run.JS.begin() + linkage.centralMoments.size());
  for (float value : {run.JR, run.JM, run.J0, run.DELTZ}) inertia.push_back(value);
  AddValueLines(out, linkage.inertiaLines, inertia);
  out.Empty();

  out.Text(19, "ПАРАМЕТРЫ ДИНАМИЧЕСКОЙ МОДЕЛИ:").End();
  out.Text(4, "Принятые обозначения:").End();
  out.Text(2, "MPC - приведенный момент сил сопротивления;").End();
  out.Text(3, "MP - приведенный (избыточный) момент сил;").End();
  out.Text(2, "DJP - переменная составляющая привед. момента инерции механизма;").End();
  ModelTable(out, linkage, run);
  out.Text(7, "ПРИВЕДЕННЫЙ МОМЕНТ СИЛ ДВИЖУЩИХ    MD =").Field(Fixed(run.MD, 9, 3)).Text(0, " Н.м").End();
  out.Empty();

  out.Text(10, "ЭНЕРГЕТИЧЕСКИЕ И КИНЕМАТИЧЕСКИЕ ПАРАМЕТРЫ МАШИНЫ:").End();
  out.Text(4, "Принятые обозначения:").End();
  out.Text(4, "ASS - работа сил сопротивления;").End();
  out.Text(5, "DT - приращение кинетической энергии механизма;").End();
  out.Text(5, "OM - угловая скорость вращения входного звена;").End();
  out.Text(5, "DOM - приращение угловой скорости вращения входного звена;").End();
  out.Text(5, "N1 - частота вращения входного звена;").End();
  out.Text(5, "EP - угловое ускорение входного звена.").End();
  EnergyTable(out, run, linkage.epWidth);

  out.Text(7, "КОЭФФИЦИЕНТ НЕРАВНОМЕРНОСТИ ДВИЖЕНИЯ    DELTR =").Field(Fixed(run.DELTR, 7, 5)).End();
  out.Text(2, "Максим. значение частоты вращ. глав. вала (об/мин) NMAX = ")
      .Field(Fixed(run.NMAX, 7, 3))
      .End();
  out.Text(2, "Миним.  значение частоты вращ. глав. вала (об/мин) NMIN = ")
      .Field(Fixed(run.NMIN, 7, 3))
      .End();
  out.Text(2, "Среднее значение частоты вращ. глав. вала (об/мин)  NSR = ").Field(Fixed(run.NSR, 7, 3)).End();
  return out.Take();
}

}  // namespace dynamics
