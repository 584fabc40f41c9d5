// Linkage No. 7: crank 1 (OA) about O at the origin; rod 2 (AC) ends in the
// slider C on the horizontal line y = 0 and passes through slider 5, which
// moves along the vertical line x = XA.
#include <array>
#include <cstddef>

#include "calclib.h"
#include "dimension_texts.h"
#include "kin7.h"
#include "screen_places.h"
#include "screen_text.h"

namespace kin7 {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::PointMotion;
using namespace kinframe;

// OS1 is typed second but stored last.
enum Dimension { kOA, kAC, kAS2, kXA, kOS1, kDimensionCount };

// The mechanism record of linkage No. 7.
struct Record {
  // KINM7 reads T, mode and the input motion from here, and overwrites the input angle in one
  // mode. Kin7() passes on the address of this member, so a change made on either side is seen by
  // the other.
  FrameElements frame;                      // 1-5
  // The element number is the Dimension index plus 6: AC, index 1, is element 7, and OS1, index 4,
  // is element 10. With OS1 last, the four dimensions counted in the report are indexes 0 to 3.
  // KINM7 does not read OS1.
  std::array<float, kDimensionCount> dims;  // 6-10
  // B2 and B5 share a position but not a motion: B2 is a point of the rod and turns with it, while
  // B5 belongs to slider 5 and moves only vertically.
  PointMotion A, B2, B5, C, S2;             // 11-40
  AngleMotion link2;                        // 41-43, from A to C
};
// Elements are counted from 1. The five dimensions put A at 6 + 5 = 11, and C follows three points
// of six elements each, at 11 + 18 = 29. Inserting or reordering a member stops the build here
// instead of silently renumbering the rest.
static_assert(ElementNumber(offsetof(Record, dims)) == 6);
static_assert(ElementNumber(offsetof(Record, A)) == 11);
static_assert(ElementNumber(offsetof(Record, C)) == 29);
static_assert(ElementNumber(offsetof(Record, link2)) == 41);

// The record is created zeroed on the first call, and later calls return the same object. The
// model and the description therefore work on one set of data.
Record& State() {
  static Record record{};
  return record;
}

}  // namespace

// Works outward from the crank: A, then the rod's angle and C, then the crossing with the vertical
// guide, then S2. Each step uses the results of earlier ones, so the order matters. Results stay
// in the record; only Y is returned through the arguments.
void KINM7(float& X, float& Y) {
  Record& r = State();
  const auto& d = r.dims;
  // Only in this mode does X count, and the angle it sets remains in the record afterwards. In
  // other modes the stored angle is used and X is ignored.
  if (r.frame.mode == kExtremesDetermined) r.frame.input.angle = X;
  calclib::RFTB(r.frame.T, d[kOA], r.frame.input, r.A);
  const LengthMotion rod{d[kAC], 0, 0};
  const float slideLine = 0.0f, left = -1.0f;
  // The rod's circle about A generally meets y = 0 twice, and the sign -1 selects the left
  // crossing. A crossing exists only while AC is at least |A.Y|. This call also fills link2, which
  // the steps below need.
  calclib::PRYB(r.A, rod, slideLine, left, r.link2, r.C);
  const PointMotion P{d[kXA], 0, 0, 0, 0, 0};
  calclib::LinkVector V;
  // V runs from A to the fixed point P = (XA, 0), where slider 5's guide crosses the x axis.
  calclib::PPB(r.A, P, V);
  // The rod's direction and the downward vertical close the vector from A
  // to P: HA along the rod to its crossing B2, HB from B2 down to P.
  const float noOffset = 0.0f;
  // This is 3/2 pi, straight down. The zero rates say that the guide does not turn.
  const AngleMotion down{4.712389f, 0, 0};
  LengthMotion HA, HB;
  // With OA = 1 at 90 degrees, AC = 2 and XA = -1, the rod drops 30 degrees towards the left. HA
  // is then 1 / cos 30 = 1.155 and HB is 1 - 0.577 = 0.423. The rod must not be vertical, as the
  // two directions would then be parallel and fix no crossing.
  calclib::VFFEB(V, noOffset, noOffset, r.link2, down, HA, HB);
  // Only the length of HA is passed, not its rate, so B2 moves as the rod's own point at the
  // crossing.
  calclib::PRFB(HA.value, r.A, r.link2, r.B2);
  // P lies at y = 0 and HB is measured down to it, so the height of B5 equals HB and the rate and
  // acceleration keep their signs. The horizontal terms are zero because the guide stands still.
  r.B5 = {r.B2.X, r.B2.Y, 0, HB.rate, 0, HB.accel};
  calclib::PRFB(d[kAS2], r.A, r.link2, r.S2);
  // Equal to B5.VY, so it passes through zero where slider 5 reverses.
  Y = HB.rate;
}

namespace {

// The fields stand in typing order, and .index sends each value to its place in dims. The OS1
// warning occupies rows 15 and 16, which the texts of AC and AS2 reuse, hence the erase step after
// that field; XA has one because the closing text reuses row 21. Moving a text means checking
// these rows too.
const calcprog::DimensionDialogue& Dimensions() {
  using namespace calcprog;
  static const DimensionDialogue dialogue{
      .heading = {},
      .blocks = {{
          .opening = {ClearPage(), Text(3, 13, kDimensionsHeading), Text(4, 9, kSignsCount),
                      Text(5, 2, kOriginAtO), Text(6, 14, kAbsoluteLengthsBlank), Text(8, 4, kPivotO),
                      Erase(12)},
          .fields =
              {
                  {.texts = {{11, 4, "Длина кривошипа 1:"}},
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
                   .rule = {IsZero,
                            {{18, 7, "несмотря на предупреждение, Вы ввели неправильное значение OS1 ! "},
                             {19, 16, kCorrectIt}}},
                   .after = {Erase(14)}},
                  {.texts = {{15, 4, "Длина шатуна 2:"}},
                   .prompt = " AC=  ",
                   .row = 15,
                   .col = 55,
                   .index = kAC},
                  {.texts = {{16, 4, "Расстояние между шарниром A и центром"}, {17, 25, "тяжести шатуна 2:"}},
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
                   .rule = {NotPositive,
                            {{23, 9, "несмотря на предупреждение, Вы ввели положительное значение XA !"},
                             {24, 18, kCorrectIt}}},
                   .after = {Erase(20)}},
              },
          .closing = {{21, 24, kDimensionsDone}},
          .question = {23, 24, kCorrectThem},
      }},
  };
  return dialogue;
}

}  // namespace

const Mechanism& Kin7() {
  Record& r = State();
  // Built once, on the first call. The output table shows B5 while atFix points to B2.Y; the two
  // agree because KINM7 copies B2.Y into B5. Coordinate 1 goes with Y here. The designated
  // initializers must keep the order in which Mechanism declares its members.
  static const Mechanism mechanism{
      .number = 7,
      .reportExample = "(например, b:\\kin7_3.dat) :",
      .frame = &r.frame,
      .dims = r.dims,
      .dimensions = &Dimensions(),
      .model = KINM7,
      .positions = kPlainPositions,
      .start = kQuestionOnRow8.start,
      .extremesAtStrokeEnds = true,
      .extremeLayout = kQuestionOnRow8.extremes,
      .control = kQuestionOnRow8.control,
      .farewell = kQuestionOnRow8.farewell,
      .report = {.when = DimensionsWritten::kAfterInputAndCorrections,
                 .dimensionHeadingBlanks = 22,
                 .dimensionNames = "                      OA     AC     AS2     A",
                 .valueBlanks = 19,
                 .dimensionCount = 4,
                 .directionBlanks = 13},
      .tables = {PointTableOf("         FI      XA      YA      VXA     VYA     AXA     AYA", r.A),
                 PointTableOf("         FI      XC      YC      VXC     VYC     AXC     AYC", r.C),
                 PointTableOf("         FI      XB2     YB2    VXB2    VYB2    AXB2    AYB2", r.B2),
                 OutputTableOf(
                     "         FI      XB5     YB5    VXB5    VYB5    AXB5    AYB5     SB5   SB5/SB5M", r.B5,
                     8),
                 IndentedLinkTableOf("                      FI     FI2      W2      E2", r.link2),
                 PointTableOf("         FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", r.S2)},
      .output = {.coordinate = 1, .atFix = &r.B2.Y, .maximumName = "SB5M"},
  };
  return mechanism;
}

}  // namespace kin7
