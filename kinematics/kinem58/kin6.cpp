// Linkage No. 6: crank 1 (AB) about A at the origin; rod 2 (BD) hinged at
// the crank pin B slides through the swivel block on C (XC, 0); rod 4 (DF)
// joins D to slider 5 on the vertical line x = XF.
#include <array>
#include <cstddef>

#include "calclib.h"
#include "dimension_texts.h"
#include "kin6.h"
#include "screen_places.h"
#include "screen_text.h"

namespace kin6 {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::PointMotion;
using namespace kinframe;

// The order matches elements 6 to 13 of the record and the dimension names in the report
// description of Kin6. A change here has to be made there as well, while the dialogue fields find
// their element by index.
enum Dimension { kAB, kAS1, kBD, kBS2, kXC, kDF, kDS4, kXF, kDimensionCount };

// The mechanism record of linkage No. 6.
struct Record {
  FrameElements frame;                      // 1-5
  std::array<float, kDimensionCount> dims;  // 6-13
  PointMotion B, C2, D, F, S2, S4;          // 14-49
  AngleMotion link2, link4;                 // 50-55, link 2 from B to C
};
// With no spare floats after the dimensions, B starts at 14. F is the fourth point, at 14 + 3 * 6
// = 32, so F.VY is 35, and six points end at 49, which puts link2 at 50.
static_assert(ElementNumber(offsetof(Record, dims)) == 6);
static_assert(ElementNumber(offsetof(Record, B)) == 14);
static_assert(ElementNumber(offsetof(Record, F.VY)) == 35);
static_assert(ElementNumber(offsetof(Record, S4)) == 44);
static_assert(ElementNumber(offsetof(Record, link2)) == 50);

Record& State() {
  static Record record{};
  return record;
}

// The data-variant number. With more than two roots the extreme positions
// are the ends of the stroke whatever it is, and with two the second root is
// the only other one: it selects no other root.
std::int32_t NV = 0;

// Kin6 passes this as its afterFileName step, so the question stands apart from the dimension
// dialogue and the answer is kept outside the record. The one zero is given for both limits.
void AskVariant() {
  const std::int32_t noLimits = 0;
  NV = calclib::JINPU(calcprog::Cp("Bведите номер варианта исходных данных NV = "), 14, 18, noLimits,
                      noLimits);
}

}  // namespace

// Solves one position in the order of the drive: crank pin B, direction of rod 2, its end D, then
// rod 4 and slider F. Each step reads what the previous one stored in the record, so the calls up
// to the one for F cannot be swapped.
void KINM6(float& X, float& Y) {
  Record& r = State();
  const auto& d = r.dims;
  // X supplies the crank angle only in this mode; otherwise the angle already in the record is
  // used and X has no effect.
  if (r.frame.mode == kExtremesDetermined) r.frame.input.angle = X;
  calclib::RFTB(r.frame.T, d[kAB], r.frame.input, r.B);
  const PointMotion C{d[kXC], 0, 0, 0, 0, 0};
  LengthMotion S;
  // The direction is taken from B to C, since D, C2 and S2 are laid off from B towards the block.
  // One angle therefore serves these three points without being reversed.
  calclib::DPK(r.B, C, S, r.link2);
  // D lies at the fixed length BD from the crank pin, so its motion joins that of B with the
  // turning of rod 2. The block sets only the direction.
  calclib::PRFB(d[kBD], r.B, r.link2, r.D);
  const LengthMotion rod{d[kDF], 0, 0};
  const float above = 1.0f;
  // The rod from D can reach the line x = XF at two heights, and the sign picks one. With D =
  // (0.1, 0.2), XF = 0.4 and DF = 0.5 the difference is 0.4, which gives Y = 0.6 or -0.2; the
  // constant is named for the upper one. The call yields the angle of rod 4 as well, so S4 has to
  // come after it.
  calclib::PRXB(r.D, rod, d[kXF], above, r.link4, r.F);
  // S.value puts C2 where the rod passes through the block at this moment. Its rate is left out,
  // so C2 has the velocity of the rod's material there and not the zero velocity of the fixed
  // point C.
  calclib::PRFB(S.value, r.B, r.link2, r.C2);
  calclib::PRFB(d[kBS2], r.B, r.link2, r.S2);
  calclib::PRFB(d[kDS4], r.D, r.link4, r.S4);
  // The slider's line is vertical, so F.VY is its whole velocity and is zero where it turns back.
  Y = r.F.VY;
}

namespace {

// One page asks for the eight dimensions. AS1 must be zero because the crank's centre of mass lies
// on its axis, and this is why the record, the model and the tables have no point S1. The warning
// about it stands on rows 14 and 15, which BD and BS2 need next, so the screen is erased from row
// 13 once AS1 is entered.
const calcprog::DimensionDialogue& Dimensions() {
  using namespace calcprog;
  // Prompts of six characters start in column 54 and those of five in column 55, so each typed
  // value begins in column 60.
  static const DimensionDialogue dialogue{
      .heading = {},
      .blocks = {{
          .opening = {ClearPage(), Text(2, 13, kDimensionsHeading), Text(4, 9, kSignsCount),
                      Text(5, 2, kOriginAtA), Text(6, 14, kAbsoluteLengths), Text(9, 4, kPivotA)},
          .fields =
              {
                  {.texts = {{10, 4, "Длина кривошипа 1:"}},
                   .prompt = "AB = ",
                   .row = 10,
                   .col = 55,
                   .index = kAB},
                  {.texts = {{11, 4, "Расстояние между шарниром A и центром"},
                             {12, 25, "масс кривошипа 1:"},
                             {14, 12, "внимание: в задании указано, что центр масс S1 кривошипа 1"},
                             {15, 27, "лежит на оси A его вращения"}},
                   .prompt = "AS1 = ",
                   .row = 12,
                   .col = 54,
                   .index = kAS1,
                   .rule = {IsZero,
                            {{17, 11, "несмотря на предупреждение, Вы ввели НЕВЕРНОЕ значение AS1 !"},
                             {18, 18, kCorrectIt}}},
                   .after = {Erase(13)}},
                  {.texts = {{13, 4, "Длина шатуна 2:"}},
                   .prompt = "BD = ",
                   .row = 13,
                   .col = 55,
                   .index = kBD},
                  {.texts = {{14, 4, "Расстояние между шарниром B и центром"}, {15, 28, "масс шатуна 2:"}},
                   .prompt = "BS2 = ",
                   .row = 15,
                   .col = 54,
                   .index = kBS2},
                  {.texts = {{16, 4, "Абсцисса неподвижного шарнира C:"}},
                   .prompt = "XC = ",
                   .row = 16,
                   .col = 55,
                   .index = kXC},
                  {.texts = {{17, 4, "Длина шатуна 4:"}},
                   .prompt = "DF = ",
                   .row = 17,
                   .col = 55,
                   .index = kDF},
                  {.texts = {{18, 4, "Расстояние между шарниром D и центром"}, {19, 28, "масс шатуна 4:"}},
                   .prompt = "DS4 = ",
                   .row = 19,
                   .col = 54,
                   .index = kDS4},
                  {.texts = {{20, 4, "Абсцисса вертикальной оси перемещения"}, {21, 32, "ползуна 5:"}},
                   .prompt = "XF = ",
                   .row = 21,
                   .col = 55,
                   .index = kXF},
              },
          .closing = {{23, 24, kDimensionsDone}},
          .question = {24, 24, kCorrectThem},
      }},
  };
  return dialogue;
}

}  // namespace

// No derive step is named, because F is a point of the record that KINM6 fills itself. The output
// coordinate 1, the address of F.Y and the returned F.VY describe the same vertical motion and
// must stay in agreement.
const Mechanism& Kin6() {
  Record& r = State();
  // Initialised once, on the first call; the frame and F.Y are given by address, so later model
  // runs show through without building the description again.
  static const Mechanism mechanism{
      .number = 6,
      .reportExample = "(например, b:\\kin6_1.dat) :",
      .afterFileName = AskVariant,
      .frame = &r.frame,
      .dims = r.dims,
      .dimensions = &Dimensions(),
      .model = KINM6,
      .positions = kSpacedPositions,
      .start = kQuestionBelowTitle.start,
      .extremesAtStrokeEnds = true,
      .extremeLayout = kQuestionBelowTitle.extremes,
      .control = kQuestionBelowTitle.control,
      .farewell = kQuestionBelowTitle.farewell,
      .report = {.when = DimensionsWritten::kBeforeResults,
                 .titleBlanks = 11,
                 .dimensionHeadingBlanks = 22,
                 .dimensionNames = "        AB     AS1    BD     BS2    XC     DF     DS4    XF",
                 .valueBlanks = 5},
      .tables = {PointTableOf("         FI      XB      YB      VXB     VYB     AXB     AYB", r.B),
                 PointTableOf("         FI      XC2     YC2    VXC2    VYC2    AXC2    AYC2", r.C2),
                 PointTableOf("         FI      XD      YD      VXD     VYD     AXD     AYD", r.D),
                 OutputTableOf("         FI     XF     YF     VXF    VYF    AXF    AYF    SF   SF/SFM", r.F,
                               7),
                 LinkTableOf("         FI     FI2      W2      E2     FI4      W4      E4", r.link2, r.link4),
                 PointTableOf("         FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", r.S2),
                 PointTableOf("         FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", r.S4)},
      .output = {.coordinate = 1, .atFix = &r.F.Y, .maximumName = "SEM", .fixOmega = -1.0f},
  };
  return mechanism;
}

}  // namespace kin6
