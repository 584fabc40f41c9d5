// Linkage No. 3: crank 1 (AB) about A at the origin drives slider 2 at B in
// the slotted rocker 3 about C; rod 4 (DE) joins the rocker's point D to
// slider 5 on the vertical line x = XE, where the resistance acts.
#include <cmath>

#include "calclib.h"
#include "din.h"
#include "linkages.h"
#include "screen.h"

namespace dynamics {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::PointMotion;

// The dimensions in hand-over order (elements 6 to 13).
enum Dimension { kXC, kYC, kXE, kAB, kCD, kCS3, kDE, kDS4, kDimensionCount };

// What DINM3 writes after the dimensions (elements 14 to 43).
struct Din3Records {
  // Four points of six values and two angles of three make the 30 values of elements 14 to 43, so
  // a field added, dropped or moved here breaks that numbering.
  PointMotion B, E, S3, S4;
  AngleMotion link3, link4;
};

// One store serves DINM3, StorePosition and Reduce; as a local static it is built on the first
// call and lives to the end of the program.
PositionRecords<Din3Records>& Storage() {
  static PositionRecords<Din3Records> storage;
  return storage;
}

// DINM3 overwrites the same records at each call, so a position must be stored before the model
// runs for the next angle, and before Reduce reads its row.
void StorePosition(int index) { Storage().Store(index); }

// Sums power, doubled kinetic energy and its rate without dividing by the input speed. They are
// the reduced moment, the reduced inertia and its derivative by angle when the motion was computed
// at unit input speed and zero input acceleration.
Reduction Reduce(int i, const Dimensions&, const Run& run) {
  const Din3Records& p = Storage().rows[i];
  const float m2 = run.G[1] / kGravity;
  const float m3 = run.G[2] / kGravity;
  const float m4 = run.G[3] / kGravity;
  const float m5 = run.G[4] / kGravity;
  // JS follows the order of centralMoments, here links 1, 3 and 4, while G has an entry for each
  // of the five links.
  const float JS3 = run.JS[1];
  const float JS4 = run.JS[2];
  const PointMotion& B = p.B;
  const PointMotion& E = p.E;
  const PointMotion& S3 = p.S3;
  const PointMotion& S4 = p.S4;
  const AngleMotion& l3 = p.link3;
  const AngleMotion& l4 = p.link4;
  Reduction r;
  // Weights act downwards, so a rising point takes power away. With PC = 500, G5 = 100 and E.VY =
  // 0.2 the slider gives (500 - 100) * 0.2 = 80.
  r.MPC = (run.PC[i] - run.G[4]) * E.VY - run.G[1] * B.VY - run.G[2] * S3.VY - run.G[3] * S4.VY;
  // Slider 2 counts as a point mass at B, and slider 5 has no VX term because its line is
  // vertical. Crank 1 enters through J0 instead.
  r.DJP = m2 * (B.VX * B.VX + B.VY * B.VY) + m3 * (S3.VX * S3.VX + S3.VY * S3.VY) +
          JS3 * l3.omega * l3.omega + m4 * (S4.VX * S4.VX + S4.VY * S4.VY) + JS4 * l4.omega * l4.omega +
          m5 * E.VY * E.VY;
  // Each v * v above becomes 2 * v * a here, so a term changed in DJP must change here too.
  r.DDJP = 2.0f * (m2 * (B.VX * B.AX + B.VY * B.AY) + m3 * (S3.VX * S3.AX + S3.VY * S3.AY) +
                   JS3 * l3.omega * l3.epsilon + m4 * (S4.VX * S4.AX + S4.VY * S4.AY) +
                   JS4 * l4.omega * l4.epsilon + m5 * E.VY * E.AY);
  return r;
}

constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
// For slider 5, whose reference is 30 * AB: AB = 0.1 gives 3, and the accepted weight lies around
// 6, from 5.94 to 6.06.
constexpr calcprog::Band kTwiceWithinOnePercent{1.98f, 2.02f};
constexpr calcprog::Band kWithin15Percent{0.85f, 1.15f};

}  // namespace

// Y is the slider's velocity, so a root in X is an end position of its stroke. Just the angle of
// the input is set here; its speed and acceleration must already stand in Mechanism().
void DINM3(float& X, float& Y) {
  MechanismState& m = Mechanism();
  Din3Records& r = Storage().records;
  const auto& d = m.dims;
  m.input.angle = X;
  const PointMotion C{d[kXC], d[kYC], 0, 0, 0, 0};
  calclib::RFTB(m.T, d[kAB], m.input, r.B);
  LengthMotion CB;
  // The direction runs from C to B, so D and S3 below lie on the same side of C as the crank pin.
  // B must not coincide with C, or there is no direction.
  calclib::DPK(C, r.B, CB, r.link3);
  PointMotion D;
  calclib::PRFB(d[kCD], C, r.link3, D);
  const LengthMotion rod{d[kDE], 0, 0};
  const float below = -1.0f;
  // The rod meets the line x = XE at two heights, and the sign takes the lower. For D = (0.1,
  // 0.4), XE = 0.4 and DE = 0.5 the drop is 0.4, so E.Y = 0. DE must be no shorter than the
  // horizontal gap.
  calclib::PRXB(D, rod, d[kXE], below, r.link4, r.E);
  calclib::PRFB(d[kCS3], C, r.link3, r.S3);
  calclib::PRFB(d[kDS4], D, r.link4, r.S4);
  Y = r.E.VY;
}

const Linkage& Din3Linkage() {
  static const Linkage linkage{
      .number = 3,
      .reportExample = "(например, b:\\din3_4.dat):",
      .handOverExample = "(например, b:\\din3_4.fpd):",
      .dimensions = &calcprog::Linkage3Dimensions(),
      .dimensionCount = kDimensionCount,
      .weights = {{
          {"вес кривошипа 1:", "", "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kAB]; }},
          {"вес шатуна 2:", "", "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kAB]; }},
          {"вес коромысла 3:", "", "значение веса коромысла 3 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kCD]; }},
          {"вес шатуна 4:", "", "значение веса шатуна 4 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kDE]; }},
          {"вес ползуна 5:", "", "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !", kTwiceWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kAB]; }},
      }},
      .centralMoments = {{"Центральный момент инерции кривошипа 1  (кг.м^2)  :", "JS1 = ",
                          "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !", kWithin15Percent,
                          [](const Dimensions& d, const Run& run) {
                            // Uses the weight already entered, so weights come before moments. AB
                            // = 0.3 and a mass of 1 kg give 0.01, accepted from 0.0085 to 0.0115.
                            return d[kAB] * d[kAB] * run.G[0] / (kGravity * 9.0f);
                          }},
                         {"Центральный момент инерции коромысла 3  (кг.м^2)  :", "JS3 = ",
                          "значение момента инерции JS3 рассчитано Вами НЕВЕРНО !", kWithin15Percent,
                          [](const Dimensions& d, const Run& run) {
                            return d[kCD] * d[kCD] * run.G[2] / (kGravity * 9.0f);
                          }},
                         {"Центральный момент инерции шатуна 4  (кг.м^2)     :", "JS4 = ",
                          "значение момента инерции JS4 рассчитано Вами НЕВЕРНО !", kWithin15Percent,
                          [](const Dimensions& d, const Run& run) {
                            return d[kDE] * d[kDE] * run.G[3] / (kGravity * 9.0f);
                          }}},
      .J0 = [](const Dimensions&, const Run& run) { return run.JR + run.JS[0] + run.JM; },
      .model = DINM3,
      .storePosition = StorePosition,
      .reduce = Reduce,
      .dimensionLines = {.names = {"        XC     YC     XE     AB     CD     CS3    DE     DS4"},
                         .valueBlanks = 5,
                         .columns = {{6, 3, 1}}},
      .inertiaLines = {.names = {"   JS1       JS3       JS4      JR        JM        J0       DELTZ",
                                 " кг.м^2    кг.м^2    кг.м^2   кг.м^2    кг.м^2    кг.м^2       -"},
                       .columns = {{7, 4, 3}, {7, 4, 3}, {7, 4, 1}, {8, 3, 2}}},
  };
  return linkage;
}

}  // namespace dynamics
