// Linkage No. 7: crank 1 (OA) about O at the origin, its centre of mass on
// the axis; rod 2 (AC) is hinged at A and its end C carries slider 4 on the
// line y = 0; the rod passes through block 3, which slider 5 carries on the
// vertical line x = XA. B2 is the rod's point on that line, B5 the slider's.
// The resistance acts on slider 5.
#include "calclib.h"
#include "din.h"
#include "screen_text.h"

namespace dynamics {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::LinkVector;
using calclib::PointMotion;

// The dimensions in hand-over order (elements 6 to 10); OS1 is asked second
// and kept last.
enum Dimension { kOA, kAC, kAS2, kXA, kOS1, kDimensionCount };

// What DINM7 writes after the dimensions (elements 11 to 51).
struct Din7Records {
  // B2 and B5 share a place but not a velocity: B2 moves with the rod, while B5 moves up and down
  // with its slider. Both are kept for that reason.
  PointMotion A, B2, B5, C, S2;
  AngleMotion link2;
};

// The model's records and their copies per position.
struct Din7Storage {
  Din7Records records;
  // One entry per crank position. StorePosition fills them and Reduce reads them under the same
  // index.
  PointMotion A[kMaxPositions], C[kMaxPositions], B2[kMaxPositions], B5[kMaxPositions], S2[kMaxPositions];
  LinkRow link2[kMaxPositions];
};

// The function-local static is built at the first call and lives until the program ends. DINM7,
// StorePosition, SliderHeight and Reduce take no storage argument, so this single instance is how
// results pass between them, and two calculations can't run side by side.
Din7Storage& Storage() {
  static Din7Storage storage;
  return storage;
}

// Copies the results of the latest DINM7 call into one position. DINM7 must therefore have run for
// that position last, since a further call, such as a trial of the root search, overwrites the
// records. The index is not checked here and has to lie from 0 to kMaxPositions - 1.
void StorePosition(int index) {
  Din7Storage& u = Storage();
  const Din7Records& r = u.records;
  u.A[index] = r.A;
  u.C[index] = r.C;
  u.B2[index] = r.B2;
  u.B5[index] = r.B5;
  u.S2[index] = r.S2;
  // The row's angle is in degrees, but Reduce multiplies W and E by a moment of inertia, so both
  // rates have to stay in radians.
  u.link2[index] = InDegrees(r.link2);
}

// Reads the live record rather than a stored position, so the height belongs to the most recent
// DINM7 call.
float SliderHeight() { return Storage().records.B5.Y; }

// Brings forces and masses to the crank for stored position i. MPC sums force times velocity, DJP
// sums mass times velocity squared, and DDJP is the time derivative of DJP. Nothing is divided by
// the crank speed here. The crank is absent: its centre of mass is on the axis, so its weight does
// no work, and its constant inertia is in J0.
Reduction Reduce(int i, const Dimensions&, const Run& run) {
  const Din7Storage& u = Storage();
  // The divisions turn weights into masses. G is indexed by link number less one, so G[1] belongs
  // to rod 2 and G[4] to slider 5.
  const float m2 = run.G[1] / kGravity;
  const float m3 = run.G[2] / kGravity;
  const float m4 = run.G[3] / kGravity;
  const float m5 = run.G[4] / kGravity;
  // JS holds just the two links that were asked for, the crank in JS[0] and the rod in JS[1].
  const float JS2 = run.JS[1];
  const PointMotion& B5 = u.B5[i];
  const PointMotion& C = u.C[i];
  const PointMotion& S2 = u.S2[i];
  const LinkRow& l2 = u.link2[i];
  Reduction r;
  // Block 3 rides on slider 5: its weight, like its mass, moves with B5.
  r.MPC = (run.PC[i] - run.G[4] - run.G[2]) * B5.VY - run.G[1] * S2.VY;
  // Slider 4 stays on y = 0, so its horizontal velocity is enough here and its weight has no term
  // in MPC. The rod needs two terms, for the motion of S2 and for the turning about S2.
  r.DJP = m2 * (S2.VX * S2.VX + S2.VY * S2.VY) + JS2 * l2.W * l2.W + m3 * (B5.VX * B5.VX + B5.VY * B5.VY) +
          m4 * C.VX * C.VX + m5 * (B5.VX * B5.VX + B5.VY * B5.VY);
  // Differentiating V * V gives 2 * V * A. A mass of 2 with VX = 3 and AX = 4 adds 18 to DJP and 2
  // * 2 * 3 * 4 = 48 here. A term added to DJP needs its partner in this sum.
  r.DDJP = 2.0f *
           (m2 * (S2.VX * S2.AX + S2.VY * S2.AY) + JS2 * l2.W * l2.E + m3 * (B5.VX * B5.AX + B5.VY * B5.AY) +
            m4 * (C.VX * C.AX + C.VY * C.AY) + m5 * (B5.VX * B5.AX + B5.VY * B5.AY));
  return r;
}

// The fields stand in the order of asking, while index says where the answer goes, so OS1 is asked
// second yet stored last. The Erase after OS1 has to stay: its warning starts on row 15, where the
// question for AC comes next.
const calcprog::DimensionDialogue& Dimensions7() {
  using calcprog::ClearPage;
  using calcprog::Erase;
  using calcprog::Text;
  static const calcprog::DimensionDialogue dialogue{
      .heading = {},
      .blocks = {{
          .opening = {ClearPage(), Text(3, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"),
                      Text(4, 9, "Внимание: координаты точек механизма задаются с учетом их знака"),
                      Text(5, 2,
                           "в декартовой системе, начало которой совпадает с осью O вращения кривошипа 1,"),
                      Text(6, 14, "а длины звеньев задаются в абсолютном значении величин. "),
                      Text(8, 4, "Координаты неподвижного шарнира O:                 XO = 0.;  YO = 0."),
                      Erase(12)},
          .fields = {{.texts = {{11, 4, "Длина кривошипа 1:"}},
                      .prompt = " OA=  ",
                      .row = 11,
                      .col = 55,
                      .index = kOA},
                     {.texts = {{12, 4, "Расстояние между шарниром O и центром"},
                                {13, 24, "тяжести ползуна 1:"},
                                {15, 16, "Внимание: центр тяжести шатуна 1 находится"},
                                {16, 14, "на его оси вращения, проходящей через точку O."}},
                      .prompt = "OS1=  ",
                      .row = 13,
                      .col = 55,
                      .index = kOS1,
                      .rule = {calcprog::IsZero,
                               {{18, 7, "несмотря на предупреждение, Вы ввели неправильное значение OS1 ! "},
                                {19, 16, calcprog::kCorrectIt}}},
                      .after = {Erase(14)}},
                     {.texts = {{15, 4, "Длина шатуна 2:"}},
                      .prompt = " AC=  ",
                      .row = 15,
                      .col = 55,
                      .index = kAC},
                     {.texts = {{16, 4, "Расстояние между шарниром A и центром"},
                                {17, 25, "тяжести шатуна 2:"}},
                      .prompt = "AS2=  ",
                      .row = 17,
                      .col = 55,
                      .index = kAS2},
                     {.texts = {{18, 4, "Абсцисса вертикальной оси перемещения "},
                                {19, 32, "ползуна 5:"},
                                {21, 16, "Внимание: значение XA должно быть отрицательным"}},
                      .prompt = "XA =  ",
                      .row = 19,
                      .col = 55,
                      .index = kXA,
                      .rule = {calcprog::NotPositive,
                               {{23, 9, "несмотря на предупреждение, Вы ввели положительное значение XA !"},
                                {24, 18, calcprog::kCorrectIt}}},
                      .after = {Erase(20)}}},
          .closing = {{21, 24, "Ввод размеров механизма закончен."}},
          .question = {23, 24, "Будете их корректировать? (Y/N) "},
      }},
  };
  return dialogue;
}

// The limits of a band are factors of the reference value. For a rod of 0.5 m the reference weight
// is 30 * 0.5 = 15 N, which gives 14.85 to 15.15 N.
constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
// Block 3 shares the crank's reference 30 * OA but is to weigh half of it. With OA = 0.1 m the
// reference is 3 N and the limits are 1.485 and 1.515 N.
constexpr calcprog::Band kHalfWithinOnePercent{0.5f * 0.99f, 0.5f * 1.01f};
constexpr calcprog::Band kTwiceWithinOnePercent{2.0f * 0.99f, 2.0f * 1.01f};
// The moments get a wider band than the weights, as their reference is the estimate mass *
// length^2 / 9.
constexpr calcprog::Band kWithin15Percent{0.85f, 1.15f};

}  // namespace

// Solves one position from the crank inwards to the slider: A, then the rod and C, then the rod's
// crossing with the guide. Each step uses the results before it, so the order matters. AC has to
// be longer than OA, or C has no place on the axis near the crank's vertical positions.
void DINM7(float& X, float& Y) {
  MechanismState& m = Mechanism();
  Din7Records& r = Storage().records;
  const auto& d = m.dims;
  // X counts just in this mode. Otherwise the angle already in m.input is used and X is ignored.
  // The trial angle stays in the shared state after the call.
  if (m.calcMode == kFlywheelChosen) m.input.angle = X;
  calclib::RFTB(m.T, d[kOA], m.input, r.A);
  const LengthMotion rod{d[kAC], 0, 0};
  const float onTheLeft = -1.0f;
  const float onTheAxis = 0.0f;
  // A circle of radius AC about A cuts the axis twice, and -1 takes the left point. With A = (0,
  // 0.1) and AC = 0.5, C.X = -sqrt(0.25 - 0.01) = -0.490. This agrees with the negative XA that
  // the dialogue asks for.
  calclib::PRYB(r.A, rod, onTheAxis, onTheLeft, r.link2, r.C);
  // P is the fixed point where the guide of slider 5 crosses the x axis. Its zero velocity and
  // acceleration leave A as the one moving end of the vector.
  const PointMotion P{d[kXA], 0, 0, 0, 0, 0};
  LinkVector AP;
  calclib::PPB(r.A, P, AP);
  // The rod's direction and the downward vertical close the vector A -> P.
  const AngleMotion down{4.712389f, 0, 0};
  const float noOffset = 0.0f;
  LengthMotion HA, HB;
  // HA is the distance along the rod from A to the guide, HB the drop from there to P. Continuing
  // with XA = -0.3, HA = 0.5 * 0.3 / 0.490 = 0.306 and HB = 0.1 * (1 - 0.3 / 0.490) = 0.039.
  calclib::VFFEB(AP, noOffset, noOffset, r.link2, down, HA, HB);
  calclib::PRFB(HA.value, r.A, r.link2, r.B2);
  // P lies at height 0, so HB equals the height of B2 and its rate is the slider's upward velocity
  // with no change of sign. The velocity of B2 can't be used, as it lacks the sliding of the block
  // along the rod.
  r.B5 = {r.B2.X, r.B2.Y, 0, HB.rate, 0, HB.accel};
  calclib::PRFB(d[kAS2], r.A, r.link2, r.S2);
  // Y is the slider's velocity, so a root of Y is a crank angle where slider 5 stops at the end of
  // its stroke.
  Y = HB.rate;
}

// The description is built once and refers to the dialogue, which is static too, so the pointer
// stays valid. J0 adds JS[0] with no term for an offset centre of mass, which rests on the OS1 = 0
// that the dialogue demands. Setting reportedDimensions to kOS1, which is 4, matches the four
// names OA, AC, AS2 and A in the table heading.
const Linkage& Din7Linkage() {
  static const Linkage linkage{
      .number = 7,
      .reportExample = "(например, b:\\din7_1.dat):",
      .handOverExample = "(например, b:\\din7_1.fpd):",
      .dimensions = &Dimensions7(),
      .dimensionCount = kDimensionCount,
      .reportedDimensions = kOS1,
      .weights = {{
          {"вес кривошипа 1:", "", "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kOA]; }},
          {"вес шатуна 2:", "", "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kAC]; }},
          {"вес кулисы 3:", "", "значение веса кулисы 3 рассчитано Вами НЕВЕРНО !", kHalfWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kOA]; }},
          {"вес ползуна 4:", "", "значение веса ползуна 4 рассчитано Вами НЕВЕРНО !", kTwiceWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kOA]; }},
          {"вес ползуна 5:", "", "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !", kTwiceWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kOA]; }},
      }},
      .centralMoments =
          {{.label = "Центральный момент инерции кривошипа 1  (кг.м^2)  :",
            .prompt = "JS1 = ",
            .message = "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !",
            .band = kWithin15Percent,
            .reference = [](const Dimensions& d,
                            const Run& run) { return d[kOA] * d[kOA] * run.G[0] / kGravity / 9.0f; },
            .row = 4},
           {.label = "Центральный момент инерции шатуна 2  (кг.м^2)  :",
            .prompt = "JS2 = ",
            .message = "значение момента инерции JS2 рассчитано Вами НЕВЕРНО !",
            .band = kWithin15Percent,
            .reference = [](const Dimensions& d,
                            const Run& run) { return d[kAC] * d[kAC] * run.G[1] / kGravity / 9.0f; },
            .row = 6}},
      .J0 = [](const Dimensions&, const Run& run) { return run.JR + run.JS[0] + run.JM; },
      .model = DINM7,
      .storePosition = StorePosition,
      .variant = {.angleOnlyInMode1 = true},
      .outputCoordinate = SliderHeight,
      .kinematicsBanner = {2, 33, "HAЧИHAEM CЧET !"},
      .reduce = Reduce,
      .dimensionLines = {.names = {"                      OA     AC     AS2     A"},
                         .valueBlanks = 19,
                         .columns = {{6, 3, 1}}},
      .inertiaLines = {.names = {"       JS1       JS2        JR        JM        J0         DELTZ",
                                 "      кг.м^2    кг.м^2      кг.м^2    кг.м^2    кг.м^2       -"},
                       .valueBlanks = 4,
                       .columns = {{7, 4, 3}, {7, 4, 4}, {8, 3, 2}}},
      .repeatQuestion = "Хотите повторить расчет с начала? - Y, завершить - N: ",
  };
  return linkage;
}

}  // namespace dynamics
