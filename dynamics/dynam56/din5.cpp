// Linkage No. 5: crank 1 (AB) about A at the origin; rod 2 is hinged at B
// and slides through block 3, which swivels about the fixed joint D; the
// rod's end C (BC beyond B) carries block 4 in slider 5, which moves on the
// vertical line x = XE at the height of C; the resistance acts on slider 5.
#include <cmath>

#include "calclib.h"
#include "din.h"
#include "linkages.h"

namespace dynamics {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::PointMotion;

// The dimensions in hand-over order (elements 6 to 13), as they are asked.
enum Dimension { kXD, kYD, kXE, kAB, kAS1, kBC, kBS2, kXS5, kDimensionCount };

// What DINM5 writes after the dimensions (elements 14 to 34).
struct Din5Records {
  PointMotion C, S1, S2;
  AngleMotion link2;
};

// The model's records and their copies per position.
struct Din5Storage {
  Din5Records records;
  PointMotion C[kMaxPositions], S1[kMaxPositions], S2[kMaxPositions], slider5[kMaxPositions];
  LinkRow link2[kMaxPositions];
};

Din5Storage& Storage() {
  static Din5Storage storage;
  return storage;
}

void StorePosition(int index) {
  Din5Storage& u = Storage();
  const Din5Records& r = u.records;
  u.C[index] = r.C;
  u.S1[index] = r.S1;
  u.S2[index] = r.S2;
  u.link2[index] = InDegrees(r.link2);
  // Slider 5 moves on x = XE at the height of C.
  u.slider5[index] = {Mechanism().dims[kXE], r.C.Y, 0.0f, r.C.VY, 0.0f, r.C.AY};
}

float SliderHeight() { return Storage().records.C.Y; }

Reduction Reduce(int i, const Dimensions&, const Run& run) {
  const Din5Storage& u = Storage();
  const float m2 = run.G[1] / kGravity;
  const float m4 = run.G[3] / kGravity;
  const float m5 = run.G[4] / kGravity;
  const float JS2 = run.JS[1];
  const PointMotion& C = u.C[i];
  const PointMotion& S1 = u.S1[i];
  const PointMotion& S2 = u.S2[i];
  const PointMotion& P5 = u.slider5[i];
  const LinkRow& l2 = u.link2[i];
  Reduction r;
  r.MPC = (run.PC[i] - run.G[4]) * P5.VY - run.G[0] * S1.VY - run.G[1] * S2.VY - run.G[3] * C.VY;
  r.DJP = m2 * (S2.VX * S2.VX + S2.VY * S2.VY) + JS2 * l2.W * l2.W + m4 * (C.VX * C.VX + C.VY * C.VY) +
          m5 * P5.VY * P5.VY;
  r.DDJP = 2.0f * (m2 * (S2.VX * S2.AX + S2.VY * S2.AY) + JS2 * l2.W * l2.E +
                   m4 * (C.VX * C.AX + C.VY * C.AY) + m5 * P5.VY * P5.AY);
  return r;
}

// The length that the weight and inertia references of rod 2 are made of:
// the reach from the block's pivot D past the crank to C, whatever side of
// A the pivot is on.
float RodReach(const Dimensions& d) { return std::fabs(d[kXD]) + d[kAB] + d[kBC]; }

// The crank turns about A with its centre of mass at AS1: its moment of
// inertia about A.
float J0(const Dimensions& d, const Run& run) {
  const float AS1 = d[kAS1];
  const float J1A = run.JS[0] + (run.G[0] / kGravity) * AS1 * AS1;
  return run.JR + J1A + run.JM;
}

constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
constexpr calcprog::Band kUpToTwice{1.0f, 2.0f};
constexpr calcprog::Band kAboveZero{1.0f, 0.0f, true};
constexpr std::string_view kCorrectItShort = "исправте ошибку и повторите ввод";

}  // namespace

void DINM5(float& X, float& Y) {
  MechanismState& m = Mechanism();
  Din5Records& r = Storage().records;
  const auto& d = m.dims;
  m.input.angle = X;
  PointMotion B;
  calclib::RFTB(m.T, d[kAB], m.input, B);
  const PointMotion D{d[kXD], d[kYD], 0, 0, 0, 0};
  LengthMotion DB;
  calclib::DPK(D, B, DB, r.link2);
  calclib::PRFB(d[kBC], B, r.link2, r.C);
  // S2 lies from B towards D.
  const AngleMotion towardsD{r.link2.angle + kPi, r.link2.omega, r.link2.epsilon};
  calclib::RFTB(m.T, d[kAS1], m.input, r.S1);
  calclib::PRFB(d[kBS2], B, towardsD, r.S2);
  Y = r.C.VY;
}

const Linkage& Din5Linkage() {
  static const Linkage linkage{
      .number = 5,
      .reportExample = "(например, b:\\din5_3.dat):",
      .handOverExample = "(например, b:\\din5_3.fpd):",
      .dimensions = &calcprog::Linkage5Dimensions(),
      .dimensionCount = kDimensionCount,
      .weights = {{
          {"вес кривошипа 1:", "", "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kAB]; }},
          {"вес шатуна 2:", "", "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !", kUpToTwice,
           [](const Dimensions& d, const Run&) { return 30.0f * RodReach(d); }},
          {"вес кулисы 3:", "", "значение веса кулисы 3 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kAB]; }},
          {"вес шатуна 4:", "", "значение веса шатуна 4 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kAB]; }},
          // A slider has a weight: zero or less is refused.
          {"вес ползуна 5:", "", "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !", kAboveZero,
           [](const Dimensions&, const Run&) { return 0.0f; }},
      }},
      .centralMoments = {{.label = "Центральный момент инерции кривошипа 1  (кг.м^2)  :",
                          .prompt = "JS1 = ",
                          .message = "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !",
                          .band = {0.1f, 0.125f},
                          .reference = [](const Dimensions& d,
                                          const Run& run) { return d[kAB] * d[kAB] * (run.G[0] / kGravity); },
                          .row = 4,
                          .retry = kCorrectItShort,
                          .retryCol = 23},
                         // From the typed weight of the rod, as every other moment's reference.
                         {.label = "Центральный момент инерции шатуна 2  (кг.м^2)     :",
                          .prompt = "JS2 = ",
                          .message = "значение момента инерции JS2 рассчитано Вами НЕВЕРНО !",
                          .band = kUpToTwice,
                          .reference =
                              [](const Dimensions& d, const Run& run) {
                                const float reach = RodReach(d);
                                return 0.1f * reach * reach * run.G[1] / kGravity;
                              },
                          .row = 6,
                          .retry = kCorrectItShort,
                          .retryCol = 23}},
      .J0 = J0,
      .model = DINM5,
      .storePosition = StorePosition,
      .outputCoordinate = SliderHeight,
      .reduce = Reduce,
      .dimensionLines = {.names = {"        XD     YD     XE     AB     AS1    BC     BS2    XS5"},
                         .valueBlanks = 5,
                         .columns = {{6, 3, 1}}},
      .inertiaLines = {.names = {"        JS1       JS2      JR        JM        J0       DELTZ",
                                 "      кг.м^2    кг.м^2   кг.м^2    кг.м^2    кг.м^2       -"},
                       .valueBlanks = 3,
                       .columns = {{8, 3, 2}}},
      .epWidth = 8,
      .quizFootnote = {23, 2,
                       "(если хотите перейти к следующему этапу расчета или завершить его, нажмите 3)"},
  };
  return linkage;
}

}  // namespace dynamics
