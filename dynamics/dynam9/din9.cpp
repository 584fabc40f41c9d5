// dynam9: dynamic analysis of linkage No. 9, whose mechanism routine is the
// main program. Crank 1 (OA) turns about O at the origin, its centre of
// mass S1 at OS1 from O; coupler 2 (AB) joins A to rocker 3 (CB) about the
// fixed joint C = (OC, 0) and carries the point D at BD beyond B; rod 4 (ED)
// joins D to slider 5 at E on the line y = A, where the resistance acts.
#include "calclib.h"
#include "dynamics.h"

namespace dynamics {

// Declared ahead of the unnamed namespace because Din9Linkage takes its address there. A
// declaration inside that namespace would name a different function.
void DINM9(float& X, float& Y);

namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::LinkVector;
using calclib::PointMotion;

// The dimensions in hand-over order (elements 6 to 16), asked in the order
// OA, OS1, OC, AB, CB, CS3, BD, AS2, ED, DS4, A.
enum Dimension { kOA, kOC, kAB, kCB, kBD, kED, kA, kOS1, kAS2, kCS3, kDS4, kDimensionCount };

// What DINM9 writes after the dimensions (elements 17 to 76).
struct Din9Records {
  // S1 to S4 are the centres of mass of links 1 to 4. Slider 5 needs no separate one, as Reduce
  // uses the motion of E for it.
  PointMotion A, B, D, E, S1, S2, S3, S4;
  AngleMotion coupler2;  // from A towards B
  // Kept as the solver returns it, pointing against the rocker's direction from C to B. Users of
  // this angle have to turn it by half a turn.
  AngleMotion toC;       // from B towards C (R3)
  AngleMotion rod4;
};

// The model's records and their copies per position.
struct Din9Storage {
  Din9Records records;
  // One entry per crank position, written by StorePosition and read by Reduce.
  PointMotion A[kMaxPositions], B[kMaxPositions], D[kMaxPositions], E[kMaxPositions], S1[kMaxPositions],
      S2[kMaxPositions], S3[kMaxPositions], S4[kMaxPositions];
  LinkRow link2[kMaxPositions], link3[kMaxPositions], link4[kMaxPositions];
};

// The one instance, created at the first call. The model, StorePosition, SliderPlace and Reduce
// exchange their results through it, since none of them receives it as an argument.
Din9Storage& Storage() {
  static Din9Storage storage;
  return storage;
}

// Keeps the results of the latest DINM9 call under index. A further model call in between would
// replace them, so the copy has to come right after the model has run for that position. The index
// is used unchecked and must lie from 0 to kMaxPositions - 1.
void StorePosition(int index) {
  Din9Storage& u = Storage();
  const Din9Records& r = u.records;
  u.A[index] = r.A;
  u.B[index] = r.B;
  u.D[index] = r.D;
  u.E[index] = r.E;
  u.S1[index] = r.S1;
  u.S2[index] = r.S2;
  u.S3[index] = r.S3;
  u.S4[index] = r.S4;
  u.link2[index] = InDegrees(r.coupler2);
  // The row describes the rocker from C to B, so half a turn is taken off before the change to
  // degrees: 200 degrees become 20, and 30 become -150, as nothing is wrapped here. The rates are
  // the same for both directions and stay in radians, as Reduce needs them.
  u.link3[index] = {(r.toC.angle - kPi) * 180.0f / kPi, r.toC.omega, r.toC.epsilon};
  u.link4[index] = InDegrees(r.rod4);
}

// The slider runs on a horizontal line, so its abscissa is the output coordinate. It is read from
// the live records of the last model call.
float SliderPlace() { return Storage().records.E.X; }

// Reduces the loads and moving masses to the crank for stored position i. The crank's weight is
// included, because S1 may lie off the axis and then rises and falls, but its inertia is left to
// J0. Adding the velocity of S1 to DJP would count that inertia twice.
Reduction Reduce(int i, const Dimensions&, const Run& run) {
  const Din9Storage& u = Storage();
  const float m2 = run.G[1] / kGravity;
  const float m3 = run.G[2] / kGravity;
  const float m4 = run.G[3] / kGravity;
  const float m5 = run.G[4] / kGravity;
  // JS[0] belongs to the crank and is used in J0, so the links 2 to 4 start at index 1, like their
  // weights in G.
  const float JS2 = run.JS[1];
  const float JS3 = run.JS[2];
  const float JS4 = run.JS[3];
  const PointMotion& E = u.E[i];
  const PointMotion& S1 = u.S1[i];
  const PointMotion& S2 = u.S2[i];
  const PointMotion& S3 = u.S3[i];
  const PointMotion& S4 = u.S4[i];
  const LinkRow& l2 = u.link2[i];
  const LinkRow& l3 = u.link3[i];
  const LinkRow& l4 = u.link4[i];
  Reduction r;
  // Slider 5 moves horizontally: its weight does no work.
  r.MPC = run.PC[i] * E.VX - run.G[0] * S1.VY - run.G[1] * S2.VY - run.G[2] * S3.VY - run.G[3] * S4.VY;
  // Links 2 to 4 each give two terms, one for the motion of the centre of mass and one for turning
  // about it. The moments used must therefore be central ones, for the rocker as well, though it
  // turns about C.
  r.DJP = m2 * (S2.VX * S2.VX + S2.VY * S2.VY) + JS2 * l2.W * l2.W + m3 * (S3.VX * S3.VX + S3.VY * S3.VY) +
          JS3 * l3.W * l3.W + m4 * (S4.VX * S4.VX + S4.VY * S4.VY) + JS4 * l4.W * l4.W +
          m5 * (E.VX * E.VX + E.VY * E.VY);
  // Half the time derivative of each term of DJP, doubled as a whole. A rod with JS = 0.1, W = 2
  // and E = 3 adds 0.4 to DJP and 2 * 0.1 * 2 * 3 = 1.2 here.
  r.DDJP =
      2.0f * (m2 * (S2.VX * S2.AX + S2.VY * S2.AY) + JS2 * l2.W * l2.E +
              m3 * (S3.VX * S3.AX + S3.VY * S3.AY) + JS3 * l3.W * l3.E +
              m4 * (S4.VX * S4.AX + S4.VY * S4.AY) + JS4 * l4.W * l4.E + m5 * (E.VX * E.AX + E.VY * E.AY));
  return r;
}

// The crank turns about O with its centre of mass at OS1: its moment of
// inertia about O.
float J0(const Dimensions& d, const Run& run) {
  const float OS1 = d[kOS1];
  // The parallel axis theorem moves the central moment to O. A crank of 2 kg with OS1 = 0.1 m
  // gains 2 * 0.01 = 0.02 kg m^2; with OS1 = 0 the moment is JS[0] itself.
  const float J1O = run.JS[0] + (run.G[0] / kGravity) * OS1 * OS1;
  return run.JR + J1O + run.JM;
}

// Eleven dimensions are asked on two screens. The page heading ends on row 9 and both blocks begin
// with Erase(10), so the heading can serve them both. The fields follow the order of asking, and
// index places each answer in the order of the enum.
const calcprog::DimensionDialogue& Dimensions9() {
  using calcprog::Clear;
  using calcprog::ClearPage;
  using calcprog::Erase;
  using calcprog::Text;
  // Shared by both blocks, which end with the same question in the same place.
  constexpr calcprog::TextAt kQuestion{23, 16, " Будете корректировать введенные размеры? (Y/N) "};
  static const calcprog::DimensionDialogue dialogue{
      .heading = {ClearPage(), Text(3, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"),
                  Text(5, 9, "Внимание: координаты точек механизма задаются с учетом их знака"),
                  Text(6, 2, "в декартовой системе, начало которой совпадает с осью O вращения кривошипа 1,"),
                  Text(7, 14, "а длины звеньев задаются в абсолютном значении величин. "),
                  Text(9, 4, "Координаты неподвижного шарнира O:                 XO = 0.;  YO = 0.")},
      .blocks = {{
                     .opening = {Erase(10)},
                     .fields = {{.texts = {{11, 4, "Длина кривошипа 1:"}},
                                 .prompt = " OA =  ",
                                 .row = 11,
                                 .col = 55,
                                 .index = kOA},
                                {.texts = {{12, 4, "Расстояние между шарниром O и центром"},
                                           {13, 24, "тяжести ползуна 1:"}},
                                 .prompt = "OS1 =  ",
                                 .row = 13,
                                 .col = 55,
                                 .index = kOS1},
                                {.texts = {{15, 4, "Абсцисса неподвижного шарнира C :"}},
                                 .prompt = " OC =  ",
                                 .row = 15,
                                 .col = 55,
                                 .index = kOC},
                                {.texts = {{17, 4, "Расстояние между шарнирами A и B :"}},
                                 .prompt = " AB =  ",
                                 .row = 17,
                                 .col = 55,
                                 .index = kAB},
                                {.texts = {{19, 4, "Длина коромысла 3:"}},
                                 .prompt = " CB =  ",
                                 .row = 19,
                                 .col = 55,
                                 .index = kCB},
                                {.texts = {{20, 4, "Расстояние  от  шарниром  C  до  центра"},
                                           {21, 24, "тяжести коромысла 3:"}},
                                 .prompt = "CS3 =  ",
                                 .row = 21,
                                 .col = 55,
                                 .index = kCS3}},
                     .closing = {},
                     .question = kQuestion,
                 },
                 {
                     .opening = {Erase(10), Clear(3, 0, 70),
                                 Text(3, 21, "ПРОДОЛЖЕНИЕ BBОДА PAЗMEPОВ MEXAHИЗMA.")},
                     .fields = {{.texts = {{11, 4, "Расстояние между шарнирами B и D :"}},
                                 .prompt = " BD =  ",
                                 .row = 11,
                                 .col = 55,
                                 .index = kBD},
                                {.texts = {{12, 4, "Расстояние от шарниром  A  до центра"},
                                           {13, 24, "тяжести шатуна 2:"}},
                                 .prompt = "AS2 =  ",
                                 .row = 13,
                                 .col = 55,
                                 .index = kAS2},
                                {.texts = {{15, 4, "Длина шатуна 4:"}},
                                 .prompt = " ED =  ",
                                 .row = 15,
                                 .col = 55,
                                 .index = kED},
                                {.texts = {{16, 4, "Расстояние от шарниром  D  до центра"},
                                           {17, 24, "тяжести шатуна 4:"}},
                                 .prompt = "DS4 =  ",
                                 .row = 17,
                                 .col = 55,
                                 .index = kDS4},
                                {.texts = {{18, 4, "Ордината горизонтальной оси перемещения "},
                                           {19, 32, "  ползуна 5:"}},
                                 .prompt = "  A =  ",
                                 .row = 19,
                                 .col = 55,
                                 .index = kA}},
                     .closing = {{21, 24, "Ввод размеров механизма закончен."}},
                     .question = kQuestion,
                 }},
  };
  return dialogue;
}

constexpr calcprog::Band kWithinOnePercent{0.99f, 1.01f};
// Slider 5 uses the crank's reference of 30 * OA and is to weigh six times as much. OA = 0.1 m
// gives a reference of 3 N and limits of 17.82 and 18.18 N.
constexpr calcprog::Band kSixTimesWithinOnePercent{6.0f * 0.99f, 6.0f * 1.01f};
// Wider than the band for weights, because the moments are compared with an estimate, mass *
// length^2 / 9.
constexpr calcprog::Band kWithin15Percent{0.85f, 1.15f};

// Built once, with a pointer to the static dialogue. No reference depends on where a centre of
// mass lies: weights follow from link lengths, and moments from length and the weight already
// entered. The eight columns of the inertia table have to stay in step with its eight headings,
// from JS1 to DELTZ.
const Linkage& Din9Linkage() {
  static const Linkage linkage{
      .number = 9,
      .reportExample = "(например, b:\\din9_1.dat):",
      .handOverExample = "(например, b:\\din9_1.fpd):",
      .dimensions = &Dimensions9(),
      .dimensionCount = kDimensionCount,
      .weights = {{
          {"вес кривошипа 1:", "", "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kOA]; }},
          {"вес шатуна 2:", "", "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * (d[kAB] + d[kBD]); }},
          {"вес коромысла 3:", "", "значение веса коромысла 3 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kCB]; }},
          {"вес шатуна 4:", "", "значение веса шатуна 4 рассчитано Вами НЕВЕРНО !", kWithinOnePercent,
           [](const Dimensions& d, const Run&) { return 30.0f * d[kED]; }},
          {"вес ползуна 5:", "", "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !",
           kSixTimesWithinOnePercent, [](const Dimensions& d, const Run&) { return 30.0f * d[kOA]; }},
      }},
      .centralMoments =
          {{"Центральный момент инерции кривошипа 1  (кг.м^2)  :", "JS1 = ",
            "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !", kWithin15Percent,
            [](const Dimensions& d, const Run& run) { return d[kOA] * d[kOA] * run.G[0] / kGravity / 9.0f; }},
           {"Центральный момент инерции шатуна 2  (кг.м^2)  :", "JS2 = ",
            "значение момента инерции JS2 рассчитано Вами НЕВЕРНО !", kWithin15Percent,
            [](const Dimensions& d, const Run& run) {
              // The coupler reaches past B to D, so its length is AB + BD, the same sum as in its
              // weight. With 0.4 and 0.2 the weight is 30 * 0.6 = 18 N and the squared length
              // 0.36.
              const float length = d[kAB] + d[kBD];
              return length * length * run.G[1] / kGravity / 9.0f;
            }},
           {"Центральный момент инерции коромысла 3  (кг.м^2)  :", "JS3 = ",
            "значение момента инерции JS3 рассчитано Вами НЕВЕРНО !", kWithin15Percent,
            [](const Dimensions& d, const Run& run) { return d[kCB] * d[kCB] * run.G[2] / kGravity / 9.0f; }},
           {"Центральный момент инерции шатуна 4  (кг.м^2)     :", "JS4 = ",
            "значение момента инерции JS4 рассчитано Вами НЕВЕРНО !", kWithin15Percent,
            [](const Dimensions& d, const Run& run) {
              // Uses the weight of rod 4 from the run, so the weights have to be known before the
              // moments are judged.
              return d[kED] * d[kED] * run.G[3] / kGravity / 9.0f;
            }}},
      .J0 = J0,
      .model = DINM9,
      .storePosition = StorePosition,
      .variant = {.angleOnlyInMode1 = true, .reverseRule = true},
      .outputCoordinate = SliderPlace,
      .kinematicsBanner = {2, 33, "HAЧИHAEM CЧET !"},
      .reduce = Reduce,
      .dimensionLines = {.names = {"    OA    OC    AB    CB    BD    ED   A      OS1   AS2   CS3   DS4"},
                         .valueBlanks = 1,
                         .columns = {{6, 3, 0}}},
      .inertiaLines =
          {.names = {"   JS1       JS2       JS3       JS4      JR       JM        J0     DELTZ",
                     "  кг.м^2    кг.м^2    кг.м^2    кг.м^2   кг.м^2   кг.м^2    кг.м^2    -"},
           .columns =
               {{7, 4, 3}, {7, 4, 3}, {7, 4, 3}, {7, 4, 1}, {8, 3, 3}, {8, 3, 2}, {8, 3, 1}, {6, 3, 0}}},
      // One blank more before the first unit of the moments.
      .modelUnitsWithoutFlywheel = "   -   град.     Н        Н.м       Н.м    кг.м^2     Н.м       Н.м",
  };
  return linkage;
}

}  // namespace

// Solves one position: the crank pin A, the triangle A, B, C, then D, rod 4 and slider E, and the
// centres of mass beside them. The centres need the link directions found earlier, so they can't
// be moved ahead of those steps. The links have to be long enough to close at each crank angle.
void DINM9(float& X, float& Y) {
  MechanismState& m = Mechanism();
  Din9Records& r = Storage().records;
  const auto& d = m.dims;
  // Just this mode takes the angle from X. Elsewhere the caller's setting in m.input holds and X
  // is ignored.
  if (m.calcMode == kFlywheelChosen) m.input.angle = X;
  calclib::RFTB(m.T, d[kOA], m.input, r.A);
  const PointMotion C{d[kOC], 0, 0, 0, 0, 0};
  LinkVector AC;
  // The vector from A to C carries velocity and acceleration because A moves, and the solver needs
  // them for the rates of both links.
  calclib::PPB(r.A, C, AC);
  const float assembly = -1.0f;
  // Coupler and rocker close the vector from A to C, with B as the third corner. There are two
  // mirror images, and the sign picks one for the whole turn. The distance AC must lie between |AB
  // - CB| and AB + CB. With OC = 0.4 and OA = 0.1 it runs from 0.3 to 0.5, which AB = 0.4 and CB =
  // 0.3 allow, as their limits are 0.1 and 0.7.
  calclib::BCD(AC, d[kAB], d[kCB], assembly, r.coupler2, r.toC);
  // D lies on the line AB extended beyond B, so it is found from A with the full length and the
  // coupler's own direction.
  calclib::PRFB(d[kAB] + d[kBD], r.A, r.coupler2, r.D);
  const LengthMotion rod{d[kED], 0, 0};
  const float onTheLeft = -1.0f;
  // Of the two points at distance ED from D on the line, the left one is taken. With D = (0.5,
  // 0.45), the line at 0.3 and ED = 0.25, E.X = 0.5 - sqrt(0.0625 - 0.0225) = 0.3. ED must not be
  // shorter than the height of D above or below the line.
  calclib::PRYB(r.D, rod, d[kA], onTheLeft, r.rod4, r.E);
  calclib::PRFB(d[kAB], r.A, r.coupler2, r.B);
  // The same crank motion with a smaller radius. With OS1 = 0 the point stays at O, and its weight
  // then adds nothing in Reduce.
  calclib::RFTB(m.T, d[kOS1], m.input, r.S1);
  calclib::PRFB(d[kAS2], r.A, r.coupler2, r.S2);
  // S3 on the rocker, from C towards B.
  const AngleMotion rocker3{r.toC.angle - kPi, r.toC.omega, r.toC.epsilon};
  calclib::PRFB(d[kCS3], C, rocker3, r.S3);
  // The direction of rod 4 starts at D, so DS4 is measured from D and not from the slider.
  calclib::PRFB(d[kDS4], r.D, r.rod4, r.S4);
  // The horizontal velocity of slider 5, zero at the ends of its stroke. The root search finds
  // those crank angles from it.
  Y = r.E.VX;
}

}  // namespace dynamics

int main() {
  // With a single linkage there is nothing to choose, so it goes straight to RunMechanism instead
  // of passing a list to RunProgram.
  dynamics::RunMechanism(dynamics::Din9Linkage());
  return 0;
}
