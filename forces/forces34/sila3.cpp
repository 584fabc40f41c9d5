/*
 * Solves the forces of linkage No. 3 one position at a time and turns the results into report
 * tables. sila3 hands the mechanism and its data to the common routine. For one position,
 * CalculatePosition copies the dimensions and law values into the state record, runs SILM3 for the
 * kinematics and solves 15 linear equilibrium equations. The results go into rows_, from which
 * AppendReactionTables builds its tables, so the positions have to be calculated before the
 * report. The state record is overwritten at each position and describes only the last one.
 */
#include "sila3.h"

#include <cmath>
#include <string>

#include "force_report.h"
#include "linkages.h"
#include "reactions.h"
#include "report_fields.h"
#include "screen.h"
#include "typed_input.h"

namespace forces34 {

using forces::Blanks;
using forces::Cp;
using forces::FieldF;
using forces::ForceData;
using forces::kG;
using forces::kPi;
using forces::Show;

namespace {

// The storage of the mechanism routine: kept between runs.
struct Sila3Storage {
  Sila3State state;
  ForceData data;
  Sila3 mechanism;
};

// One function-local static object, built on the first call, so all callers share the same record.
// SILM3 takes only the angle and the output as arguments; T, the dimensions, omega and epsilon
// reach it through this object.
Sila3Storage& Storage() {
  static Sila3Storage storage;
  return storage;
}

// The dimensions in hand-over order.
enum Dimension { kXC, kYC, kXE, kAB, kCD, kCS3, kDE, kDS4 };

constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
constexpr calcprog::Band kTwiceWithinOnePercent{1.98f, 2.02f};
constexpr calcprog::Band kWithin15Percent{0.85f, 1.15f};

const forces::MechanismTexts kTexts{
    .number = 3,
    .reportExample = "b:\\sil3_1.dat",
    .handoverExample = "b:\\din3_1.fpd",
    .linkNames = {"кривошипа 1", "шатуна 2", "коромысла 3", "шатуна 4", "ползуна 5"},
    .weightMessageColumns = {15, 17, 15, 17, 16},
    .dimensionNames = "XC     YC     XE     AB     CD     CS3    DE     DS4",
    .inertiaNames = "JS1       JS3       JS4      JR        JM        J0",
    .centralMoments = {{"Центральный момент инерции кривошипа 1  (кг.м^2)  :", "JS1 = ", 4,
                        "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !"},
                       {"Центральный момент инерции коромысла 3  (кг.м^2)  :", "JS3 = ", 6,
                        "значение момента инерции JS3 рассчитано Вами НЕВЕРНО !"},
                       {"Центральный момент инерции шатуна 4  (кг.м^2)     :", "JS4 = ", 8,
                        "значение момента инерции JS4 рассчитано Вами НЕВЕРНО !"}},
    .inertiaHeadingRow = 2,
    .question1Low = 15,
    .question1High = 15,
    .question1Explanation = {{14, 11, "определяемых при силовом расчете, должно быть равным 15-ти."}},
    .quizExample = "(например, Вращательная пара звеньев 2-4 (F):  R24x,R24y  (Enter)  и т.д.):",
    .pairs = {{{"Вращательная пара звеньев 1-6 (A):", "R16x,R16y", false},
               {"Вращательная пара звеньев 1-2 (B):", "R12x,R12y", false},
               {"Поступательная пара звеньев 2-3 (B'):", "R23,M23", true},
               {"Вращательная пара звеньев 3-6 (C):", "R36x,R36y", false},
               {"Вращательная пара звеньев 3-4 (D):", "R34x,R34y", false},
               {"Вращательная пара звеньев 4-5 (E):", "R45x,R45y", false},
               {"Поступательная пара звеньев 5-6 (E'):", "R56,M56", true}}},
    .neglectedLabel = {8, 19, ""},
    .neglectedPrompt = "шатуна 2 (JS2) и ползуна 5 (JS5) ?  (Y/N) ",
    .neglectedColumn = 19,
    .neglectedExplanation = {{12, 12, "Значением JS2 пренебрегаем из-за малых размеров шатуна 2,"},
                             {13, 14, "а значение JS5 не учитываем в силу того, что ползун 5"},
                             {14, 24, "совершает поступательное движение."}},
    .dimensions = &calcprog::Linkage3Dimensions(),
    .weightChecks = {{{kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kAB]; }},
                      {kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kAB]; }},
                      {kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kCD]; }},
                      {kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kDE]; }},
                      {kTwiceWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kAB]; }}}},
    .inertiaChecks = {{kWithin15Percent,
                       [](const ForceData& d) {
                         const float AB = d.dims[kAB];
                         return AB * AB * d.G[0] / kG / 9;
                       }},
                      {kWithin15Percent,
                       [](const ForceData& d) {
                         // G is indexed by link, so the rocker 3 is G[2], while the inertia list
                         // skips links 2 and 5, so JS3 is inertia[1]. Dividing by kG turns the
                         // weight into a mass.
                         const float CD = d.dims[kCD];
                         return CD * CD * d.G[2] / kG / 9;
                       }},
                      {kWithin15Percent,
                       [](const ForceData& d) {
                         const float DE = d.dims[kDE];
                         return DE * DE * d.G[3] / kG / 9;
                       }}},
    .j0 =
        [](const ForceData& d) {
          const auto& J = d.inertia;  // JS1, JS3, JS4, JR, JM, J0
          // No mass times radius squared term is added, because the crank's centre of mass is
          // taken at A. With JS1 = 0.02, JR = 0.05 and JM = 0.03 the sum is 0.10.
          return J[0] + J[3] + J[4];
        },
};

}  // namespace

Sila3State& Sila3StateRecord() { return Storage().state; }

// T, the dimensions and the crank's omega and epsilon must be in the state record already; X
// replaces only the angle. The calls follow the chain of links: B, the rocker's direction from C
// to B, D on the rocker, then rod 4 with E. Each step reads motion written by an earlier one, so
// the order matters.
void SILM3(float& X, float& Y) {
  Sila3State& s = Sila3StateRecord();
  s.crank.angle = X;
  const calclib::PointMotion C{s.XC, s.YC, 0, 0, 0, 0};
  calclib::RFTB(s.T, s.AB, s.crank, s.B);
  calclib::LengthMotion CB;
  calclib::DPK(C, s.B, CB, s.link3);
  calclib::PRFB(s.CD, C, s.link3, s.D);
  const calclib::LengthMotion rod{s.DE, 0, 0};
  const float side = -1;
  calclib::PRXB(s.D, rod, s.XE, side, s.link4, s.E);
  calclib::PRFB(s.CS3, C, s.link3, s.S3);
  calclib::PRFB(s.DS4, s.D, s.link4, s.S4);
  Y = s.E.VY;
}

const forces::MechanismTexts& Sila3::Texts() const { return kTexts; }

// i counts from 1 and must not exceed kMaxPositions, the size of rows_. OM must not be zero, since
// the power balance divides by it. If GAUSS reports a singular system, the row keeps zeros and its
// singular flag, and the result is false.
bool Sila3::CalculatePosition(const ForceData& data, int i) {
  Sila3State& s = Sila3StateRecord();
  s.T = data.T;
  s.XC = data.dims[0], s.YC = data.dims[1], s.XE = data.dims[2], s.AB = data.dims[3];
  s.CD = data.dims[4], s.CS3 = data.dims[5], s.DE = data.dims[6], s.DS4 = data.dims[7];
  const float OM = data.law.OM[i - 1], EP = data.law.EP[i - 1], PC = data.law.PC[i - 1];
  s.crank.angle = data.law.FI[i - 1] * kPi / 180;
  s.crank.omega = OM;
  s.crank.epsilon = EP;
  float angle = s.crank.angle, vy = 0;
  SILM3(angle, vy);

  const float T = s.T;
  const float G1 = data.G[0], G2 = data.G[1], G3 = data.G[2], G4 = data.G[3], G5 = data.G[4];
  const float JS3 = data.inertia[1], JS4 = data.inertia[2], J0 = data.J0();
  const calclib::PointMotion &B = s.B, &D = s.D, &E = s.E, &S3 = s.S3, &S4 = s.S4;
  const float e3 = s.link3.epsilon, e4 = s.link4.epsilon;
  // The model takes the crank's motion in its sense of rotation; its own
  // inertia torque needs the physical (counter-clockwise) acceleration.
  const float omega1 = T * OM, eps1 = T * EP;

  float psi = kPi / 2 + s.link3.angle;  // R23 is normal to the rocker
  // A rocker at 300 degrees gives a normal at 390, which becomes 30.
  if (psi >= 2 * kPi) psi -= 2 * kPi;
  const float cp = std::cos(psi), sp = std::sin(psi);

  constexpr int N = 15;
  std::array<float, N * N> A{};
  std::array<float, N> b{};
  // The matrix is stored column by column while rows and columns are numbered from 1: a(3, 11) is
  // element 2 + 15 * 10 = 152.
  auto a = [&A](int row, int col) -> float& { return A[(row - 1) + N * (col - 1)]; };
  // Each link has three rows, force X, force Y and moment about A: 1 to 3 for slider 5, 4 to 6 for
  // rod 4, 7 to 9 for rocker 3, 10 to 12 for block 2, 13 to 15 for the crank. The columns follow
  // the order in which b is read back below. R34 acts on link 4, so its columns have +1 there and
  // -1 on link 3; the other reactions follow the same rule.
  a(13, 1) = 1;
  a(14, 2) = 1;
  a(10, 3) = 1, a(12, 3) = -B.Y, a(13, 3) = -1, a(15, 3) = B.Y;
  a(11, 4) = 1, a(12, 4) = B.X, a(14, 4) = -1, a(15, 4) = -B.X;
  // The sliding pair passes a force normal to the rocker and a moment, so R23 is one signed
  // unknown along psi, not two components.
  a(7, 5) = cp, a(8, 5) = sp, a(9, 5) = B.X * sp - B.Y * cp;
  a(10, 5) = -cp, a(11, 5) = -sp, a(12, 5) = B.Y * cp - B.X * sp;
  a(9, 6) = 1, a(12, 6) = -1;
  a(7, 7) = 1, a(9, 7) = -s.YC;
  a(8, 8) = 1, a(9, 8) = s.XC;
  a(4, 9) = 1, a(6, 9) = -D.Y, a(7, 9) = -1, a(9, 9) = D.Y;
  a(5, 10) = 1, a(6, 10) = D.X, a(8, 10) = -1, a(9, 10) = -D.X;
  a(1, 11) = 1, a(3, 11) = -E.Y, a(4, 11) = -1, a(6, 11) = E.Y;
  a(2, 12) = 1, a(3, 12) = E.X, a(5, 12) = -1, a(6, 12) = -E.X;
  a(1, 13) = 1, a(3, 13) = -E.Y;
  a(3, 14) = 1;
  a(15, 15) = 1;

  // Weight and inertia load the slider along Y, and a positive PC acts upward against them. With
  // E.AY = 0, G5 = 10 and PC = 4 the value is 6.
  const float slider = (E.AY / kG + 1) * G5 - PC;
  b[0] = 0;
  b[1] = slider;
  b[2] = slider * E.X;
  b[3] = G4 * S4.AX / kG;
  b[4] = (S4.AY / kG + 1) * G4;
  b[5] = ((S4.AY / kG + 1) * S4.X - S4.Y * S4.AX / kG) * G4 + JS4 * e4;
  b[6] = G3 * S3.AX / kG;
  b[7] = (S3.AY / kG + 1) * G3;
  b[8] = ((S3.AY / kG + 1) * S3.X - S3.Y * S3.AX / kG) * G3 + JS3 * e3;
  b[9] = G2 * B.AX / kG;
  b[10] = (B.AY / kG + 1) * G2;
  b[11] = ((B.AY / kG + 1) * B.X - B.Y * B.AX / kG) * G2;
  b[12] = 0;
  b[13] = G1;
  b[14] = J0 * eps1;

  std::int32_t singular = 0;
  // GAUSS replaces the right-hand side with the solution, so from here on b holds the unknowns.
  calclib::GAUSS(A, b, N, singular);
  Sila3Row& r = rows_[i - 1];
  r = Sila3Row{};
  if (singular != 0) {
    r.singular = true;
    return false;
  }
  r.R61x = b[0], r.R61y = b[1], r.R61 = forces::Magnitude(b[0], b[1]);
  r.R12x = b[2], r.R12y = b[3], r.R12 = forces::Magnitude(b[2], b[3]);
  // b[4] is signed along psi: a negative value is a force in the opposite direction.
  forces::NormalReaction(b[4], psi, r.R23, r.Fi23);
  r.M23 = b[5];
  r.R63x = b[6], r.R63y = b[7], r.R63 = forces::Magnitude(b[6], b[7]);
  r.R34x = b[8], r.R34y = b[9], r.R34 = forces::Magnitude(b[8], b[9]);
  r.R45x = b[10], r.R45y = b[11], r.R45 = forces::Magnitude(b[10], b[11]);
  r.R65 = b[12], r.M65 = b[13], r.Mb = b[14];

  // The balancing moment again, from the power balance of all the links.
  const float power = omega1 * eps1 * J0 + s.link3.omega * e3 * JS3 + s.link4.omega * e4 * JS4 +
                      ((B.VX * B.AX + B.VY * B.AY) / kG + B.VY) * G2 +
                      ((S3.VX * S3.AX + S3.VY * S3.AY) / kG + S3.VY) * G3 +
                      ((S4.VX * S4.AX + S4.VY * S4.AY) / kG + S4.VY) * G4 + slider * E.VY;
  // Balances the same loads by power instead of moments, so it should match Mb up to rounding. G1
  // is absent because the crank's centre of mass does not move.
  r.MbPower = power / OM / T;
  return true;
}

namespace {

// The reaction tables of the report: heading, row layout and the row's
// values column by column.
const std::vector<forces::ReactionTable<Sila3Row>>& ReactionTables() {
  // Built once, on the first call. Headings, column widths and member pointers correspond by
  // position, so a column has to be changed in all three. The last table is indented by 12 in both
  // heading and layout and sets Mb beside MbPower.
  static const std::vector<forces::ReactionTable<Sila3Row>> tables{
      {.heading = {"  No.   FI       R61x      R61y     R61       R12x      R12y     R12",
                   "   -   град.      Н         Н        Н         Н         Н        Н"},
       .layout = forces::ReactionRows(2, {{10, 2}, {10, 2}, {9, 2}, {10, 2}, {10, 2}, {9, 2}}),
       .values = {&Sila3Row::R61x, &Sila3Row::R61y, &Sila3Row::R61, &Sila3Row::R12x, &Sila3Row::R12y,
                  &Sila3Row::R12}},
      {.heading = {"  No.   FI       R23       Fi23      M23      R63x      R63y     R63",
                   "   -   град.      Н        град.     Н*м       Н         Н        Н"},
       .layout = forces::ReactionRows(2, {{10, 2}, {10, 2}, {8, 2, 1}, {10, 2}, {10, 2}, {9, 2}}),
       .values = {&Sila3Row::R23, &Sila3Row::Fi23, &Sila3Row::M23, &Sila3Row::R63x, &Sila3Row::R63y,
                  &Sila3Row::R63}},
      {.heading = {"  No.   FI       R34x      R34y     R34       R45x      R45y     R45",
                   "   -   град.      Н         Н        Н         Н         Н        Н"},
       .layout = forces::ReactionRows(2, {{10, 2}, {10, 2}, {9, 2}, {10, 2}, {10, 2}, {9, 2}}),
       .values = {&Sila3Row::R34x, &Sila3Row::R34y, &Sila3Row::R34, &Sila3Row::R45x, &Sila3Row::R45y,
                  &Sila3Row::R45}},
      {.heading = {"            No.   FI       R65      M65   Mу(с.р.)   Mу(м.Ж)",
                   "             -   град.      Н       Н*м      Н*м       Н*м"},
       .layout = forces::ReactionRows(12, {{10, 2}, {7, 2}, {10, 2}, {10, 2}}),
       .values = {&Sila3Row::R65, &Sila3Row::M65, &Sila3Row::Mb, &Sila3Row::MbPower}},
  };
  return tables;
}

}  // namespace

void Sila3::AppendReactionTables(const ForceData& data, forces::Lines& report) const {
  forces::AppendReactionTables<Sila3Row>(ReactionTables(), data, rows_, report);
}

void sila3() {
  Sila3Storage& storage = Storage();
  forces::RunMechanismRoutine(storage.mechanism, storage.data);
}

}  // namespace forces34
