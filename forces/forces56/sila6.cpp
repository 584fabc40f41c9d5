/*
 * Feeds the data and rules of one linkage into a shared force-analysis frame and keeps its
 * results. sila6() hands one long-lived storage object to RunMechanismRoutine, which works through
 * the overrides of the mechanism. InputDimensions moves typed values into ForceData, and the
 * lambdas in the text table give reference weights, reference inertias and J0 from them.
 * CalculatePosition then stores one solved row per position, and AppendReactionTables reads those
 * rows, so positions must be solved before the report is built. The crank's centre of mass is
 * taken to lie on its axis A, which is why AS1 must be zero throughout.
 */
#include "sila6.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "dialogues.h"
#include "force_report.h"
#include "reactions.h"
#include "report_fields.h"
#include "screen_text.h"

namespace forces56 {

using forces::ForceData;
using forces::kG;

namespace {

// The storage of the mechanism routine: kept between runs.
struct Sila6Storage {
  // Kept beside the mechanism so that the input and the rows computed from it live equally long; a
  // later run starts with the values the previous one left.
  ForceData data;
  std::int32_t NV = 0;  // the variant number: asked with the dimensions, used nowhere
  Sila6 mechanism;
};

// The object is built on the first call. InputDimensions reaches NV through this function and not
// through a member, so the number is shared by the whole program and not held per Sila6 object.
Sila6Storage& Storage() {
  static Sila6Storage storage;
  return storage;
}

// The dimensions in hand-over order, and the variant number asked after them.
enum Dimension { kAB, kAS1, kBD, kBS2, kXC, kDF, kDS4, kXF, kNV };

// The dimension screen of No. 6 with the variant number last.
const calcprog::DimensionDialogue& Dimensions() {
  using calcprog::ClearPage;
  using calcprog::Erase;
  using calcprog::Text;
  // Each field's index is its place in the array that InputDimensions passes, so it must follow
  // the Dimension enum; NV takes the extra place after the eight lengths. Rows are reused: the AS1
  // hint stands in rows 13 and 14 and its error text in 16 and 17, where the labels of BS2, DF and
  // DS4 come later, hence the Erase in its after list. AS1 is the one field with a rule: it
  // accepts only zero.
  static const calcprog::DimensionDialogue dialogue{
      .heading = {},
      .blocks = {{
          .opening = {ClearPage(), Text(2, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"),
                      Text(4, 9, "Внимание: координаты точек механизма задаются с учетом их знака"),
                      Text(5, 2,
                           "в декартовой системе, начало которой совпадает с осью A вращения кривошипа 1,"),
                      Text(6, 14, "а длины звеньев задаются в абсолютном значении величин."),
                      Text(8, 4, "Координаты неподвижного шарнира A:                 XA = 0.;  YA = 0.")},
          .fields = {{.texts = {{9, 4, "Длина кривошипа 1:"}},
                      .prompt = "AB = ",
                      .row = 9,
                      .col = 55,
                      .index = kAB},
                     {.texts = {{10, 4, "Расстояние между шарниром A и центром"},
                                {11, 25, "масс кривошипа 1:"},
                                {13, 12, "внимание: в задании указано, что центр масс S1 кривошипа 1"},
                                {14, 27, "лежит на оси A его вращения"}},
                      .prompt = "AS1 = ",
                      .row = 11,
                      .col = 54,
                      .index = kAS1,
                      .rule = {calcprog::IsZero,
                               {{16, 11, "несмотря на предупреждение, Вы ввели НЕВЕРНОЕ значение AS1 !"},
                                {17, 18, calcprog::kCorrectIt}}},
                      .after = {Erase(12)}},
                     {.texts = {{12, 4, "Длина шатуна 2:"}},
                      .prompt = "BD = ",
                      .row = 12,
                      .col = 55,
                      .index = kBD},
                     {.texts = {{13, 4, "Расстояние между шарниром B и центром"}, {14, 28, "масс шатуна 2:"}},
                      .prompt = "BS2 = ",
                      .row = 14,
                      .col = 54,
                      .index = kBS2},
                     {.texts = {{15, 4, "Абсцисса неподвижного шарнира C:"}},
                      .prompt = "XC = ",
                      .row = 15,
                      .col = 55,
                      .index = kXC},
                     {.texts = {{16, 4, "Длина шатуна 4:"}},
                      .prompt = "DF = ",
                      .row = 16,
                      .col = 55,
                      .index = kDF},
                     {.texts = {{17, 4, "Расстояние между шарниром D и центром"}, {18, 28, "масс шатуна 4:"}},
                      .prompt = "DS4 = ",
                      .row = 18,
                      .col = 54,
                      .index = kDS4},
                     {.texts = {{19, 4, "Абсцисса вертикальной оси перемещения ползуна 5:"}},
                      .prompt = "XF = ",
                      .row = 19,
                      .col = 55,
                      .index = kXF},
                     {.texts = {{21, 18, "Bведите номер варианта исходных данных NV = "}},
                      .prompt = "",
                      .row = 21,
                      .col = 62,
                      .index = kNV,
                      .integer = true}},
          .closing = {{23, 24, "Ввод размеров механизма закончен."}},
          .question = {24, 24, "Будете их корректировать? (Y/N) "},
      }}};
  return dialogue;
}

// Bounds are factors of the reference value: with AB = 0.2 the reference weight 30 * AB is 6,
// which gives 5.94 to 6.06.
constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
// Centred on 2 because the slider's check reuses the crank's reference 30 * AB while its weight is
// to be double that: AB = 0.2 gives 11.88 to 12.12.
constexpr calcprog::Band kTwiceWithinOnePercent{1.98f, 2.02f};
constexpr calcprog::Band kWithin10Percent{0.9f, 1.1f};

// Lists here are positional. Weights and their checks follow links 1 to 5, while central moments
// and their checks follow JS1, JS2, JS4, the first three places of the inertia array. The count of
// 14 unknowns must agree with SolvePositionNo6: six pairs with two components make 12, R56x is the
// 13th and the balancing moment the 14th. A change to the pairs therefore needs a matching change
// in the equations there.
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
                         // Reads the weight as well as the length, so G[0] must be set before this
                         // check runs. With AB = 0.2 and G1 = 6 the reference is 0.024 / kG.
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
                         // The third inertia belongs to link 4, so it pairs with G[3] and not
                         // G[2]; block 3 has a weight but no moment of inertia in the array.
                         const float DF = d.dims[kDF];
                         return 0.1f * DF * DF * d.G[3] / kG;
                       }}},
    .j0 =
        [](const ForceData& d) {
          const auto& J = d.inertia;  // JS1, JS2, JS4, JR, JM, J0
          // Sums JR, JS1 and JM. JS1 enters without a G1/g*AS1^2 term because the crank's centre
          // of mass lies on A. SolvePositionNo6 multiplies the sum by the crank's angular
          // acceleration in its moment equation about A, so J0 has to refer to that axis.
          return J[3] + J[0] + J[4];
        },
};

}  // namespace

const forces::MechanismTexts& Sila6::Texts() const { return kTexts; }

// Works on a widened copy, since the dialogue fills one float array and NV has no place in
// data.dims. Current values go in first, so the dialogue starts from those of the previous run.
void Sila6::InputDimensions(ForceData& data) {
  std::array<float, kNV + 1> typed{};
  // Copies the whole of data.dims, which must therefore not be longer than the nine places of
  // typed. NV is written afterwards so that the last place holds it in any case.
  std::copy(data.dims.begin(), data.dims.end(), typed.begin());
  typed[kNV] = static_cast<float>(Storage().NV);
  calcprog::AskDimensions(Dimensions(), typed, calcprog::FieldClearing::kBeforeEveryField);
  // Stops before kNV, so only the eight lengths go back and the variant number stays out of the
  // data used for the calculation.
  std::copy(typed.begin(), typed.begin() + kNV, data.dims.begin());
  // The cast drops any fraction; whole numbers up to 2^24 pass through the float unchanged.
  Storage().NV = static_cast<std::int32_t>(typed[kNV]);
}

// An empty string means the file is accepted. The test matters because SolvePositionNo6 gives the
// crank no inertia force, only its weight acting through A, so its equations do not hold for any
// other AS1. The comparison is exact: even 0.001 is refused.
std::string Sila6::RefuseHandOver(const ForceData& data) const {
  if (data.dims[1] == 0) return {};
  return "Значение AS1 в файле не равно нулю: это файл другого механизма.";
}

// Position i counts from 1 and must not exceed kMaxPositions, as the index is not checked. When
// the system is singular the result is false and the row is still overwritten, with zeros and its
// singular flag set, so no reactions of an earlier run remain in it.
bool Sila6::CalculatePosition(const ForceData& data, int i) {
  return SolvePositionNo6(data, i, rows_[i - 1]);
}

namespace {

// The reaction tables of the report: heading, row layout and the row's
// values column by column.
const std::vector<forces::ReactionTable<Sila6Row>>& ReactionTables() {
  const std::vector<calcprog::Column> reactions = {{10, 3}, {10, 3}, {9, 3}, {10, 3}, {10, 3}, {9, 3}};
  constexpr std::string_view kUnits = "   -   град.      Н         Н        Н         Н         Н        Н";
  // Built once, on the first call. The values are pointers to members, not numbers, so the same
  // tables serve every run and every set of rows. In the first three tables the six pointers must
  // keep the order of the six columns and of the names in the heading.
  static const std::vector<forces::ReactionTable<Sila6Row>> tables{
      {.heading = {"  No.   FI       R16x      R16y     R16       R12x      R12y     R12", kUnits},
       .layout = forces::ReactionRows(2, reactions),
       .values = {&Sila6Row::R16x, &Sila6Row::R16y, &Sila6Row::R16, &Sila6Row::R12x, &Sila6Row::R12y,
                  &Sila6Row::R12}},
      {.heading = {"  No.   FI       R23x      R23y     R23       R36x      R36y     R36", kUnits},
       .layout = forces::ReactionRows(2, reactions),
       .values = {&Sila6Row::R23x, &Sila6Row::R23y, &Sila6Row::R23, &Sila6Row::R36x, &Sila6Row::R36y,
                  &Sila6Row::R36}},
      {.heading = {"  No.   FI       R24x      R24y     R24       R45x      R45y     R45", kUnits},
       .layout = forces::ReactionRows(2, reactions),
       .values = {&Sila6Row::R24x, &Sila6Row::R24y, &Sila6Row::R24, &Sila6Row::R45x, &Sila6Row::R45y,
                  &Sila6Row::R45}},
      {.heading = {"                     No.   FI       R56x      Mур",
                   "                      -   град.      Н        Н*м"},
       .layout = forces::ReactionRows(21, {{10, 3}}),
       .values = {&Sila6Row::R56x, &Sila6Row::Mb}},
  };
  return tables;
}

}  // namespace

void Sila6::AppendReactionTables(const ForceData& data, forces::Lines& report) const {
  // The qualified name is needed: inside this method a plain AppendReactionTables would find the
  // member itself and hide the template. Rows never solved still hold the zeros they were
  // initialised with.
  forces::AppendReactionTables<Sila6Row>(ReactionTables(), data, rows_, report);
}

void sila6() {
  Sila6Storage& storage = Storage();
  // Both arguments come from the same static object that InputDimensions uses for NV, so lengths,
  // variant number and rows persist together after the routine returns.
  forces::RunMechanismRoutine(storage.mechanism, storage.data);
}

}  // namespace forces56
