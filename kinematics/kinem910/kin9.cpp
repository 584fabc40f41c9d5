// Linkage No. 9: four-bar linkage O-A-B-C whose coupler 2 carries D beyond
// B; rod 4 (ED) joins D to slider 5 on the horizontal line y = A.
#include <array>
#include <cstddef>

#include "calclib.h"
#include "dimension_texts.h"
#include "kin9.h"
#include "screen_places.h"
#include "screen_text.h"

namespace kin9 {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::PointMotion;
using namespace kinframe;

// Storage order, which the report's heading repeats name by name from OA to DS4. The screens ask
// in a different order and rely on .index, so only the heading has to follow a change made here.
enum Dimension { kOA, kOC, kAB, kCB, kBD, kED, kA, kOS1, kAS2, kCS3, kDS4, kDimensionCount };

// The mechanism record of linkage No. 9.
struct Record {
  // KINM9 reads T, mode and the input motion here and may store a new input angle. The description
  // points to this same object.
  FrameElements frame;                      // 1-5
  // The element number is the Dimension index plus 6: the eleven values run from OA at 6 to DS4 at
  // 16.
  std::array<float, kDimensionCount> dims;  // 6-16
  // Eight points of six elements each: E starts at 17 + 18 = 35 and S4 at 17 + 42 = 59.
  PointMotion A, B, D, E, S1, S2, S3, S4;   // 17-64
  // Directed from A to B. D lies on the same line, so this one angle serves B, D and S2.
  AngleMotion link2;                        // 65-67
  // These hold three places so that R3 stays at element 71; without them it would move to 68 and
  // the checks below would fail.
  float unused68, unused69, unused70;       // 68-70
  AngleMotion R3;                           // 71-73: rocker 3 as BCD gives it, from B to C
  // Directed from D to E, as KINM9 uses it for S4.
  AngleMotion link4;                        // 74-76
};
// Ties the numbers in the comments to the real layout, so that adding or moving a member fails at
// build time.
static_assert(ElementNumber(offsetof(Record, dims)) == 6);
static_assert(ElementNumber(offsetof(Record, A)) == 17);
// E starts at 35 and VX is its third value. It is the element KINM9 returns as Y.
static_assert(ElementNumber(offsetof(Record, E.VX)) == 37);
static_assert(ElementNumber(offsetof(Record, S4)) == 59);
static_assert(ElementNumber(offsetof(Record, link2)) == 65);
static_assert(ElementNumber(offsetof(Record, R3)) == 71);
static_assert(ElementNumber(offsetof(Record, link4)) == 74);

// One zeroed record, created at the first call. KINM9 fills it, and DeriveRocker and the tables
// read it.
Record& State() {
  static Record record{};
  return record;
}

}  // namespace

// Solves the four-bar O-A-B-C first, then uses the coupler's angle for D and finishes with rod 4
// and slider 5. B and the centres of gravity are placed afterwards from angles already found. It
// does not fill the table's rocker3; DeriveRocker does that from R3 after the model has run.
void KINM9(float& X, float& Y) {
  Record& r = State();
  const auto& d = r.dims;
  // X is used only in this mode and then stays in the record as the input angle. In other modes
  // the stored angle decides.
  if (r.frame.mode == kExtremesDetermined) r.frame.input.angle = X;
  calclib::RFTB(r.frame.T, d[kOA], r.frame.input, r.A);
  const PointMotion C{d[kOC], 0, 0, 0, 0, 0};
  calclib::LinkVector V;
  // V is the side from A to the fixed pivot C, the known side of triangle A-B-C.
  calclib::PPB(r.A, C, V);
  const float left = -1.0f;
  // The lengths AB and CB leave two mirrored positions of B about the line A-C, and the sign
  // selects one of them. They form a triangle only while the distance A-C lies between |AB - CB|
  // and AB + CB. R3 comes out directed from B to C.
  calclib::BCD(V, d[kAB], d[kCB], left, r.link2, r.R3);
  // D continues the coupler beyond B, so the lengths add. With A at (0, 1), link2 at 0, AB = 3 and
  // BD = 1, D is at (4, 1).
  calclib::PRFB(d[kAB] + d[kBD], r.A, r.link2, r.D);
  const LengthMotion rod{d[kED], 0, 0};
  // The line y = A meets the circle of radius ED about D in two points, and -1 takes the left one.
  // For D = (4, 1), ED = 2 and A = 0, E.X is 4 - 1.732 = 2.268. ED must be at least the vertical
  // distance from D to the line.
  calclib::PRYB(r.D, rod, d[kA], left, r.link4, r.E);
  // B is found from A along the coupler, so it needs only link2 and can follow D.
  calclib::PRFB(d[kAB], r.A, r.link2, r.B);
  // S1 is a point of the crank, placed like A but with OS1 as its radius.
  calclib::RFTB(r.frame.T, d[kOS1], r.frame.input, r.S1);
  calclib::PRFB(d[kAS2], r.A, r.link2, r.S2);
  // S3 is measured from C, while R3 points towards C, so the direction is turned by half a turn.
  // The rates stay the same because the offset is constant. A local copy is used and R3 keeps its
  // direction for DeriveRocker.
  const AngleMotion rocker{r.R3.angle - kPi, r.R3.omega, r.R3.epsilon};
  // If B stands right above C = (3, 0), R3 is 3/2 pi and rocker is pi/2; CS3 = 0.5 then gives S3 =
  // (3, 0.5). Using R3 directly would put S3 below C.
  calclib::PRFB(d[kCS3], C, rocker, r.S3);
  // DS4 is laid off from D towards E, so the PRYB call must already have set link4.
  calclib::PRFB(d[kDS4], r.D, r.link4, r.S4);
  // Slider 5 moves horizontally, so VX is its whole velocity and is zero at the ends of the
  // stroke.
  Y = r.E.VX;
}

namespace {

// Rocker 3 from C to B, as its table shows it.
AngleMotion rocker3;

// Has to run after each KINM9 call whose rocker values are to be shown, otherwise the table gets
// those of an earlier position. The turn by pi must match the one KINM9 makes for S3, so that the
// table and S3 describe the same direction.
void DeriveRocker() {
  const Record& r = State();
  rocker3 = {r.R3.angle - kPi, r.R3.omega, r.R3.epsilon};
}

// Used as the closing question of both screens, at the same row and column. The leading blanks are
// part of the text and shift what is seen by two columns.
constexpr std::string_view kCorrectEntered9 = "  Будете корректировать введенные размеры? (Y/N) ";

// The first screen takes OA, OS1, OC, AB, CB and CS3, the second BD, AS2, ED, DS4 and A, which
// covers the eleven indexes once each. None of the fields sets a rule, so no sign is demanded here
// for OC or A: the fixed pivot and the slider's line may lie on either side of the origin. There
// are no warning texts, so no field needs an erase step after it.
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
                           .index = kCS3},
                      },
                  .closing = {},
                  .question = {23, 13, kCorrectEntered9},
              },
              {
                  .opening = {Erase(10), Clear(3, 0, 70),
                              Text(3, 21, "ПРОДОЛЖЕНИЕ BBОДА PAЗMEPОВ MEXAHИЗMA.")},
                  .fields =
                      {
                          {.texts = {{11, 4, "Расстояние между шарнирами B и D :"}},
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
                           .index = kA},
                      },
                  .closing = {{21, 24, kDimensionsDone}},
                  .question = {23, 13, kCorrectEntered9},
              },
          },
  };
  return dialogue;
}

}  // namespace

// The reference stays valid for the whole run, because the description, the record and rocker3 are
// all static.
const Mechanism& Kin9() {
  Record& r = State();
  // Set up on the first call. DeriveRocker is registered as .derive because the table for links 2
  // and 3 uses rocker3, which the model leaves alone. Slider 5 moves horizontally, so the output
  // is coordinate 0 with the address of E.X; those two and the output table for E belong together.
  // Link 4 has an indented table of its own, since a link table takes two links.
  static const Mechanism mechanism{
      .number = 9,
      .reportExample = "(например, b:\\kin9_3.dat) :",
      .frame = &r.frame,
      .dims = r.dims,
      .dimensions = &Dimensions(),
      .model = KINM9,
      .derive = DeriveRocker,
      .positions = kPlainPositions,
      .start = kQuestionOnRow8.start,
      .extremes = {.kind = ExtremeKind::kLongerTurn},
      .extremesAtStrokeEnds = true,
      .extremeLayout = kQuestionOnRow8.extremes,
      .control = kQuestionOnRow8.control,
      .farewell = kQuestionOnRow8.farewell,
      .report = {.when = DimensionsWritten::kAfterInputAndCorrections,
                 .dimensionHeadingBlanks = 25,
                 .dimensionNames =
                     "   OA     OC     AB     CB     BD     ED      A     OS1    AS2    CS3    DS4",
                 .valueBlanks = 0,
                 .control = {.spacedLabels = false, .endsWithEmpty = true}},
      .tables = {PointTableOf("         FI      XA      YA      VXA     VYA     AXA     AYA", r.A),
                 PointTableOf("         FI      XB      YB      VXB     VYB     AXB     AYB", r.B),
                 PointTableOf("         FI      XD      YD      VXD     VYD     AXD     AYD", r.D),
                 OutputTableOf("         FI      XE      YE      VXE     VYE     AXE     AYE     SE   SE/SEM",
                               r.E, 8),
                 LinkTableOf("         FI     FI2      W2      E2     FI3      W3      E3", r.link2, rocker3),
                 IndentedLinkTableOf("                      FI     FI4      W4      E4", r.link4),
                 PointTableOf("         FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", r.S1),
                 PointTableOf("         FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", r.S2),
                 PointTableOf("         FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", r.S3),
                 PointTableOf("         FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", r.S4)},
      .output = {.coordinate = 0, .atFix = &r.E.X, .maximumName = "SEM"},
  };
  return mechanism;
}

}  // namespace kin9
