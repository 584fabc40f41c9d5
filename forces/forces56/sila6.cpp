#include "sila6.h"

#include <cstdint>
#include <string>

#include "force_report.h"
#include "report_fields.h"
#include "screen.h"
#include "typed_input.h"

namespace forces56 {

using forces::Blanks;
using forces::Cp;
using forces::FieldF;
using forces::ForceData;
using forces::kG;
using forces::Show;

namespace {

// The storage of the mechanism routine: kept between runs.
struct Sila6Storage {
  ForceData data;
  std::int32_t NV = 0;  // the variant number: asked with the dimensions, used nowhere
  Sila6 mechanism;
};

Sila6Storage& Storage() {
  static Sila6Storage storage;
  return storage;
}

// The dimensions in hand-over order.
enum Dimension { kAB, kAS1, kBD, kBS2, kXC, kDF, kDS4, kXF };

constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
constexpr calcprog::Band kTwiceWithinOnePercent{1.98f, 2.02f};
constexpr calcprog::Band kWithin10Percent{0.9f, 1.1f};

const forces::MechanismTexts kTexts{
    .number = 6,
    .reportExample = "b:\\sil6_1.dat",
    .handoverExample = "b:\\din6_1.fpd",
    .linkNames = {"кривошипа 1", "шатуна 2", "кулисы 3", "шатуна 4", "ползуна 5"},
    .weightMessageColumns = {15, 17, 17, 17, 16},
    .dimensionNames = "AB     AS1    BD     BS2    XC     DF     DS4    XF",
    .inertiaNames = "JS1       JS2       JS4      JR        JM        J0",
    .centralMoments = {{"Центральный момент инерции кривошипа 1  (кг.м^2)  :", "JS1 = ", 4,
                        "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !"},
                       {"Центральный момент инерции шатуна 2  (кг.м^2)     :", "JS2 = ", 6,
                        "значение момента инерции JS2 рассчитано Вами НЕВЕРНО !"},
                       {"Центральный момент инерции шатуна 4  (кг.м^2)     :", "JS4 = ", 8,
                        "значение момента инерции JS4 рассчитано Вами НЕВЕРНО !"}},
    .inertiaHeadingRow = 2,
    .question1Low = 14,
    .question1High = 15,
    .question1Explanation = {{14, 12, "определяемых при силовом расчете, может быть равным 15-ти."},
                             {15, 4,
                              "Однако в данном случае точка приложения реакции R56 в поступательной паре"},
                             {16, 8, "звеньев 5-6 известна (точка F6 звена 6), поэтому число неизвестных"},
                             {17, 16, "в данном силовом расчете можно сократить до 14-ти."}},
    .quizExample = "(например, Вращательная пара звеньев 3-4 (E):  R34x,R34y  (Enter)  и т.д.):",
    .pairs = {{{"Вращательная пара звеньев 1-6 (A):", "R16x,R16y", false},
               {"Вращательная пара звеньев 1-2 (B):", "R12x,R12y", false},
               {"Поступательная пара звеньев 2-3 (C):",
                "R23x,R23y",
                true,
                {{17, 4, "В данном случае точка приложения реакции R23 известна (точка C3), поэтому"},
                 {18, 4, "было бы достаточно искать только модуль вектора R23, перпендикулярного оси"},
                 {19, 4, "шатуна 2. Однако, поскольку направление вектора R23 меняется при изменении"},
                 {20, 5, "положения механизма, более удобно определять его компоненты R23x и R23y."}},
                22},
               {"Вращательная пара звеньев 3-6 (C'):", "R36x,R36y", false},
               {"Вращательная пара звеньев 2-4 (D):", "R24x,R24y", false},
               {"Вращательная пара звеньев 4-5 (F):", "R45x,R45y", false},
               {"Поступательная пара звеньев 5-6 (F'):",
                "R56x",
                true,
                {{21, 3, "В данном случае точка приложения реакции R56 известна (точка F6). Кроме того"},
                 {22, 2, "вектор R56 остается направленным горизонтально при любом положении механизма,"},
                 {23, 10, "поэтому достаточно искать только его проекцию R56x на ось Ox."}},
                24}}},
    .neglectedLabel = {8, 19, ""},
    .neglectedPrompt = "кулисы 3 (JS3) и ползуна 5 (JS5) ?  (Y/N) ",
    .neglectedColumn = 19,
    .neglectedExplanation = {{12, 12, "Значением JS3 пренебрегаем из-за малых размеров кулисы 3,"},
                             {13, 14, "а значение JS5 не учитываем в силу того, что ползун 5"},
                             {14, 24, "совершает поступательное движение."}},
    .layout = {.inertiaWidth = 8, .inertiaDecimals = 3, .inertiaGap = 2},
    .weightChecks = {{{kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kAB]; }},
                      {kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kBD]; }},
                      {kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kAB]; }},
                      {kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kDF]; }},
                      {kTwiceWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kAB]; }}}},
    .inertiaChecks = {{kWithin10Percent,
                       [](const ForceData& d) {
                         const float AB = d.dims[kAB];
                         return 0.1f * AB * AB * d.G[0] / kG;
                       }},
                      {kWithin10Percent,
                       [](const ForceData& d) {
                         const float BD = d.dims[kBD];
                         return 0.1f * BD * BD * d.G[1] / kG;
                       }},
                      {kWithin10Percent,
                       [](const ForceData& d) {
                         const float DF = d.dims[kDF];
                         return 0.1f * DF * DF * d.G[3] / kG;
                       }}},
    .j0 = [](const ForceData& d) {
      const auto& J = d.inertia;  // JS1, JS2, JS4, JR, JM, J0
      return J[3] + J[0] + J[4];
    },
};

}  // namespace

const forces::MechanismTexts& Sila6::Texts() const { return kTexts; }

void Sila6::InputDimensions(ForceData& data) {
  auto& d = data.dims;
  do {
    forces::DimensionScreenHeading(2);
    Show(9, 4, "Длина кривошипа 1:");
    d[0] = forces::ReadDimension("AB = ", 9, 55);
    Show(10, 4, "Расстояние между шарниром A и центром");
    Show(11, 25, "масс кривошипа 1:");
    Show(13, 12, "внимание: в задании указано, что центр масс S1 кривошипа 1");
    Show(14, 27, "лежит на оси A его вращения");
    while (true) {
      d[1] = forces::ReadDimension("AS1 = ", 11, 54);
      if (d[1] == 0) break;
      Show(16, 11, "несмотря на предупреждение, Вы ввели НЕВЕРНОЕ значение AS1 !");
      forces::AskToCorrect(17);
    }
    calclib::ERASE(12, 1);
    Show(12, 4, "Длина шатуна 2:");
    d[2] = forces::ReadDimension("BD = ", 12, 55);
    Show(13, 4, "Расстояние между шарниром B и центром");
    Show(14, 28, "масс шатуна 2:");
    d[3] = forces::ReadDimension("BS2 = ", 14, 54);
    Show(15, 4, "Абсцисса неподвижного шарнира C:");
    d[4] = forces::ReadDimension("XC = ", 15, 55);
    Show(16, 4, "Длина шатуна 4:");
    d[5] = forces::ReadDimension("DF = ", 16, 55);
    Show(17, 4, "Расстояние между шарниром D и центром");
    Show(18, 28, "масс шатуна 4:");
    d[6] = forces::ReadDimension("DS4 = ", 18, 54);
    Show(19, 4, "Абсцисса вертикальной оси перемещения ползуна 5:");
    d[7] = forces::ReadDimension("XF = ", 19, 55);
    Show(21, 18, "Bведите номер варианта исходных данных NV = ");
    Storage().NV = calclib::JINPU("", 21, 62, 0, 0);
    Show(23, 24, "Ввод размеров механизма закончен.");
  } while (forces::AskYes("Будете их корректировать? (Y/N) ", 24, 24));
}

std::string Sila6::RefuseHandOver(const ForceData& data) const {
  if (data.dims[1] == 0) return {};
  return "Значение AS1 в файле не равно нулю: это файл другого механизма.";
}

bool Sila6::CalculatePosition(const ForceData& data, int i) {
  return SolvePositionNo6(data, i, rows_[i - 1]);
}

namespace {

// A row of the first three tables: the position, FI and the columns
// F10.3, F10.3, F9.3, F10.3, F10.3, F9.3.
std::string SixValues(const ForceData& data, int i, const std::array<float, 6>& v) {
  return forces::TableRowStart(2, data, i) + FieldF(v[0], 10, 3) + FieldF(v[1], 10, 3) + FieldF(v[2], 9, 3) +
         FieldF(v[3], 10, 3) + FieldF(v[4], 10, 3) + FieldF(v[5], 9, 3);
}

}  // namespace

void Sila6::AppendReactionTables(const ForceData& data, forces::Lines& report) const {
  const char* const heads[] = {"No.   FI       R16x      R16y     R16       R12x",
                               "No.   FI       R23x      R23y     R23       R36x",
                               "No.   FI       R24x      R24y     R24       R45x"};
  const char* const tails[] = {"R12y     R12", "R36y     R36", "R45y     R45"};
  for (int t = 0; t < 3; ++t) {
    if (t > 0) report.push_back(Blanks(3));
    report.push_back(Blanks(2) + heads[t] + Blanks(6) + tails[t]);
    report.push_back(Blanks(3) + Cp("-   град.      Н         Н        Н         Н") + Blanks(9) + Cp("Н") +
                     Blanks(8) + Cp("Н"));
    for (int i = 1; i <= data.S; ++i) {
      const Sila6Row& r = Row(i);
      if (r.singular) {
        report.push_back(forces::TableRowStart(2, data, i) + forces::SingularRowText());
      } else if (t == 0) {
        report.push_back(SixValues(data, i, {r.R16x, r.R16y, r.R16, r.R12x, r.R12y, r.R12}));
      } else if (t == 1) {
        report.push_back(SixValues(data, i, {r.R23x, r.R23y, r.R23, r.R36x, r.R36y, r.R36}));
      } else {
        report.push_back(SixValues(data, i, {r.R24x, r.R24y, r.R24, r.R45x, r.R45y, r.R45}));
      }
    }
  }
  report.push_back(Blanks(3));
  report.push_back(Blanks(21) + Cp("No.   FI       R56x      Mур"));
  report.push_back(Blanks(22) + Cp("-   град.      Н        Н*м"));
  for (int i = 1; i <= data.S; ++i) {
    const Sila6Row& r = Row(i);
    std::string line = forces::TableRowStart(21, data, i);
    line += r.singular ? forces::SingularRowText() : FieldF(r.R56x, 10, 3) + FieldF(r.Mb, 10, 3);
    report.push_back(line);
  }
}

void sila6() {
  Sila6Storage& storage = Storage();
  forces::RunMechanismRoutine(storage.mechanism, storage.data);
}

}  // namespace forces56
