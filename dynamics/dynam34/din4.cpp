// Linkage No. 4: the slotted link 1 about A at the origin is the input link;
// slider 2 at B slides in it; crank 3 (CB) turns about C; rod 4 (BD) joins B
// to slider 5 on the horizontal line y = YD, where the resistance acts.
#include <cmath>

#include "calclib.h"
#include "din.h"
#include "linkages.h"
#include "screen.h"

namespace dynamics {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::LinkVector;
using calclib::PointMotion;

// The dimensions in hand-over order (elements 6 to 13).
enum Dimension { kXC, kYC, kYD, kAS1, kCB, kCS3, kBD, kBS4, kDimensionCount };

// What DINM4 writes after the dimensions (elements 14 to 49).
struct Din4Records {
  // Five points of six values and two angles of three fill the 36 values of elements 14 to 49;
  // keep the order when changing the fields.
  PointMotion B, D, S1, S3, S4;
  AngleMotion crank3, rod4;
};

// Separate from the store of linkage No. 3, although the name is the same, because each stands in
// its own file's unnamed namespace.
PositionRecords<Din4Records>& Storage() {
  static PositionRecords<Din4Records> storage;
  return storage;
}

// Call it after DINM4 has run for this position and before the next run replaces the records;
// Reduce later reads the row by the same index.
void StorePosition(int index) { Storage().Store(index); }

// As for linkage No. 3, the sums are reduced values on the condition that the input link turned at
// unit speed without acceleration.
Reduction Reduce(int i, const Dimensions& d, const Run& run) {
  const Din4Records& p = Storage().rows[i];
  const float m2 = run.G[1] / kGravity;
  const float m3 = run.G[2] / kGravity;
  const float m4 = run.G[3] / kGravity;
  const float m5 = run.G[4] / kGravity;
  const float CS3 = d[kCS3];
  // Parallel-axis rule: JS3 = 0.01, m3 = 2 and CS3 = 0.1 give 0.01 + 2 * 0.01 = 0.03. This already
  // holds the motion of S3, so DJP must not add m3 times the speed of S3 squared.
  const float J3C = run.JS[1] + m3 * CS3 * CS3;  // crank 3 about C
  const float JS4 = run.JS[2];
  const PointMotion& B = p.B;
  const PointMotion& D = p.D;
  const PointMotion& S1 = p.S1;
  const PointMotion& S3 = p.S3;
  const PointMotion& S4 = p.S4;
  const AngleMotion& l3 = p.crank3;
  const AngleMotion& l4 = p.rod4;
  Reduction r;
  // Slider 5 moves horizontally, so its weight does no work and G[4] is absent. PC counts against
  // motion to positive x: PC = 200 at D.VX = -0.3 adds 60. Link 1 has its weight here because S1
  // lies off the pivot.
  r.MPC = -run.PC[i] * D.VX - run.G[0] * S1.VY - run.G[1] * B.VY - run.G[2] * S3.VY - run.G[3] * S4.VY;
  r.DJP = m2 * (B.VX * B.VX + B.VY * B.VY) + J3C * l3.omega * l3.omega +
          m4 * (S4.VX * S4.VX + S4.VY * S4.VY) + JS4 * l4.omega * l4.omega + m5 * D.VX * D.VX;
  // Half the angle derivative of DJP, term by term, doubled in front; J3C is constant and needs no
  // term of its own.
  r.DDJP = 2.0f * (m2 * (B.VX * B.AX + B.VY * B.AY) + J3C * l3.omega * l3.epsilon +
                   m4 * (S4.VX * S4.AX + S4.VY * S4.AY) + JS4 * l4.omega * l4.epsilon + m5 * D.VX * D.AX);
  return r;
}

// Link 1 turns about its pivot A: its moment of inertia about A.
float J0(const Dimensions& d, const Run& run) {
  const float AS1 = d[kAS1];
  // This inertia stays constant as the link turns, which is why link 1 is counted here and not in
  // DJP.
  const float J1A = run.JS[0] + (run.G[0] / kGravity) * AS1 * AS1;
  return run.JR + J1A + run.JM;
}

// One-sided band: the value must exceed the reference, and the 0.0 is not an upper limit.
constexpr calcprog::Band kAbove{1.0f, 0.0f, true};
constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
// For slider 2, whose reference is 30 * CB: CB = 0.2 gives 6, and the accepted weight lies around
// 3, from 2.97 to 3.03.
constexpr calcprog::Band kHalfWithinOnePercent{0.495f, 0.505f};
constexpr calcprog::Band kWithin10Percent{0.9f, 1.1f};

}  // namespace

// Works from the input angle X to the velocity of slider 5, which ROOTS brings to zero to find the
// ends of the stroke. The records are left filled for StorePosition.
void DINM4(float& X, float& Y) {
  MechanismState& m = Mechanism();
  Din4Records& r = Storage().records;
  const auto& d = m.dims;
  m.input.angle = X;
  const PointMotion A{};
  const PointMotion C{d[kXC], d[kYC], 0, 0, 0, 0};
  LinkVector V;
  calclib::PPB(A, C, V);
  // One sign chooses the solution in both BCFD and PRYB, so changing it moves the crank and the
  // slider's side together.
  const float assembly = 1.0f;
  LengthMotion AB;
  AngleMotion toC;
  // Closes the triangle A, B, C: the direction of AB is the input angle, the length of CB is
  // known, and the length AB and the direction from B to C come out.
  calclib::BCFD(V, d[kCB], m.input, assembly, AB, toC);
  // A half turn reverses the direction so that it runs from C to B, as PRFB needs it. The constant
  // shift leaves speed and acceleration as they are.
  r.crank3 = {toC.angle + kPi, toC.omega, toC.epsilon};
  // Brings the angle back below a full turn: 5.0 + 3.14 = 8.14 becomes 1.86. One subtraction is
  // enough while toC.angle itself is below a full turn.
  if (!(r.crank3.angle < 2.0f * kPi)) r.crank3.angle -= 2.0f * kPi;
  calclib::PRFB(d[kCB], C, r.crank3, r.B);
  const LengthMotion rod{d[kBD], 0, 0};
  // With B 0.3 off the line y = YD and BD = 0.5, D could lie 0.4 to either side of B; the sign
  // picks one. BD must be no shorter than that offset.
  calclib::PRYB(r.B, rod, d[kYD], assembly, r.rod4, r.D);
  calclib::PRFB(d[kAS1], A, m.input, r.S1);
  calclib::PRFB(d[kCS3], C, r.crank3, r.S3);
  // Needs the direction of rod 4, so it must follow PRYB.
  calclib::PRFB(d[kBS4], r.B, r.rod4, r.S4);
  Y = r.D.VX;
}

const Linkage& Din4Linkage() {
  static const Linkage linkage{
      .number = 4,
      .reportExample = "(например, b:\\din4_3.dat):",
      .handOverExample = "(например, b:\\din4_3.fpd):",
      .dimensions = &calcprog::Linkage4Dimensions(),
      .dimensionCount = kDimensionCount,
      .weights = {{
          {"вес кулисы 1:", "", "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !", kAbove,
           [](const Dimensions& d, const Run&) { return 30.0f * (d[kCB] + d[kXC]); }},
          {"вес шатуна 2:", "", "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !", kHalfWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kCB]; }},
          {"вес кривошипа 3:", "", "значение веса кривошипа 3 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kCB]; }},
          {"вес шатуна 4:", "", "значение веса шатуна 4 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kBD]; }},
          {"вес ползуна 5:", "", "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kBD]; }},
      }},
      .centralMoments = {{"Центральный момент инерции кулисы 1  (кг.м^2)  :", "JS1 = ",
                          "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !", kAbove,
                          [](const Dimensions& d, const Run& run) {
                            // With C on the positive x axis this is the farthest B gets from A. XC
                            // = 0.3 and CB = 0.2 give 0.5, and for a mass of 2 kg JS1 must exceed
                            // 0.25 * 2 / 10 = 0.05.
                            const float reach = d[kXC] + d[kCB];
                            return reach * reach * run.G[0] / (kGravity * 10.0f);
                          }},
                         {"Центральный момент инерции кривошипа 3  (кг.м^2)  :", "JS3 = ",
                          "значение момента инерции JS3 рассчитано Вами НЕВЕРНО !", kWithin10Percent,
                          [](const Dimensions& d, const Run& run) {
                            // The weight index is the link number less one, so crank 3 takes G[2],
                            // though its moment is the second in this list.
                            return d[kCB] * d[kCB] * run.G[2] / (kGravity * 10.0f);
                          }},
                         {"Центральный момент инерции шатуна 4  (кг.м^2)     :", "JS4 = ",
                          "значение момента инерции JS4 рассчитано Вами НЕВЕРНО !", kWithin10Percent,
                          [](const Dimensions& d, const Run& run) {
                            return d[kBD] * d[kBD] * run.G[3] / (kGravity * 10.0f);
                          }}},
      .J0 = J0,
      .model = DINM4,
      .storePosition = StorePosition,
      .variant = {.directionInOmega = true},
      .reduce = Reduce,
      .dimensionLines = {.names = {"        XC     YC     YD     AS1    CB     CS3    BD     BS4"},
                         .valueBlanks = 5,
                         .columns = {{6, 3, 1}}},
      .inertiaLines = {.names = {"   JS1       JS3       JS4      JR        JM        J0       DELTZ",
                                 " кг.м^2    кг.м^2    кг.м^2   кг.м^2    кг.м^2    кг.м^2       -"},
                       .columns = {{7, 4, 3}, {7, 4, 3}, {7, 4, 1}, {8, 3, 2}}},
  };
  return linkage;
}

}  // namespace dynamics
