/*
 * Supplies the common force routine with the texts, input checks and report tables of linkage No.
 * 5. Each position is solved by SolvePositionNo5, which receives the data and the row of rows_ to
 * fill. AppendReactionTables reads those rows afterwards, so the solution has to come before the
 * report. The checks and the J0 formula read the same ForceData as the solver, and the order of
 * its dimension and inertia lists ties all of them together.
 */
#include "sila5.h"

#include <cmath>
#include <string>

#include "dialogues.h"
#include "force_report.h"
#include "linkages.h"
#include "reactions.h"
#include "report_fields.h"
#include "screen_text.h"

namespace forces56 {

using forces::ForceData;
using forces::kG;

namespace {

// The storage of the mechanism routine: kept between runs.
struct Sila5Storage {
  ForceData data;
  Sila5 mechanism;
};

// Creates the object on first use and returns the same one from then on. Callers get a reference,
// so what the routine changes in the data stays for the next call.
Sila5Storage& Storage() {
  static Sila5Storage storage;
  return storage;
}

// The values are plain indices into dims, from XD at 0 to XS5 at 7, in the order of the
// dimensionNames heading. Reordering them would still compile, but the checks and J0 would then
// read the wrong dimensions.
enum Dimension { kXD, kYD, kXE, kAB, kAS1, kBC, kBS2, kXS5 };

// Declared ahead because the check functions inside kTexts call it, while its body follows the
// table.
float RodReference(const ForceData& data);

// The factors multiply a check's reference value. Where the low factor is 1, the reference itself
// is the smallest value meant to pass, as for the rod 2, whose weight may reach twice the
// reference. In kAboveZero the flag opens the upper end, so with a reference of 0 the weight has
// no upper limit.
constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
constexpr calcprog::Band kUpToTwice{1, 2};
constexpr calcprog::Band kUpTo125Percent{1, 1.25f};
constexpr calcprog::Band kAboveZero{1, 0, true};

// Two counts of unknowns are accepted, 13 and 15. The list of pairs leads to 13: five pairs with
// two components make 10, R45y and M56 make 12, and the balancing moment is the last. These are
// also the unknowns that the report prints, together with five magnitudes.
const forces::MechanismTexts kTexts{
    .number = 5,
    .reportExample = "b:\\sil5_1.dat",
    .handoverExample = "b:\\din5_1.fpd",
    .linkNames = {"кривошипа 1", "шатуна 2", "кулисы 3", "шатуна 4", "ползуна 5"},
    .weightMessageColumns = {15, 17, 17, 17, 16},
    .dimensionNames = "XD     YD     XE     AB     AS1    BC     BS2    XS5",
    .inertiaNames = "JS1       JS2      JR        JM        J0",
    .centralMoments = {{"Центральный момент инерции кривошипа 1  (кг.м^2)  :",
                        "JS1 = ",
                        5,
                        "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !",
                        {8, 23, "исправте ошибку и повторите ввод"}},
                       {"Центральный момент инерции шатуна 2  (кг.м^2)     :",
                        "JS2 = ",
                        7,
                        "значение момента инерции JS2 рассчитано Вами НЕВЕРНО !",
                        {10, 23, "исправте ошибку и повторите ввод"}}},
    .inertiaHeadingRow = 3,
    .reducedInertiaRow = 10,
    .question1Low = 13,
    .question1High = 15,
    .question1Explanation =
        {{14, 12, "определяемых при силовом расчете, может быть равным 15-ти."},
         {15, 4, "Однако в данном случае точка приложения реакции R45 в поступательной паре"},
         {16, 7, "звеньев 4-5 известна (точка C5). Кроме того, вместо пары сил реакций"},
         {17, 5, "R56=-R56' и ее плеча в поступательной паре звеньев 5-6  можно определить"},
         {18, 5, "только момент M56 этой пары. Поэтому число неизвестных в данном силовом"},
         {19, 24, "расчете можно сократить до 13-ти."}},
    .quizExample = "(например, Вращательная пара звеньев 3-4 (F):  R34x,R34y  (Enter)  и т.д.):",
    .pairs = {{{"Вращательная пара звеньев 1-6 (A):", "R16x,R16y", false},
               {"Вращательная пара звеньев 1-2 (B):", "R12x,R12y", false},
               {"Поступательная пара звеньев 2-3 (D):",
                "R23x,R23y",
                true,
                {{17, 4, "В данном случае точка приложения реакции R23 известна (точка D3), поэтому"},
                 {18, 4, "было бы достаточно искать только модуль вектора R23, перпендикулярного оси"},
                 {19, 4, "шатуна 2. Однако, поскольку направление вектора R23 меняется при изменении"},
                 {20, 5, "положения механизма, более удобно определять его компоненты R23x и R23y."}},
                22},
               {"Вращательная пара звеньев 3-6 (D'):", "R36x,R36y", false},
               {"Вращательная пара звеньев 2-4 (C):", "R24x,R24y", false},
               {"Поступательная пара звеньев 4-5 (C'):",
                "R45y",
                true,
                {{20, 3, "В данном случае точка приложения реакции R45 известна (точка С5). Кроме того"},
                 {21, 3, "вектор R45 остается направленным вертикально при любом положении механизма,"},
                 {22, 10, "поэтому достаточно искать только его проекцию R45y на ось Oy."}},
                24},
               {"Поступательная пара звеньев 5-6 (E):",
                "M56",
                true,
                {{21, 9, "В данном случае вместо пары сил реакций R56=-R56' и ее  плеча h56"},
                 {22, 18, "можно определить только момент M56 этой пары."}},
                24}}},
    .neglectedLabel = {8, 10, "кулисы 3 (JS3), шатуна 4 (JS4) и ползуна 5 (JS5) ?"},
    .neglectedPrompt = "(Y/N) ",
    .neglectedColumn = 64,
    .neglectedExplanation = {{12, 12, "Значением JS3 пренебрегаем из-за малых размеров кулисы 3,"},
                             {13, 6, "а значения JS4 и JS5 не учитываем в силу того, что шатун 4 и ползун 5"},
                             {14, 24, "совершают поступательное движение."}},
    .layout = {.title = 13,
               .dimensionsHeading = 18,
               .dimensionNames = 8,
               .dimensionValues = 5,
               .direction = 11,
               .weightsHeading = 22,
               .weightNames = 15,
               .weightValues = 11,
               .inertiaHeading = 14,
               .inertiaNames = 13,
               .inertiaValues = 8,
               .lawHeading = 4,
               .lawNames = 15,
               .lawUnits = 16,
               .lawRows = 15,
               .reactionsHeading = 14,
               .lawNamesText = "No.   FI       OM      EP       Pc",
               .lawUnitsText = "-   град.    рад/с  рад/с^2     Н",
               .epWidth = 8,
               .inertiaWidth = 8,
               .inertiaDecimals = 3,
               .inertiaGap = 2,
               .shownInertiaNames = 19,
               .shownInertiaValues = 14,
               .shownLawNamesText = "No.   FI       OM      EP       Pc",
               .shownLawUnitsText = "-   град.    рад/с  рад/с^2     Н"},
    .dimensions = &calcprog::Linkage5Dimensions(),
    .weightChecks = {{{kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kAB]; }},
                      {kUpToTwice, [](const ForceData& d) { return 30 * RodReference(d); }},
                      {kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kAB]; }},
                      {kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kAB]; }},
                      {kAboveZero, [](const ForceData&) { return 0.0f; }}}},  // any weight above 0
    .inertiaChecks = {{kUpTo125Percent,
                       [](const ForceData& d) {
                         const float AB = d.dims[kAB];
                         // G[0] / kG is the crank's mass. With AB = 0.2 and G1 = 6 the reference
                         // is 0.1 * 0.04 * 6 / kG = 0.024 / kG, and JS1 may be up to 0.03 / kG.
                         return 0.1f * AB * AB * d.G[0] / kG;
                       }},
                      {kUpToTwice,
                       [](const ForceData& d) {
                         const float L2 = RodReference(d);
                         // Uses the same length as the check of G2, so both judge the rod by one
                         // size. For a length of 0.6 and G2 = 18 the reference is 0.648 / kG and
                         // the upper bound 1.296 / kG.
                         return 0.1f * L2 * L2 * d.G[1] / kG;
                       }}},
    // As the dynamics computes it: the crank's inertia about A, its own and
    // its centre of mass's at AS1, with JR and JM.
    .j0 =
        [](const ForceData& d) {
          const auto& J = d.inertia;  // JS1, JS2, JR, JM, J0
          const float AS1 = d.dims[kAS1];
          // The second term moves the inertia from the centre of mass to A. With a mass of 2, AS1
          // = 0.1 and JS1 = 0.02 the crank has 0.04 about A; JR = 0.05 and JM = 0.03 make J0 =
          // 0.12.
          const float crankAboutA = J[0] + (d.G[0] / kG) * AS1 * AS1;
          return J[2] + crankAboutA + J[3];
        },
};

// The reference length of the rod 2 in the checks of G2 and JS2.
float RodReference(const ForceData& data) {
  // XD is a coordinate and may be negative, but here it counts as a length, hence the absolute
  // value. XD = -0.3, AB = 0.1 and BC = 0.2 give 0.6; without it the sum would be 0 and the checks
  // of G2 and JS2 would lose their meaning.
  return std::fabs(data.dims[kXD]) + data.dims[kAB] + data.dims[kBC];
}

}  // namespace

const forces::MechanismTexts& Sila5::Texts() const { return kTexts; }

bool Sila5::CalculatePosition(const ForceData& data, int i) {
  // Position i, counted from 1, is stored at index i - 1, so i must lie between 1 and the size of
  // rows_. The solver's result is passed on unchanged.
  return SolvePositionNo5(data, i, rows_[i - 1]);
}

namespace {

// The reaction tables of the report: heading, row layout (the position,
// FI, then F9.3) and the row's values column by column.
const std::vector<forces::ReactionTable<Sila5Row>>& ReactionTables() {
  // Built on the first call and kept. One width entry serves all six columns of a table, so a
  // seventh value or another format needs a change of the layout as well. Values match the
  // headings only by position; the last column prints Mb.
  static const std::vector<forces::ReactionTable<Sila5Row>> tables{
      {.heading = {"  No.   FI      R16x     R16y     R16      R12x     R12y     R12",
                   "   -   град.     Н        Н        Н        Н        Н        Н"},
       .layout = forces::ReactionRows(2, {{9, 3}}),
       .values = {&Sila5Row::R16x, &Sila5Row::R16y, &Sila5Row::R16, &Sila5Row::R12x, &Sila5Row::R12y,
                  &Sila5Row::R12}},
      {.heading = {"  No.   FI      R23x     R23y     R23      R36x     R36y     R36",
                   "   -   град.     Н        Н        Н        Н        Н        Н"},
       .layout = forces::ReactionRows(2, {{9, 3}}),
       .values = {&Sila5Row::R23x, &Sila5Row::R23y, &Sila5Row::R23, &Sila5Row::R36x, &Sila5Row::R36y,
                  &Sila5Row::R36}},
      {.heading = {"  No.   FI      R24x     R24y     R24      R45y     M56      Mур",
                   "   -   град.     Н        Н        Н        Н       Н*м      Н*м"},
       .layout = forces::ReactionRows(2, {{9, 3}}),
       .values = {&Sila5Row::R24x, &Sila5Row::R24y, &Sila5Row::R24, &Sila5Row::R45y, &Sila5Row::M56,
                  &Sila5Row::Mb}},
  };
  return tables;
}

}  // namespace

void Sila5::AppendReactionTables(const ForceData& data, forces::Lines& report) const {
  // The template argument selects the common function for this row type. It gets the whole of
  // rows_ along with the data, whose law of motion belongs to the same positions.
  forces::AppendReactionTables<Sila5Row>(ReactionTables(), data, rows_, report);
}

void sila5() {
  // A reference, not a copy: the results must land in the mechanism that the report is later built
  // from.
  Sila5Storage& storage = Storage();
  forces::RunMechanismRoutine(storage.mechanism, storage.data);
}

}  // namespace forces56
