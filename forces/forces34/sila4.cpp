/*
 * Finds the reactions and the balancing moment of linkage No. 4, where the slotted link 1 drives
 * the chain through the block at B. CalculatePosition converts the law of motion to
 * counter-clockwise values, stores them with the dimensions in the shared state record and calls
 * SILM4 for the positions, velocities and accelerations. It then solves 15 equilibrium equations
 * and writes one row of rows_. AppendReactionTables only formats these rows, so it depends on the
 * calculation having run first. sila4 starts the common routine on storage that keeps its data
 * between calls.
 */
#include "sila4.h"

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
struct Sila4Storage {
  Sila4State state;
  ForceData data;
  Sila4 mechanism;
};

// CalculatePosition writes the inputs of the model here and SILM4 reads them through
// Sila4StateRecord, so both must use this same object. Only one position can be worked on at a
// time.
Sila4Storage& Storage() {
  static Sila4Storage storage;
  return storage;
}

// The dimensions in hand-over order.
enum Dimension { kXC, kYC, kYD, kAS1, kCB, kCS3, kBD, kBS4 };

// The flag leaves the upper end open, so the 0 is not a limit: link 1 only has to weigh more than
// 30 * (XC + CB). The other bands are factors of the reference. With CB = 0.2 the reference is 6,
// so block 2 may weigh 2.97 to 3.03 and link 3 may weigh 5.94 to 6.06.
constexpr calcprog::Band kAbove{1, 0, true};
constexpr calcprog::Band kHalfWithinOnePercent{0.495f, 0.505f};
constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
constexpr calcprog::Band kWithin10Percent{0.9f, 1.1f};
constexpr calcprog::Band kUpTo20Times{1, 20};

// The expected answer of 15 unknowns follows from the list of pairs: seven pairs with two unknowns
// each make 14, and the balancing moment is the last. The same 15 is the size N of the system in
// CalculatePosition, so the two have to agree.
const forces::MechanismTexts kTexts{
    .number = 4,
    .reportExample = "b:\\sil4_1.dat",
    .handoverExample = "b:\\din4_1.fpd",
    .linkNames = {"кулисы 1", "шатуна 2", "кривошипа 3", "шатуна 4", "ползуна 5"},
    .weightMessageColumns = {17, 17, 15, 17, 16},
    .dimensionNames = "XC     YC     YD     AS1    CB     CS3    BD     BS4",
    .inertiaNames = "JS1       JS3       JS4      JR        JM        J0",
    .centralMoments = {{"Центральный момент инерции кулисы 1  (кг.м^2)  :", "JS1 = ", 4,
                        "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !"},
                       {"Центральный момент инерции кривошипа 3  (кг.м^2)  :", "JS3 = ", 6,
                        "значение момента инерции JS3 рассчитано Вами НЕВЕРНО !"},
                       {"Центральный момент инерции шатуна 4  (кг.м^2)     :", "JS4 = ", 8,
                        "значение момента инерции JS4 рассчитано Вами НЕВЕРНО !"}},
    .inertiaHeadingRow = 2,
    .question1Low = 15,
    .question1High = 15,
    .question1Explanation = {{14, 11, "определяемых при силовом расчете, должно быть равным 15-ти."}},
    .quizExample = "(например, Вращательная пара звеньев 2-4 (F):  R24x,R24y  (Enter)  и т.д.):",
    .pairs = {{{"Вращательная пара звеньев 1-6 (A):", "R16x,R16y", false},
               {"Поступательная пара звеньев 1-2 (B):", "R12,M12", true},
               {"Вращательная пара звеньев 2-3 (B'):", "R23x,R23y", false},
               {"Вращательная пара звеньев 3-4 (B''):", "R34x,R34y", false},
               {"Вращательная пара звеньев 3-6 (C):", "R36x,R36y", false},
               {"Вращательная пара звеньев 4-5 (D):", "R45x,R45y", false},
               {"Поступательная пара звеньев 5-6 (D'):", "R56,M56", true}}},
    .neglectedLabel = {8, 19, ""},
    .neglectedPrompt = "шатуна 2 (JS2) и ползуна 5 (JS5) ?  (Y/N) ",
    .neglectedColumn = 19,
    .neglectedExplanation = {{12, 12, "Значением JS2 пренебрегаем из-за малых размеров шатуна 2,"},
                             {13, 14, "а значение JS5 не учитываем в силу того, что ползун 5"},
                             {14, 24, "совершает поступательное движение."}},
    .dimensions = &calcprog::Linkage4ForceDimensions(),
    .weightChecks = {{{kAbove, [](const ForceData& d) { return 30 * (d.dims[kXC] + d.dims[kCB]); }},
                      {kHalfWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kCB]; }},
                      {kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kCB]; }},
                      {kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kBD]; }},
                      {kWithinOnePercent, [](const ForceData& d) { return 30 * d.dims[kBD]; }}}},
    .inertiaChecks = {{kUpTo20Times,
                       [](const ForceData& d) {
                         const float XC = d.dims[kXC], CB = d.dims[kCB];
                         // XC + CB is the greatest distance of B from A when C lies on the
                         // positive X axis. With XC = 0.3, CB = 0.2 and G1 = 20 the reference is
                         // 0.25 * 20 / 10 / kG = 0.5 / kG, and up to 20 times that is accepted.
                         return (XC + CB) * (XC + CB) * d.G[0] / kG / 10;
                       }},
                      {kWithin10Percent,
                       [](const ForceData& d) {
                         const float CB = d.dims[kCB];
                         return CB * CB * d.G[2] / kG / 10;
                       }},
                      {kWithin10Percent,
                       [](const ForceData& d) {
                         const float BD = d.dims[kBD];
                         return BD * BD * d.G[3] / kG / 10;
                       }}},
    .j0 =
        [](const ForceData& d) {
          const auto& J = d.inertia;  // JS1, JS3, JS4, JR, JM, J0
          const float AS1 = d.dims[kAS1];
          // The bracket moves link 1's inertia from its centre of mass to the axis A. With a mass
          // of 3, AS1 = 0.2 and JS1 = 0.05 it is 0.12 + 0.05 = 0.17; JR = 0.03 and JM = 0.02 bring
          // J0 to 0.22.
          return J[3] + (d.G[0] / kG * AS1 * AS1 + J[0]) + J[4];
        },
};

}  // namespace

Sila4State& Sila4StateRecord() { return Storage().state; }

// Needs the dimensions and link 1's omega and epsilon in the state record; only the angle comes
// from X. The fixed vector from A to C and the length CB close the loop with link 1, which gives
// link 3's direction. B follows from link 3, then rod 4 and D from B. The centres of mass come
// last because they need the finished link motions.
void SILM4(float& X, float& Y) {
  Sila4State& s = Sila4StateRecord();
  s.link1.angle = X;
  const calclib::PointMotion A{};
  const calclib::PointMotion C{s.XC, s.YC, 0, 0, 0, 0};
  calclib::LinkVector V;
  calclib::PPB(A, C, V);
  calclib::LengthMotion travel;
  calclib::AngleMotion F;
  const float sign = 1;
  calclib::BCFD(V, s.CB, s.link1, sign, travel, F);
  // Link 3 points from C to B, against the direction B -> C of the block.
  s.link3 = F;
  // Turning by half a circle leaves omega and epsilon as they are, so only the angle is changed.
  // If F is 200 degrees, link 3 becomes 380 and then 20.
  s.link3.angle = F.angle + kPi;
  if (s.link3.angle >= 2 * kPi) s.link3.angle -= 2 * kPi;
  calclib::PRFB(s.CB, C, s.link3, s.B);
  const calclib::LengthMotion rod{s.BD, 0, 0};
  calclib::PRYB(s.B, rod, s.YD, sign, s.link4, s.D);
  calclib::PRFB(s.AS1, A, s.link1, s.S1);
  calclib::PRFB(s.CS3, C, s.link3, s.S3);
  calclib::PRFB(s.BS4, s.B, s.link4, s.S4);
  Y = s.D.VX;
}

const forces::MechanismTexts& Sila4::Texts() const { return kTexts; }

// i is 1-based and selects both the law values and the result row. OM and T must not be zero,
// because MbPower is divided by their product. T is expected to be 1 or -1, since it also scales
// OM and EP.
bool Sila4::CalculatePosition(const ForceData& data, int i) {
  Sila4State& s = Sila4StateRecord();
  s.T = data.T;
  s.XC = data.dims[0], s.YC = data.dims[1], s.YD = data.dims[2], s.AS1 = data.dims[3];
  s.CB = data.dims[4], s.CS3 = data.dims[5], s.BD = data.dims[6], s.BS4 = data.dims[7];
  const float T = s.T;
  const float OM = data.law.OM[i - 1], EP = data.law.EP[i - 1], PC = data.law.PC[i - 1];
  // The dynamics measures the angle of link 1 and its motion in the sense
  // of rotation (clockwise when T = -1); the model works counter-clockwise.
  const float fileAngle = data.law.FI[i - 1] * kPi / 180;
  // With T = -1 an angle of 30 degrees becomes 330. An angle of 0 becomes a full turn, which is
  // the same direction.
  s.link1.angle = T > 0 ? fileAngle : 2 * kPi - fileAngle;
  s.link1.omega = OM * T;
  s.link1.epsilon = EP * T;
  float angle = s.link1.angle, vx = 0;
  SILM4(angle, vx);

  const float G1 = data.G[0], G2 = data.G[1], G3 = data.G[2], G4 = data.G[3], G5 = data.G[4];
  const float JS3 = data.inertia[1], JS4 = data.inertia[2], J0 = data.J0();
  const calclib::PointMotion &B = s.B, &D = s.D, &S1 = s.S1, &S3 = s.S3, &S4 = s.S4;
  const float omega1 = s.link1.omega, eps1 = s.link1.epsilon;
  const float e3 = s.link3.epsilon, e4 = s.link4.epsilon;

  float psi = kPi / 2 + s.link1.angle;  // R12 is normal to link 1
  if (psi >= 2 * kPi) psi -= 2 * kPi;
  const float cp = std::cos(psi), sp = std::sin(psi);

  constexpr int N = 15;
  std::array<float, N * N> A{};
  std::array<float, N> b{};
  auto a = [&A](int row, int col) -> float& { return A[(row - 1) + N * (col - 1)]; };
  // Rows 1 to 10 are the force equations, X then Y for links 1 to 5; rows 11 to 15 are the moments
  // about A in the same link order. Columns follow the order in which b is read back. A reaction
  // has -1 in the rows of the first link in its name and +1 in those of the second, so R16 and R36
  // are the forces on the frame.
  a(1, 1) = -1;
  a(2, 2) = -1;
  a(1, 3) = -cp, a(2, 3) = -sp, a(3, 3) = cp, a(4, 3) = sp;
  a(11, 3) = B.Y * cp - B.X * sp, a(12, 3) = B.X * sp - B.Y * cp;
  a(11, 4) = -1, a(12, 4) = 1;
  a(3, 5) = -1, a(5, 5) = 1, a(12, 5) = B.Y, a(13, 5) = -B.Y;
  a(4, 6) = -1, a(6, 6) = 1, a(12, 6) = -B.X, a(13, 6) = B.X;
  // Links 2, 3 and 4 meet in one point, so R23 and R34 both take their moment arms from B.
  a(5, 7) = -1, a(7, 7) = 1, a(13, 7) = B.Y, a(14, 7) = -B.Y;
  a(6, 8) = -1, a(8, 8) = 1, a(13, 8) = -B.X, a(14, 8) = B.X;
  a(5, 9) = -1, a(13, 9) = s.YC;
  a(6, 10) = -1, a(13, 10) = -s.XC;
  a(7, 11) = -1, a(9, 11) = 1, a(14, 11) = D.Y, a(15, 11) = -D.Y;
  a(8, 12) = -1, a(10, 12) = 1, a(14, 12) = -D.X, a(15, 12) = D.X;
  a(10, 13) = -1, a(15, 13) = -D.X;
  a(15, 14) = -1;
  a(11, 15) = 1;

  b[0] = G1 * S1.AX / kG;
  b[1] = (S1.AY / kG + 1) * G1;
  b[2] = G2 * B.AX / kG;
  b[3] = (B.AY / kG + 1) * G2;
  b[4] = G3 * S3.AX / kG;
  b[5] = (S3.AY / kG + 1) * G3;
  b[6] = G4 * S4.AX / kG;
  b[7] = (S4.AY / kG + 1) * G4;
  // The slider moves along X, and a positive PC acts toward negative X, so R45x has to supply it
  // together with the inertia force. With G5 = 0 and PC = 4, R45x is 4.
  b[8] = G5 * D.AX / kG + PC;
  b[9] = G5;
  // J0 holds link 1's inertia about A (m1*AS1^2 + JS1), so the moment of
  // the inertia force of S1 is in J0*eps1 already; only its weight is added.
  b[10] = S1.X * G1 + J0 * eps1;
  b[11] = ((B.AY / kG + 1) * B.X - B.Y * B.AX / kG) * G2;
  b[12] = ((S3.AY / kG + 1) * S3.X - S3.Y * S3.AX / kG) * G3 + JS3 * e3;
  b[13] = ((S4.AY / kG + 1) * S4.X - S4.Y * S4.AX / kG) * G4 + JS4 * e4;
  b[14] = (D.X - D.Y * D.AX / kG) * G5 - PC * D.Y;

  std::int32_t singular = 0;
  // Overwrites b with the unknowns; the loads stored in it above are gone after this call.
  calclib::GAUSS(A, b, N, singular);
  Sila4Row& r = rows_[i - 1];
  // Clears the row before the test, so a singular position does not show values from an earlier
  // run.
  r = Sila4Row{};
  if (singular != 0) {
    r.singular = true;
    return false;
  }
  r.R16x = b[0], r.R16y = b[1], r.R16 = forces::Magnitude(b[0], b[1]);
  // The solved value is signed along psi, the normal to link 1. A negative one means that the
  // force points the other way.
  forces::NormalReaction(b[2], psi, r.R12, r.Fi12);
  r.M12 = b[3];
  r.R23x = b[4], r.R23y = b[5], r.R23 = forces::Magnitude(b[4], b[5]);
  r.R34x = b[6], r.R34y = b[7], r.R34 = forces::Magnitude(b[6], b[7]);
  r.R36x = b[8], r.R36y = b[9], r.R36 = forces::Magnitude(b[8], b[9]);
  r.R45x = b[10], r.R45y = b[11], r.R45 = forces::Magnitude(b[10], b[11]);
  r.R56 = b[12], r.M56 = b[13], r.Mb = b[14];

  // The balancing moment again, from the power balance of all the links;
  // link 1's inertia is all in J0, of S1 only the weight's power is added.
  const float power = omega1 * eps1 * J0 + s.link3.omega * e3 * JS3 + s.link4.omega * e4 * JS4 + S1.VY * G1 +
                      ((B.VX * B.AX + B.VY * B.AY) / kG + B.VY) * G2 +
                      ((S3.VX * S3.AX + S3.VY * S3.AY) / kG + S3.VY) * G3 +
                      ((S4.VX * S4.AX + S4.VY * S4.AY) / kG + S4.VY) * G4 + (G5 * D.AX / kG + PC) * D.VX;
  // Dividing by the signed omega1 gives the moment the same counter-clockwise sense as Mb, so the
  // two columns of the last table can be compared directly.
  r.MbPower = power / omega1;
  return true;
}

namespace {

// The reaction tables of the report: heading, row layout and the row's
// values column by column.
const std::vector<forces::ReactionTable<Sila4Row>>& ReactionTables() {
  // The tables are built on the first call and then reused. A value is matched to its heading and
  // width only by its place in the list; R16 stands third in all three. The singular flag is not
  // among the columns.
  static const std::vector<forces::ReactionTable<Sila4Row>> tables{
      {.heading = {"  No.   FI       R16x      R16y     R16       R12       Fi12      M12",
                   "   -   град.      Н         Н        Н         Н        град.     Н*м"},
       .layout = forces::ReactionRows(2, {{10, 2}, {10, 2}, {9, 2}, {10, 2}, {10, 2}, {8, 2}}),
       .values = {&Sila4Row::R16x, &Sila4Row::R16y, &Sila4Row::R16, &Sila4Row::R12, &Sila4Row::Fi12,
                  &Sila4Row::M12}},
      {.heading = {"  No.   FI       R23x      R23y     R23       R34x      R34y     R34",
                   "   -   град.      Н         Н        Н         Н         Н        Н"},
       .layout = forces::ReactionRows(2, {{10, 2}, {10, 2}, {9, 2}, {10, 2}, {10, 2}, {9, 2}}),
       .values = {&Sila4Row::R23x, &Sila4Row::R23y, &Sila4Row::R23, &Sila4Row::R34x, &Sila4Row::R34y,
                  &Sila4Row::R34}},
      {.heading = {"  No.   FI       R36x      R36y     R36       R45x      R45y     R45",
                   "   -   град.      Н         Н        Н         Н         Н        Н"},
       .layout = forces::ReactionRows(2, {{10, 2}, {10, 2}, {9, 2}, {10, 2}, {10, 2}, {9, 2}}),
       .values = {&Sila4Row::R36x, &Sila4Row::R36y, &Sila4Row::R36, &Sila4Row::R45x, &Sila4Row::R45y,
                  &Sila4Row::R45}},
      {.heading = {"            No.   FI       R56      M56   Mу(с.р.)   Mу(м.Ж)",
                   "             -   град.      Н       Н*м      Н*м       Н*м"},
       .layout = forces::ReactionRows(12, {{10, 2}, {7, 2}, {10, 2}, {10, 2}}),
       .values = {&Sila4Row::R56, &Sila4Row::M56, &Sila4Row::Mb, &Sila4Row::MbPower}},
  };
  return tables;
}

}  // namespace

void Sila4::AppendReactionTables(const ForceData& data, forces::Lines& report) const {
  forces::AppendReactionTables<Sila4Row>(ReactionTables(), data, rows_, report);
}

void sila4() {
  // Mechanism and data come from the same static object that holds the model's state, so a second
  // call finds the earlier data still there.
  Sila4Storage& storage = Storage();
  forces::RunMechanismRoutine(storage.mechanism, storage.data);
}

}  // namespace forces34
