// Linkage No. 6: crank 1 (AB) about A at the origin, its centre of mass on
// the axis A; rod 2 is hinged at B and slides through block 3, which swivels
// about the fixed joint C = (XC, 0); rod 4 (DF) joins the rod's point D (BD
// from B) to slider 5 on the vertical line x = XF, where the resistance acts.
// The variant number NV says which root of the search ends the stroke.
#include "calclib.h"
#include "din.h"
#include "screen_text.h"

namespace dynamics {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::PointMotion;

// The dimensions in hand-over order (elements 6 to 13), as they are asked.
enum Dimension { kAB, kAS1, kBD, kBS2, kXC, kDF, kDS4, kXF, kDimensionCount };
// The variant number NV, kept after the dimensions (not handed over).
constexpr int kNV = kDimensionCount;

// What DINM6 writes after the dimensions (elements 14 to 37).
struct Din6Records {
  // Three points of six values and two angles of three make the 24 values of elements 14 to 37. B
  // and D are left out, being needed just inside DINM6.
  PointMotion F, S2, S4;
  AngleMotion link2, link4;
};

// The model's records and their copies per position.
struct Din6Storage {
  // Holds the latest result of DINM6, which the next call overwrites; the arrays below keep one
  // copy for each position.
  Din6Records records;
  PointMotion F[kMaxPositions], S2[kMaxPositions], S4[kMaxPositions];
  // Kept as LinkRow and not as AngleMotion, so the angle is in degrees here. Reduce puts W and E
  // straight into the energy sums, which needs them in radian measure.
  LinkRow link2[kMaxPositions], link4[kMaxPositions];
};

// The model, StorePosition, SliderHeight and Reduce all work on this one object, so the
// calculation handles one mechanism at a time.
Din6Storage& Storage() {
  static Din6Storage storage;
  return storage;
}

// Takes a snapshot of the records, so DINM6 must have run for this position just before. The index
// is not checked here and must lie from 0 to kMaxPositions - 1.
void StorePosition(int index) {
  Din6Storage& u = Storage();
  const Din6Records& r = u.records;
  u.F[index] = r.F;
  u.S2[index] = r.S2;
  u.S4[index] = r.S4;
  u.link2[index] = InDegrees(r.link2);
  u.link4[index] = InDegrees(r.link4);
}

// Gives the height from the last run of DINM6, not from a stored position, so it must be read
// before the model is called for another angle.
float SliderHeight() { return Storage().records.F.Y; }

// Variant 8 ends the working stroke at the fourth root of the search.
int SecondRoot(const Dimensions& d) { return d[kNV] == 8.0f ? 4 : 2; }

// Adds up power, doubled kinetic energy and its rate over the moving links. Nothing is divided by
// the input speed, so the results are reduced to the crank when the position was computed at unit
// speed and zero acceleration.
Reduction Reduce(int i, const Dimensions&, const Run& run) {
  const Din6Storage& u = Storage();
  // G[0] and G[2] are not used: the crank's centre of mass rests on the axis A, and block 3
  // swivels about a fixed joint, so neither weight does work. The small inertia of block 3 is not
  // counted.
  const float m2 = run.G[1] / kGravity;
  const float m4 = run.G[3] / kGravity;
  const float m5 = run.G[4] / kGravity;
  // Here the moments are those of links 1, 2 and 4, so JS[1] belongs to rod 2, where linkages No.
  // 3 and No. 4 have link 3.
  const float JS2 = run.JS[1];
  const float JS4 = run.JS[2];
  const PointMotion& F = u.F[i];
  const PointMotion& S2 = u.S2[i];
  const PointMotion& S4 = u.S4[i];
  const LinkRow& l2 = u.link2[i];
  const LinkRow& l4 = u.link4[i];
  Reduction r;
  // PC pushes upwards when positive and the weights pull down. PC = 300, G5 = 60 and F.VY = -0.5
  // give (300 - 60) * -0.5 = -120 from the slider.
  r.MPC = (run.PC[i] - run.G[4]) * F.VY - run.G[1] * S2.VY - run.G[3] * S4.VY;
  // Each rod has a part for the motion of its centre of mass and a part for turning about it,
  // which is why central moments are asked for. Slider 5 moves vertically and does not turn.
  r.DJP = m2 * (S2.VX * S2.VX + S2.VY * S2.VY) + JS2 * l2.W * l2.W + m4 * (S4.VX * S4.VX + S4.VY * S4.VY) +
          JS4 * l4.W * l4.W + m5 * F.VY * F.VY;
  // The derivative of DJP: every squared speed turns into twice speed times acceleration, so both
  // sums must keep the same terms.
  r.DDJP = 2.0f * (m2 * (S2.VX * S2.AX + S2.VY * S2.AY) + JS2 * l2.W * l2.E +
                   m4 * (S4.VX * S4.AX + S4.VY * S4.AY) + JS4 * l4.W * l4.E + m5 * F.VY * F.AY);
  return r;
}

// The variant number is asked first but stored in slot 8, behind the eight dimensions in slots 0
// to 7, so Dimensions needs at least nine places. AS1 must be entered as zero; DINM6 and J0 rely
// on this and compute no S1. The erase after that field clears its notice from rows that later
// questions write on.
const calcprog::DimensionDialogue& Dimensions6() {
  using calcprog::ClearPage;
  using calcprog::Erase;
  using calcprog::Text;
  // The index of a field, not its place in the list, decides where the answer goes, so questions
  // can be reordered without disturbing the hand-over order.
  static const calcprog::DimensionDialogue dialogue{
      .heading = {},
      .blocks = {{
          .opening = {ClearPage(), Text(2, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"),
                      Text(4, 9, "Внимание: координаты точек механизма задаются с учетом их знака"),
                      Text(5, 2,
                           "в декартовой системе, начало которой совпадает с осью A вращения кривошипа 1,"),
                      Text(6, 14, "а длины звеньев задаются в абсолютном значении величин.")},
          .fields =
              {{.texts = {},
                .prompt = "Bведите номер варианта исходных данных NV = ",
                .row = 8,
                .col = 18,
                .index = kNV,
                .integer = true},
               {.texts = {{10, 4, "Координаты неподвижного шарнира A:                 XA = 0.;  YA = 0."},
                          {11, 4, "Длина кривошипа 1:"}},
                .prompt = "AB = ",
                .row = 11,
                .col = 55,
                .index = kAB},
               {.texts = {{12, 4, "Расстояние между шарниром A и центром"},
                          {13, 25, "масс кривошипа 1:"},
                          {15, 12, "внимание: в задании указано, что центр масс S1 кривошипа 1"},
                          {16, 27, "лежит на оси A его вращения"}},
                .prompt = "AS1 = ",
                .row = 13,
                .col = 54,
                .index = kAS1,
                .rule = {calcprog::IsZero,
                         {{18, 11, "несмотря на предупреждение, Вы ввели НЕВЕРНОЕ значение AS1 !"},
                          {19, 18, calcprog::kCorrectIt}}},
                .after = {Erase(14)}},
               {.texts = {{14, 4, "Длина шатуна 2:"}}, .prompt = "BD = ", .row = 14, .col = 55, .index = kBD},
               {.texts = {{15, 4, "Расстояние между шарниром B и центром"}, {16, 28, "масс шатуна 2:"}},
                .prompt = "BS2 = ",
                .row = 16,
                .col = 54,
                .index = kBS2},
               {.texts = {{17, 4, "Абсцисса неподвижного шарнира C:"}},
                .prompt = "XC = ",
                .row = 17,
                .col = 55,
                .index = kXC},
               {.texts = {{18, 4, "Длина шатуна 4:"}}, .prompt = "DF = ", .row = 18, .col = 55, .index = kDF},
               {.texts = {{19, 4, "Расстояние между шарниром D и центром"}, {20, 28, "масс шатуна 4:"}},
                .prompt = "DS4 = ",
                .row = 20,
                .col = 54,
                .index = kDS4},
               {.texts = {{21, 4, "Абсцисса вертикальной оси перемещения ползуна 5:"}},
                .prompt = "XF = ",
                .row = 21,
                .col = 55,
                .index = kXF}},
          .closing = {{23, 24, "Ввод размеров механизма закончен."}},
          .question = {24, 24, "Будете их корректировать? (Y/N) "},
      }},
  };
  return dialogue;
}

constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
// For slider 5, measured against 30 * AB: AB = 0.2 gives 6, and the accepted weight runs from
// 11.88 to 12.12.
constexpr calcprog::Band kTwiceWithinOnePercent{1.98f, 2.02f};
constexpr calcprog::Band kWithin10Percent{0.9f, 1.1f};

}  // namespace

// Follows the chain from crank to slider, each step using the motion found before it. Y becomes
// the slider's velocity, whose zeros mark the ends of the strokes; SecondRoot tells which of them
// closes the working one.
void DINM6(float& X, float& Y) {
  MechanismState& m = Mechanism();
  Din6Records& r = Storage().records;
  const auto& d = m.dims;
  m.input.angle = X;
  PointMotion B;
  calclib::RFTB(m.T, d[kAB], m.input, B);
  // The joint lies on the x axis, so its one coordinate is XC, and as a fixed point it has no
  // velocity or acceleration.
  const PointMotion C{d[kXC], 0, 0, 0, 0, 0};
  LengthMotion BC;
  // The direction runs from B to C, the opposite of DINM3, because the rod is measured from its
  // hinge B. B must stay apart from C, or the direction is undefined; that fails if AB equals the
  // distance XC.
  calclib::DPK(B, C, BC, r.link2);
  PointMotion D;
  // D lies beyond C when BD is longer than BC: B = (0.1, 0), C = (0.4, 0) and BD = 0.5 put it at
  // (0.6, 0).
  calclib::PRFB(d[kBD], B, r.link2, D);
  const LengthMotion rod{d[kDF], 0, 0};
  const float above = 1.0f;
  // Of the two points where rod 4 can reach x = XF, the sign takes the upper. D = (0.6, 0.1), XF =
  // 0.3 and DF = 0.5 give a rise of 0.4 and F.Y = 0.5. DF must cover the horizontal gap at every
  // angle.
  calclib::PRXB(D, rod, d[kXF], above, r.link4, r.F);
  calclib::PRFB(d[kBS2], B, r.link2, r.S2);
  // Measured from D along rod 4, whose direction PRXB has just found, so the order of these calls
  // matters.
  calclib::PRFB(d[kDS4], D, r.link4, r.S4);
  Y = r.F.VY;
}

// The table is built once, on the first call, and the reference stays valid afterwards. The order
// of weights and centralMoments fixes what G and JS hold, so reordering an entry means changing
// Reduce, J0 and the references below.
const Linkage& Din6Linkage() {
  static const Linkage linkage{
      .number = 6,
      .reportExample = "(например, b:\\din6_3.dat):",
      .handOverExample = "(например, b:\\din6_3.fpd):",
      .dimensions = &Dimensions6(),
      .dimensionCount = kDimensionCount,
      .weights = {{
          {"вес кривошипа 1:", "", "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kAB]; }},
          {"вес шатуна 2:", "", "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kBD]; }},
          {"вес коромысла 3:", "", "значение веса коромысла 3 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kAB]; }},
          {"вес шатуна 4:", "", "значение веса шатуна 4 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kDF]; }},
          {"вес ползуна 5:", "", "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !", kTwiceWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kAB]; }},
      }},
      .centralMoments = {{"Центральный момент инерции кривошипа 1  (кг.м^2)  :", "JS1 = ",
                          "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !", kWithin10Percent,
                          [](const Dimensions& d, const Run& run) {
                            // AB = 0.2 and a mass of 5 kg give 0.1 * 0.04 * 5 = 0.02, accepted
                            // from 0.018 to 0.022. The typed weight is used, so it must be known
                            // first.
                            return 0.1f * d[kAB] * d[kAB] * (run.G[0] / kGravity);
                          }},
                         {"Центральный момент инерции шатуна 2  (кг.м^2)     :", "JS2 = ",
                          "значение момента инерции JS2 рассчитано Вами НЕВЕРНО !", kWithin10Percent,
                          [](const Dimensions& d, const Run& run) {
                            return 0.1f * d[kBD] * d[kBD] * (run.G[1] / kGravity);
                          }},
                         {"Центральный момент инерции шатуна 4  (кг.м^2)     :", "JS4 = ",
                          "значение момента инерции JS4 рассчитано Вами НЕВЕРНО !", kWithin10Percent,
                          [](const Dimensions& d, const Run& run) {
                            // Third moment in the list but fourth weight: block 3 has a weight and
                            // no moment.
                            return 0.1f * d[kDF] * d[kDF] * (run.G[3] / kGravity);
                          }}},
      .J0 = [](const Dimensions&, const Run& run) { return run.JR + run.JS[0] + run.JM; },
      .model = DINM6,
      .storePosition = StorePosition,
      .secondRootOf = SecondRoot,
      .outputCoordinate = SliderHeight,
      .reduce = Reduce,
      .dimensionLines = {.names = {"        AB     AS1    BD     BS2    XC     DF     DS4    XF"},
                         .valueBlanks = 5,
                         .columns = {{6, 3, 1}}},
      .inertiaLines = {.names = {"   JS1       JS2       JS4      JR        JM        J0       DELTZ",
                                 " кг.м^2    кг.м^2    кг.м^2   кг.м^2    кг.м^2    кг.м^2       -"},
                       .columns = {{6, 3, 2}, {8, 3, 2}}},
  };
  return linkage;
}

}  // namespace dynamics
