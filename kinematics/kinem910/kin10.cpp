// Linkage No. 10: crank 1 (OA) about O at the origin; rod 2 hinged at the
// crank pin A slides through the swivel block on D (OD, 0), its point B AB
// beyond A; rod 4 (BC) drives slider 5 on the vertical line x = A.
#include <array>
#include <cstddef>

#include "calclib.h"
#include "dimension_texts.h"
#include "kin10.h"
#include "screen_places.h"
#include "screen_text.h"

namespace kin10 {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::PointMotion;
using namespace kinframe;

// This is the storage order, and the report's heading lists the names in the same order; the
// screens ask in another order and map through .index. Moving an enumerator changes element
// numbers and needs the same move in the heading.
enum Dimension { kOA, kOD, kAB, kBC, kA, kOS1, kAS2, kBS4, kDimensionCount };

// The mechanism record of linkage No. 10.
struct Record {
  // Shared with the description through its address. KINM10 reads T, mode and the input motion,
  // and stores a new input angle when the extreme positions are being determined.
  FrameElements frame;                      // 1-5
  // The element number is the Dimension index plus 6: OA is element 6 and BS4, index 7, is element
  // 13.
  std::array<float, kDimensionCount> dims;  // 6-13
  // D2 is the point of rod 2 that lies in the swivel block at this moment. It has the position of
  // the fixed pivot D but moves with the rod, so its velocity is generally not zero.
  PointMotion A, D2, B, C, S1, S2, S4;      // 14-55
  // Both angles change direction inside KINM10. The directions left at its end, from D to A and
  // from C to B, are the ones the link table shows.
  AngleMotion link2, link4;                 // 56-61
  // Zero until the atStart function of the description sets it to kPi. KINM10 depends on it for
  // its half turns, so atStart has to run before the model.
  float pi;                                 // 62
};
// Eight dimensions put A at 6 + 8 = 14, seven points of six elements put link2 at 14 + 42 = 56,
// and two links of three put pi at 62. Any shift in the layout breaks the build here.
static_assert(ElementNumber(offsetof(Record, dims)) == 6);
static_assert(ElementNumber(offsetof(Record, A)) == 14);
// C starts at 32 and VY is its fourth value. KINM10 returns this element as Y.
static_assert(ElementNumber(offsetof(Record, C.VY)) == 35);
static_assert(ElementNumber(offsetof(Record, S4)) == 50);
static_assert(ElementNumber(offsetof(Record, link2)) == 56);
static_assert(ElementNumber(offsetof(Record, pi)) == 62);

// Created zeroed at the first call and shared from then on by the model, the atStart function and
// the tables.
Record& State() {
  static Record record{};
  return record;
}

}  // namespace

// Goes from the crank pin to the rod through D, then to B, rod 4 and slider 5. The angles of links
// 2 and 4 are turned by pi along the way, so each point must be computed while its link has the
// direction it needs. Moving a call across one of the turns puts its point on the wrong side.
void KINM10(float& X, float& Y) {
  Record& r = State();
  const auto& d = r.dims;
  // In this mode the caller's X becomes the input angle and remains stored. In other modes X has
  // no effect.
  if (r.frame.mode == kExtremesDetermined) r.frame.input.angle = X;
  calclib::RFTB(r.frame.T, d[kOA], r.frame.input, r.A);
  const PointMotion D{d[kOD], 0, 0, 0, 0, 0};
  LengthMotion S;
  // S is the distance from D to A, and link2 gets the direction from D to A. A must not coincide
  // with D, because the direction would be undefined.
  calclib::DPK(D, r.A, S, r.link2);
  // Has to precede the half turn below: B lies beyond A as seen from D. With OA = 1 at 90 degrees
  // and OD = -1, link2 is 45 degrees and S is 1.414; AB = 1 puts B at (0.707, 1.707).
  calclib::PRFB(d[kAB], r.A, r.link2, r.B);
  const LengthMotion rod{d[kBC], 0, 0};
  const float below = -1.0f;
  // The dimension A is the abscissa of the guide itself, measured from the origin. The sign -1
  // selects the lower meeting point of rod 4 with the line, which exists only while BC is at least
  // the horizontal distance from B to it. link4 points from B to C after this call.
  calclib::PRXB(r.B, rod, d[kA], below, r.link4, r.C);
  // Rod 2 from A towards D for its points at D and S2.
  r.link2.angle = r.link2.angle + r.pi;
  // In the same example link2 is now 225 degrees, and going 1.414 from (0, 1) lands on D at (-1,
  // 0). S.value is passed without its rate, so D2 carries the motion of the rod and not the rest
  // of the pivot.
  calclib::PRFB(S.value, r.A, r.link2, r.D2);
  // S1 lies on the crank, so it uses the same call as A with OS1 as the radius; OS1 = 0 leaves it
  // at O.
  calclib::RFTB(r.frame.T, d[kOS1], r.frame.input, r.S1);
  // AS2 is laid off from A towards D, opposite to AB. In the example AS2 = 0.5 gives (-0.354,
  // 0.646).
  calclib::PRFB(d[kAS2], r.A, r.link2, r.S2);
  // Must come before link4 is turned, as BS4 is measured from B towards C.
  calclib::PRFB(d[kBS4], r.B, r.link4, r.S4);
  // The link table holds rod 2 from D to A and rod 4 from C to B.
  r.link2.angle = r.link2.angle - r.pi;
  // The half turns change only the angles. Omega and epsilon are the same for either direction of
  // a link, so they need no correction.
  r.link4.angle = r.link4.angle - r.pi;
  // Slider 5 moves vertically, so VY is its whole velocity and is zero where it reverses.
  Y = r.C.VY;
}

namespace {

// The first screen takes OA, OS1, OD and AB, the second AS2, BC, BS4 and A; together their indexes
// cover all eight dimensions. OD alone has a rule, NotPositive. Its warning stands on row 17,
// where the text for AB follows, so the field erases it afterwards. OS1 is free here because S1
// has its own table.
const calcprog::DimensionDialogue& Dimensions() {
  using namespace calcprog;
  static const DimensionDialogue dialogue{
      .heading = {ClearPage(), Text(3, 13, kDimensionsHeading), Text(5, 9, kSignsCount),
                  Text(6, 2, kOriginAtO), Text(7, 14, kAbsoluteLengthsBlank), Text(9, 4, kPivotO)},
      .blocks =
          {
              {
                  .opening = {Erase(10)},
                  .fields =
                      {
                          {.texts = {{11, 4, "Длина кривошипа 1:"}},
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
                          {.texts = {{15, 4, "Абсцисса неподвижного шарнира D :"},
                                     {17, 16, "Внимание: значение OD должно быть отрицательным"}},
                           .prompt = " OD =  ",
                           .row = 15,
                           .col = 55,
                           .index = kOD,
                           .rule = {NotPositive,
                                    {{19, 9,
                                      "несмотря на предупреждение, Вы ввели положительное значение OD !"},
                                     {20, 17, kCorrectIt}}},
                           .after = {Erase(16)}},
                          {.texts = {{16, 4, "Расстояние между шарнирами A и B "},
                                     {17, 4, "                        шатуна 2:"}},
                           .prompt = " AB =  ",
                           .row = 17,
                           .col = 55,
                           .index = kAB},
                      },
                  .closing = {},
                  .question = {21, 14, kCorrectEntered},
              },
              {
                  .opening = {Clear(3, 13, 60), Text(3, 13, "        ПРОДОЛЖЕНИЕ ВВОДА РАЗМЕРОВ МЕХАНИЗМА."),
                              Erase(11)},
                  .fields =
                      {
                          {.texts = {{11, 4, "Расстояние от шарнира A до центра тяжести"},
                                     {12, 35, "  шатуна 2:"}},
                           .prompt = "AS2 =  ",
                           .row = 12,
                           .col = 55,
                           .index = kAS2},
                          {.texts = {{14, 4, "Длина шатуна 4:"}},
                           .prompt = " BC =  ",
                           .row = 14,
                           .col = 55,
                           .index = kBC},
                          {.texts = {{15, 4, "Расстояние от шарнира B до центра тяжести"},
                                     {16, 35, "  шатуна 4:"}},
                           .prompt = "BS4 =  ",
                           .row = 16,
                           .col = 55,
                           .index = kBS4},
                          {.texts = {{17, 4, "Абсцисса   вертикальной  оси  перемещения "},
                                     {18, 32, "    ползуна 5:"}},
                           .prompt = "  A =  ",
                           .row = 18,
                           .col = 55,
                           .index = kA},
                      },
                  .closing = {{20, 24, kDimensionsDone}},
                  .question = {22, 16, kCorrectEntered},
              },
          },
  };
  return dialogue;
}

// No. 10 spells the questions and headings of its screens its own way.
StartLayout Start() {
  // A local copy is changed, so the shared kQuestionOnRow8 layout that supplies the other settings
  // stays as it is.
  StartLayout start = kQuestionOnRow8.start;
  start.question = "Будете определять кpaйниe пoлoжeния? (Y/N)";
  return start;
}

ExtremeLayout ExtremesOnScreen() {
  // Only the heading is replaced; later changes to the shared extreme layout still reach this
  // linkage.
  ExtremeLayout extremes = kQuestionOnRow8.extremes;
  extremes.heading = "Знaчeния углa FI в кpaйниx пoлoжeнияx:";
  return extremes;
}

ControlLayout Control() {
  // Takes over the placement of the shared control layout and replaces two texts, the question and
  // the heading above the input.
  ControlLayout control = kQuestionOnRow8.control;
  control.question = "Будeтe дeлaть кoнтpoльный пpocчeт? (Y/N)";
  control.heading = "Bвeдитe дaнhыe для кoнтpoльнoгo пpocчeтa:";
  return control;
}

}  // namespace

// Returns the same object on each call. Its tables and pointers refer to the static record, which
// lives until the program ends.
const Mechanism& Kin10() {
  Record& r = State();
  // Built on the first call, including the three layouts made by the functions above. The atStart
  // lambda can reach the record without a capture because State() is a function. Unlike a list
  // that ends early, this report sets no dimensionCount, and its heading names all eight
  // dimensions. The output is the height of C: coordinate 1, atFix and the output table must keep
  // naming the same point.
  static const Mechanism mechanism{
      .number = 10,
      .reportExample = "(например, b:\\kin10_3.dat) :",
      .titleCol = 17,
      // The example's own name has 14 characters.
      .fileNameLimit = 14,
      .frame = &r.frame,
      .dims = r.dims,
      .dimensions = &Dimensions(),
      .model = KINM10,
      .atStart = [] { State().pi = kPi; },
      .positions = {.clearBeforeS = 30,
                    .correctionQuestion = "Будете корректироать параметры  T, S и DFI  ? (Y/N) "},
      .start = Start(),
      .extremes = {.kind = ExtremeKind::kLongerTurn},
      .extremesAtStrokeEnds = true,
      .extremeLayout = ExtremesOnScreen(),
      .control = Control(),
      .farewell = kQuestionOnRow8.farewell,
      .report = {.when = DimensionsWritten::kAfterInput,
                 .dimensionHeadingBlanks = 22,
                 .dimensionNames = "        OA     OD     AB     BC      A     OS1    AS2    BS4",
                 .valueBlanks = 5},
      .tables = {PointTableOf("         FI      XA      YA      VXA     VYA     AXA     AYA", r.A),
                 PointTableOf("         FI      XD2     YD2    VXD2    VYD2    AXD2    AYD2", r.D2),
                 PointTableOf("         FI      XB      YB      VXB     VYB     AXB     AYB", r.B),
                 OutputTableOf("         FI      XC      YC      VXC     VYC     AXC     AYC     SC   SC/SCM",
                               r.C, 8),
                 LinkTableOf("         FI     FI2      W2      E2     FI4      W4      E4", r.link2, r.link4),
                 PointTableOf("         FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", r.S1),
                 PointTableOf("         FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", r.S2),
                 PointTableOf("         FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", r.S4)},
      .output = {.coordinate = 1, .atFix = &r.C.Y, .maximumName = "SCM"},
  };
  return mechanism;
}

}  // namespace kin10
