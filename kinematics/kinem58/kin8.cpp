// Linkage No. 8: crank 1 (OA) about O at the origin; its pin A1 slides in
// coulisse 3 about B (OB, 0), whose point C lies BC from B away from A1; rod
// 4 (CD) drives slider 5 on the vertical line x = OB + A.
#include <array>
#include <cstddef>

#include "calclib.h"
#include "dimension_texts.h"
#include "kin8.h"
#include "screen_places.h"
#include "screen_text.h"

namespace kin8 {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::PointMotion;
using namespace kinframe;

// OS1 is typed second but stored last.
enum Dimension { kOA, kOB, kBC, kBS3, kCD, kCS4, kA, kOS1, kDimensionCount };

// The mechanism record of linkage No. 8.
struct Record {
  // The model takes T, mode and the input motion from here and may replace the input angle. The
  // description holds this member's address, so no second copy has to be kept in step.
  FrameElements frame;                      // 1-5
  // The element number is the Dimension index plus 6, so OB is element 7 and OS1 element 13. The
  // report counts seven dimensions, indexes 0 to 6, which leaves out OS1; KINM8 does not read it
  // either.
  std::array<float, kDimensionCount> dims;  // 6-13
  // A1 is the crank pin and A3 the point of the coulisse that lies under it at this moment. Their
  // positions coincide, but their velocities differ by the sliding of the pin along the coulisse.
  PointMotion A1, A3, C, D, S3, S4;         // 14-49
  // Link 4 is directed from C to D, the way KINM8 uses it to place S4.
  AngleMotion link3, link4;                 // 50-55, link 3 from B to A1
};
// These checks tie the element numbers in the comments to the real layout. Eight dimensions after
// element 5 put A1 at 14, and six points of six elements put link3 at 14 + 36 = 50. A new
// dimension would move everything behind it and fail here.
static_assert(ElementNumber(offsetof(Record, dims)) == 6);
static_assert(ElementNumber(offsetof(Record, A1)) == 14);
// D starts at 32 and VY is the fourth value of a point, which gives 35. This is the element that
// KINM8 returns as Y.
static_assert(ElementNumber(offsetof(Record, D.VY)) == 35);
static_assert(ElementNumber(offsetof(Record, S4)) == 44);
static_assert(ElementNumber(offsetof(Record, link3)) == 50);

// One zeroed record for the whole run, created at the first call. KINM8 and the tables in Kin8()
// meet through it, so a table shows whatever the latest model call left.
Record& State() {
  static Record record{};
  return record;
}

}  // namespace

// Solves the linkage from the crank to the slider: A1, the coulisse's length and angle, C on its
// far side, then rod 4 and D. The points A3, S3 and S4 come last because they need the finished
// angles of links 3 and 4. Only Y is written of the two arguments.
void KINM8(float& X, float& Y) {
  Record& r = State();
  const auto& d = r.dims;
  // X replaces the stored input angle only in this mode and stays in the record after the call.
  // Otherwise the angle already in the frame decides the position.
  if (r.frame.mode == kExtremesDetermined) r.frame.input.angle = X;
  calclib::RFTB(r.frame.T, d[kOA], r.frame.input, r.A1);
  // B is a fixed pivot, so its velocity and acceleration are zero.
  const PointMotion B{d[kOB], 0, 0, 0, 0, 0};
  LengthMotion S;
  // Gives the distance S from B to A1 and the direction of that line, with their rates. A1 must
  // not fall on B, where the direction is undefined; a crank with OA = |OB| would pass through
  // that position.
  calclib::DPK(B, r.A1, S, r.link3);
  // C lies on the other side of B, so the angle is turned by half a turn. A constant offset has no
  // derivative, so omega and epsilon carry over unchanged. A copy is turned, not link3, because
  // A3, S3 and the link table need the direction from B to A1.
  const AngleMotion reversed{r.link3.angle + kPi, r.link3.omega, r.link3.epsilon};
  // With OA = 0.5 at angle 0, OB = -1 and BC = 1, A1 is (0.5, 0), S is 1.5 and link3 is 0. The
  // reversed angle is pi, which puts C at (-2, 0).
  calclib::PRFB(d[kBC], B, reversed, r.C);
  const LengthMotion rod{d[kCD], 0, 0};
  // A is measured from B, not from the origin, so OB is added: OB = -1 and A = -1.2 give the line
  // x = -2.2. The sign -1 selects the lower of the two points where rod 4 can meet that line.
  const float slideLine = d[kOB] + d[kA], below = -1.0f;
  // Continuing the numbers above with CD = 1, D is 0.2 to the left of C and sqrt(1 - 0.04) = 0.98
  // below it, at (-2.2, -0.98). CD must be at least the horizontal distance from C to the line,
  // otherwise the rod does not reach it.
  calclib::PRXB(r.C, rod, slideLine, below, r.link4, r.D);
  // Only the momentary length of S is used, not its rate. A3 therefore gets the pure rotation of
  // the coulisse, without the sliding of the pin.
  calclib::PRFB(S.value, B, r.link3, r.A3);
  // Uses link3 as it stands, so a positive BS3 is laid off from B towards A1, on the side opposite
  // to C.
  calclib::PRFB(d[kBS3], B, r.link3, r.S3);
  // Needs both C and the link4 angle from the PRXB call; CS4 is laid off from C towards D.
  calclib::PRFB(d[kCS4], r.C, r.link4, r.S4);
  // D moves only along its vertical line, so VY is its whole velocity, and it is zero at the ends
  // of the stroke.
  Y = r.D.VY;
}

namespace {

// Two screens fill the eight dimensions: OA, OS1, OB, BC and BS3 on the first, CD, CS4 and A on
// the second. .index maps each field to dims, so the screen order can change without touching the
// model. OS1 has to be zero, while OB and A are checked with NotPositive, in line with their
// warnings. Fields with a warning erase it afterwards, since later texts use the same rows: OB's
// warning and the prompt for BC both stand on row 17.
const calcprog::DimensionDialogue& Dimensions() {
  using namespace calcprog;
  static const DimensionDialogue dialogue{
      .heading = {},
      .blocks =
          {
              {
                  .opening = {ClearPage(), Text(3, 13, kDimensionsHeading), Text(5, 9, kSignsCount),
                              Text(6, 2, kOriginAtO), Text(7, 14, kAbsoluteLengths), Text(9, 4, kPivotO),
                              Erase(10)},
                  .fields =
                      {
                          {.texts = {{11, 4, "Длина кривошипа 1:"}},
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
                           .rule = {IsZero,
                                    {{18, 9,
                                      "несмотря на предупреждение, Вы ввели неправильное значение OS1 !"},
                                     {19, 18, kCorrectIt}}},
                           .after = {Erase(14)}},
                          {.texts = {{15, 4, "Абсцисса неподвижного шарнира B :"},
                                     {17, 16, "Внимание: значение OB должно быть отрицательным"}},
                           .prompt = " OB =  ",
                           .row = 15,
                           .col = 55,
                           .index = kOB,
                           .rule = {NotPositive,
                                    {{19, 9,
                                      "несмотря на предупреждение, Вы ввели положительное значение OB !"},
                                     {20, 17, kCorrectIt}}},
                           .after = {Erase(16)}},
                          {.texts = {{17, 4, "Расстояние между шарнирами B и C :"}},
                           .prompt = " BC =  ",
                           .row = 17,
                           .col = 55,
                           .index = kBC},
                          {.texts = {{18, 4, "Расстояние от шарнира B до центра тяжести"},
                                     {19, 35, "  кулисы 3:"}},
                           .prompt = "BS3 =  ",
                           .row = 19,
                           .col = 55,
                           .index = kBS3},
                      },
                  .closing = {},
                  .question = {22, 15, kCorrectEntered},
              },
              {
                  .opening = {Erase(11), Clear(3, 5, 70),
                              Text(3, 15, "     ПРОДОЛЖЕНИЕ BBОДА PAЗMEPОВ MEXAHИЗMA.")},
                  .fields =
                      {
                          {.texts = {{12, 4, "Длина шатуна 4:"}},
                           .prompt = " CD =  ",
                           .row = 12,
                           .col = 55,
                           .index = kCD},
                          {.texts = {{13, 4, "Расстояние от шарнира C до центра тяжести"},
                                     {14, 35, "  шатуна 4:"}},
                           .prompt = "CS4 =  ",
                           .row = 14,
                           .col = 55,
                           .index = kCS4},
                          {.texts = {{15, 4, "Расстояние  от  шарнира B до вертикальной"},
                                     {16, 18, "   оси перемещения шатуна 5:"},
                                     {18, 16, "Внимание: значение A должно быть отрицательным"}},
                           .prompt = "  A =  ",
                           .row = 16,
                           .col = 55,
                           .index = kA,
                           .rule = {NotPositive,
                                    {{20, 9,
                                      "несмотря на предупреждение, Вы ввели положительное значение A !"},
                                     {21, 16, kCorrectIt}}},
                           .after = {Erase(18)}},
                      },
                  .closing = {{20, 21, kDimensionsDone}},
                  .question = {23, 13, kCorrectEntered},
              },
          },
  };
  return dialogue;
}

}  // namespace

// The description refers to the static record, so it stays valid for the whole run and callers can
// keep the reference.
const Mechanism& Kin8() {
  Record& r = State();
  // Initialized on the first call only. The names in dimensionNames must follow the Dimension
  // order, and dimensionCount = 7 stops before OS1. Coordinate 1 and the address of D.Y describe
  // the same quantity, the height of slider 5, so they must be changed together, along with the
  // output table for D.
  static const Mechanism mechanism{
      .number = 8,
      .reportExample = "(например, b:\\kin8_3.dat) :",
      .frame = &r.frame,
      .dims = r.dims,
      .dimensions = &Dimensions(),
      .model = KINM8,
      .positions = kPlainPositions,
      .start = kQuestionOnRow8.start,
      .extremesAtStrokeEnds = true,
      .extremeLayout = kQuestionOnRow8.extremes,
      .control = kQuestionOnRow8.control,
      .farewell = kQuestionOnRow8.farewell,
      .report = {.when = DimensionsWritten::kAfterInputAndCorrections,
                 .dimensionHeadingBlanks = 23,
                 .dimensionNames = "            OA     OB     BC     BS3    CD     CS4     A",
                 .valueBlanks = 9,
                 .dimensionCount = 7,
                 .control = {.spacedLabels = false, .endsWithEmpty = true}},
      .tables = {PointTableOf("         FI      XA1     YA1    VXA1    VYA1    AXA1    AYA1", r.A1),
                 PointTableOf("         FI      XA3     YA3    VXA3    VYA3    AXA3    AYA3", r.A3),
                 PointTableOf("         FI      XC      YC      VXC     VYC     AXC     AYC", r.C),
                 OutputTableOf(
                     "         FI      XD      YD      VXD     VYD     AXD     AYD     SD    SD/SDM", r.D, 8),
                 LinkTableOf("         FI     FI3      W3      E3     FI4      W4      E4", r.link3, r.link4),
                 PointTableOf("         FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", r.S3),
                 PointTableOf("         FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", r.S4)},
      .output = {.coordinate = 1, .atFix = &r.D.Y, .maximumName = "SDM"},
  };
  return mechanism;
}

}  // namespace kin8
