// Linkage No. 8: crank 1 (OA) about O at the origin, its centre of mass on
// the axis; its pin A1 carries block 2, which slides in rocker 3 about the
// fixed joint B = (OB, 0); the rocker's point C lies BC from B on the side
// away from A1; rod 4 (CD) joins C to slider 5 on the vertical line
// x = OB + A, where the resistance acts downwards.
#include <cmath>

#include "calclib.h"
#include "din.h"
#include "screen_text.h"

namespace dynamics {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::PointMotion;

// The dimensions in hand-over order (elements 6 to 12); OS1 is asked second,
// kept as element 13 and not handed over.
enum Dimension { kOA, kOB, kBC, kBS3, kCD, kCS4, kA, kDimensionCount };
// The enumerators run from 0 to 6, so OS1 gets index 7, just past the dimensionCount entries. A
// dimension added to the enum moves it along.
constexpr int kOS1 = kDimensionCount;

// What DINM8 writes after the dimensions (elements 14 to 55).
struct Din8Records {
  // A1 is the crank pin and A3 the rocker's point beneath it. They coincide in place, but the
  // velocity of A1 also contains the sliding of block 2 along the rocker.
  PointMotion A1, A3, C, S3;
  AngleMotion rocker3, rod4;
  PointMotion D, S4;
};

// The model's records and their copies per position.
struct Din8Storage {
  Din8Records records;
  // One entry per crank position, written by StorePosition and read back by Reduce with the same
  // index.
  PointMotion A1[kMaxPositions], A3[kMaxPositions], C[kMaxPositions], D[kMaxPositions], S3[kMaxPositions],
      S4[kMaxPositions];
  LinkRow link3[kMaxPositions], link4[kMaxPositions];
};

// Built at the first call and kept to the end of the run. The model, the copying, the slider
// height and the reduction all reach the same instance through it, because their parameters have
// no place for it.
Din8Storage& Storage() {
  static Din8Storage storage;
  return storage;
}

// Saves what the last DINM8 call left in the records, so it has to follow the model call for the
// same position directly. There is no range check: index must be below kMaxPositions and not
// negative.
void StorePosition(int index) {
  Din8Storage& u = Storage();
  const Din8Records& r = u.records;
  u.A1[index] = r.A1;
  u.A3[index] = r.A3;
  u.C[index] = r.C;
  u.D[index] = r.D;
  u.S3[index] = r.S3;
  u.S4[index] = r.S4;
  // The angles are stored in degrees for the rows, but the rates have to remain in radians, since
  // Reduce uses W and E with the moments of inertia.
  u.link3[index] = InDegrees(r.rocker3);
  u.link4[index] = InDegrees(r.rod4);
}

// Takes D from the live records, so it answers for the latest model call and not for a stored
// position.
float SliderHeight() { return Storage().records.D.Y; }

// Reduces weights, resistance and masses to the crank for stored position i. G[1] does not appear
// because block 2 is given no weight, and the crank does not appear because its centre of mass
// lies on the axis and its inertia is counted in J0.
Reduction Reduce(int i, const Dimensions&, const Run& run) {
  const Din8Storage& u = Storage();
  const float m3 = run.G[2] / kGravity;
  const float m4 = run.G[3] / kGravity;
  const float m5 = run.G[4] / kGravity;
  // The indices of JS and G differ. Block 2 has no moment of inertia, so JS runs crank, rocker,
  // rod, while G keeps a place for each of the five links. Rocker 3 thus has G[2] but JS[1].
  const float JS3 = run.JS[1];
  const float JS4 = run.JS[2];
  const PointMotion& D = u.D[i];
  const PointMotion& S3 = u.S3[i];
  const PointMotion& S4 = u.S4[i];
  const LinkRow& l3 = u.link3[i];
  const LinkRow& l4 = u.link4[i];
  Reduction r;
  // Resistance and the slider's weight both act downwards, hence the two minus signs. With PC =
  // 100, G[4] = 10 and D.VY = 0.2 their part is -22; on the way down, with D.VY = -0.2, it is +22.
  r.MPC = (-run.PC[i] - run.G[4]) * D.VY - run.G[2] * S3.VY - run.G[3] * S4.VY;
  // Rocker 3 turns about B, but JS3 is its moment about S3. The term with the velocity of S3
  // supplies the rest of the moment about B, so neither term can be dropped.
  r.DJP = m3 * (S3.VX * S3.VX + S3.VY * S3.VY) + JS3 * l3.W * l3.W + m4 * (S4.VX * S4.VX + S4.VY * S4.VY) +
          JS4 * l4.W * l4.W + m5 * (D.VX * D.VX + D.VY * D.VY);
  // The derivative of DJP, term by term. Slider 5 has just its vertical product, since D stays on
  // a vertical line and has no horizontal motion.
  r.DDJP = 2.0f * (m3 * (S3.VX * S3.AX + S3.VY * S3.AY) + JS3 * l3.W * l3.E +
                   m4 * (S4.VX * S4.AX + S4.VY * S4.AY) + JS4 * l4.W * l4.E + m5 * D.VY * D.AY);
  return r;
}

// |OB| + BC + OA: the reach of the rocker that its references are made of.
float RockerReach(const Dimensions& d) { return std::fabs(d[kOB]) + d[kBC] + d[kOA]; }

// The questions fill two screens, so there are two blocks, each with its own question about
// corrections. The index of a field is independent of its place: OS1 is asked second but stored
// behind the rest. The Erase after OS1 and OB clears warnings whose rows the next questions use.
const calcprog::DimensionDialogue& Dimensions8() {
  using calcprog::Clear;
  using calcprog::ClearPage;
  using calcprog::Erase;
  using calcprog::Text;
  static const calcprog::DimensionDialogue dialogue{
      .heading = {},
      .blocks =
          {
              {
                  .opening =
                      {ClearPage(), Text(3, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"),
                       Text(5, 9, "Внимание: координаты точек механизма задаются с учетом их знака"),
                       Text(6, 2,
                            "в декартовой системе, начало которой совпадает с осью O вращения кривошипа 1,"),
                       Text(7, 14, "а длины звеньев задаются в абсолютном значении величин."),
                       Text(9, 4, "Координаты неподвижного шарнира O:                 XO = 0.;  YO = 0."),
                       Erase(10)},
                  .fields =
                      {{.texts = {{11, 4, "Длина кривошипа 1:"}},
                        .prompt = " OA =  ",
                        .row = 11,
                        .col = 55,
                        .index = kOA},
                       {.texts = {{12, 4, "Расстояние между шарниром O  и  центром"},
                                  {13, 24, "тяжести кривошипа 1:"},
                                  {15, 16, "Внимание: центр тяжести кривошипа 1 находится на оси,"},
                                  {16, 26, "проходящей через точку O"}},
                        .prompt = "OS1 =  ",
                        .row = 13,
                        .col = 55,
                        .index = kOS1,
                        .rule = {calcprog::IsZero,
                                 {{18, 9, "несмотря на предупреждение, Вы ввели неправильное значение OS1 !"},
                                  {19, 18, calcprog::kCorrectIt}}},
                        .after = {Erase(14)}},
                       {.texts = {{15, 4, "Абсцисса неподвижного шарнира B :"},
                                  {17, 16, "Внимание: значение OB должно быть отрицательным"}},
                        .prompt = " OB =  ",
                        .row = 15,
                        .col = 55,
                        .index = kOB,
                        .rule = {calcprog::NotPositive,
                                 {{19, 9, "несмотря на предупреждение, Вы ввели положительное значение OB !"},
                                  {20, 17, calcprog::kCorrectIt}}},
                        .after = {Erase(16)}},
                       {.texts = {{17, 4, "Расстояние между шарнирами B и C :"}},
                        .prompt = " BC =  ",
                        .row = 17,
                        .col = 55,
                        .index = kBC},
                       {.texts = {{19, 4, "Расстояние от шарнира B до центра тяжести"},
                                  {20, 35, "  кулисы 3:"}},
                        .prompt = "BS3 =  ",
                        .row = 20,
                        .col = 55,
                        .index = kBS3}},
                  .closing = {},
                  .question = {22, 15, "Будете корректировать введенные размеры? (Y/N) "},
              },
              {
                  .opening = {Erase(11), Clear(3, 5, 70),
                              Text(3, 15, "     ПРОДОЛЖЕНИЕ BBОДА PAЗMEPОВ MEXAHИЗMA.")},
                  .fields = {{.texts = {{12, 4, "Длина шатуна 4:"}},
                              .prompt = " CD =  ",
                              .row = 12,
                              .col = 55,
                              .index = kCD},
                             {.texts = {{14, 4, "Расстояние от шарнира C до центра тяжести"},
                                        {15, 35, "  шатуна 4:"}},
                              .prompt = "CS4 =  ",
                              .row = 15,
                              .col = 55,
                              .index = kCS4},
                             {.texts = {{17, 4, "Расстояние  от  шарнира B до вертикальной"},
                                        {18, 18, "   оси перемещения шатуна 5:"},
                                        {20, 16, "Внимание: значение A должно быть отрицательным"}},
                              .prompt = "  A =  ",
                              .row = 18,
                              .col = 55,
                              .index = kA,
                              .rule = {calcprog::NotPositive,
                                       {{22, 9,
                                         "несмотря на предупреждение, Вы ввели положительное значение A !"},
                                        {23, 16, calcprog::kCorrectIt}}},
                              .after = {Erase(20)}}},
                  .closing = {{21, 21, "Ввод размеров механизма закончен."}},
                  .question = {23, 13, "Будете корректировать введенные размеры? (Y/N) "},
              }},
  };
  return dialogue;
}

constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
// For block 2, whose reference is 0. Both factors are 0 too, and this is the one band here that
// sets the two flags.
constexpr calcprog::Band kNothing{0.0f, 0.0f, false, true};
// Slider 5 is to weigh five times the crank's reference of 30 * OA. With OA = 0.1 m that is 15 N,
// with limits of 14.85 and 15.15 N.
constexpr calcprog::Band kFiveTimesWithinOnePercent{5.0f * 0.99f, 5.0f * 1.01f};
constexpr calcprog::Band kWithin15Percent{0.85f, 1.15f};

}  // namespace

// Works along the chain: crank pin, rocker direction, C, rod 4 and D, then the points that depend
// on them. The pin must not pass through B, where the rocker would have no direction, so |OB| and
// OA have to differ.
void DINM8(float& X, float& Y) {
  MechanismState& m = Mechanism();
  Din8Records& r = Storage().records;
  const auto& d = m.dims;
  // In the other modes the angle comes from m.input and X is not read. Here the trial angle
  // replaces it and remains in the shared state.
  if (m.calcMode == kFlywheelChosen) m.input.angle = X;
  calclib::RFTB(m.T, d[kOA], m.input, r.A1);
  const PointMotion B{d[kOB], 0, 0, 0, 0, 0};
  LengthMotion BA;
  // Gives the distance from B to the pin, which changes as the block slides, and the rocker's
  // direction. With OA = 0.1 at 90 degrees and OB = -0.3, BA = sqrt(0.09 + 0.01) = 0.316 and the
  // angle is 18.4 degrees.
  calclib::DPK(B, r.A1, BA, r.rocker3);
  // C is on the arm opposite the pin, so half a turn is added. A constant added to the angle
  // leaves the angular velocity and acceleration unchanged. In the example the direction is 198.4
  // degrees, and BC = 0.2 puts C at (-0.490, -0.063).
  const AngleMotion awayFromA{r.rocker3.angle + kPi, r.rocker3.omega, r.rocker3.epsilon};
  calclib::PRFB(d[kBC], B, awayFromA, r.C);
  const LengthMotion rod{d[kCD], 0, 0};
  const float below = -1.0f;
  // A is measured from B, not from O, so OB is added to get the abscissa. OB = -0.3 and A = -0.25
  // give -0.55.
  const float guide = d[kOB] + d[kA];
  // Of the two points at distance CD from C on the guide, -1 takes the lower. With CD = 0.3 the
  // gap across is 0.060, the drop sqrt(0.09 - 0.0036) = 0.294, and D.Y = -0.063 - 0.294 = -0.357.
  // CD must not be shorter than the gap, or D does not exist.
  calclib::PRXB(r.C, rod, guide, below, r.rod4, r.D);
  // Passing just the value of BA treats the distance as fixed for this instant, which gives the
  // velocity of the rocker's own point and leaves out the sliding.
  calclib::PRFB(BA.value, B, r.rocker3, r.A3);
  // S3 is laid off along rocker3, towards the crank pin, so a positive BS3 puts it on the side of
  // B opposite to C.
  calclib::PRFB(d[kBS3], B, r.rocker3, r.S3);
  // The direction of rod 4 starts at C, which is why CS4 is measured from C and not from D.
  calclib::PRFB(d[kCS4], r.C, r.rod4, r.S4);
  // The vertical velocity of slider 5 is zero at the ends of its stroke, so a root of Y is a dead
  // position.
  Y = r.D.VY;
}

const Linkage& Din8Linkage() {
  static const Linkage linkage{
      .number = 8,
      .reportExample = "(например, b:\\din8_1.dat):",
      .handOverExample = "(например, b:\\din8_1.fpd):",
      .dimensions = &Dimensions8(),
      .dimensionCount = kDimensionCount,
      .weights = {{
          {"вес кривошипа 1:", "", "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kOA]; }},
          // The block on the crank pin has no weight of its own here.
          {"вес кулисы 2:", "", "значение веса кулисы 2 рассчитано Вами НЕВЕРНО !", kNothing,
           [](const Dimensions&, const Run&) { return 0.0f; }},
          {"вес коромысла 3:", "", "значение веса коромысла 3 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * RockerReach(d) / 0.99f; }},
          {"вес шатуна 4:", "", "значение веса шатуна 4 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kCD]; }},
          {"вес ползуна 5:", "", "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !",
           kFiveTimesWithinOnePercent, [](const Dimensions& d, const Run&) { return 30.0f * d[kOA]; }},
      }},
      .centralMoments = {{"Центральный момент инерции кривошипа 1  (кг.м^2)  :", "JS1 = ",
                          "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !", kWithin15Percent,
                          [](const Dimensions& d, const Run& run) {
                            // Mass times length squared over 9, somewhat more than the 1/12 of a
                            // thin uniform rod about its middle.
                            return d[kOA] * d[kOA] * run.G[0] / kGravity / 9.0f;
                          }},
                         {"Центральный момент инерции коромысла 3  (кг.м^2)  :", "JS3 = ",
                          "значение момента инерции JS3 рассчитано Вами НЕВЕРНО !", kWithin15Percent,
                          [](const Dimensions& d, const Run& run) {
                            const float reach = RockerReach(d);
                            // Dividing by 0.85 cancels the band's lower factor. With a reach of
                            // 0.6 and a mass of 1.8 kg the plain value is 0.36 * 1.8 / 9 = 0.072;
                            // the reference becomes 0.0847 and the limits 0.072 and 0.0974.
                            return reach * reach * run.G[2] / kGravity / 9.0f / 0.85f;
                          }},
                         {"Центральный момент инерции шатуна 4  (кг.м^2)     :", "JS4 = ",
                          "значение момента инерции JS4 рассчитано Вами НЕВЕРНО !", kWithin15Percent,
                          [](const Dimensions& d, const Run& run) {
                            return d[kCD] * d[kCD] * run.G[3] / kGravity / 9.0f;
                          }}},
      .J0 = [](const Dimensions&, const Run& run) { return run.JR + run.JS[0] + run.JM; },
      .model = DINM8,
      .storePosition = StorePosition,
      .variant = {.angleOnlyInMode1 = true},
      .outputCoordinate = SliderHeight,
      .reduce = Reduce,
      .dimensionLines = {.names = {"             OA     OB     BC     BS3    CD     CS4     A"},
                         .valueBlanks = 10,
                         .columns = {{6, 3, 1}}},
      .inertiaLines = {.names = {"     JS1       JS3       JS4      JR        JM        J0       DELTZ",
                                 "   кг.м^2    кг.м^2    кг.м^2   кг.м^2    кг.м^2    кг.м^2       -"},
                       .valueBlanks = 2,
                       .columns = {{7, 4, 3}, {7, 4, 3}, {7, 4, 1}, {8, 3, 2}}},
      .resistanceHeading = {3, 18, "ДЛЯ КАЖДОГО ПОЛОЖЕНИЯ МЕХАНИЗМА  (в ньютонах)"},
  };
  return linkage;
}

}  // namespace dynamics
