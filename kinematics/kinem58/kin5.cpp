// Linkage No. 5: crank 1 (AB) about A at the origin; rod 2 hinged at the
// crank pin B slides through the swivel block on D; its point C, BC beyond
// B, gives its ordinate to slider 5 on the vertical line x = XE.
#include <array>
#include <cstddef>

#include "calclib.h"
#include "kin5.h"
#include "screen_places.h"
#include "linkages.h"
#include "screen_text.h"

namespace kin5 {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::PointMotion;
using namespace kinframe;

// These index dims, so kXE = 2 is element 8 of the record. The dimension names in the report
// description of Kin5 stand in the same order.
enum Dimension { kXD, kYD, kXE, kAB, kAS1, kBC, kBS2, kXS5, kDimensionCount };

// The mechanism record of linkage No. 5.
struct Record {
  FrameElements frame;                      // 1-5
  std::array<float, kDimensionCount> dims;  // 6-13
  float unused14, unused15;                 // 14-15
  PointMotion B, C2, D2, S1, S2;            // 16-45
  AngleMotion link2;                        // 46-48, from D to B
};
// B starts at 16 after the two spare floats. C2 follows six elements later, at 22, and its VY is
// the fourth value there, hence 25.
static_assert(ElementNumber(offsetof(Record, dims)) == 6);
static_assert(ElementNumber(offsetof(Record, B)) == 16);
static_assert(ElementNumber(offsetof(Record, C2.VY)) == 25);
static_assert(ElementNumber(offsetof(Record, S2)) == 40);
static_assert(ElementNumber(offsetof(Record, link2)) == 46);

Record& State() {
  static Record record{};
  return record;
}

}  // namespace

// Solves one position from the crank outward and stores it in the record. The slider itself is not
// set here: its point E is filled by DeriveSlider, which needs the C2 found below.
void KINM5(float& X, float& Y) {
  Record& r = State();
  const auto& d = r.dims;
  if (r.frame.mode == kExtremesDetermined) r.frame.input.angle = X;
  calclib::RFTB(r.frame.T, d[kAB], r.frame.input, r.B);
  const PointMotion D{d[kXD], d[kYD], 0, 0, 0, 0};
  LengthMotion S;
  // The angle runs from the block on D to the crank pin, so a positive length laid off from B
  // along it leads away from D. That is where C2 lies.
  calclib::DPK(D, r.B, S, r.link2);
  calclib::PRFB(d[kBC], r.B, r.link2, r.C2);
  // S2 and D2 lie on the other side of B, towards D, so they need the opposite direction. The
  // angle may exceed a full turn, which does not alter the direction it stands for; link2, which
  // goes to the table, keeps its own value.
  const AngleMotion reversed{r.link2.angle + kPi, r.link2.omega, r.link2.epsilon};
  // D2 is the point of the rod that is passing through the block. It coincides with D in position,
  // but D stands still while D2 moves along the rod, because S.value enters as a fixed length.
  calclib::PRFB(S.value, r.B, reversed, r.D2);
  calclib::RFTB(r.frame.T, d[kAS1], r.frame.input, r.S1);
  calclib::PRFB(d[kBS2], r.B, reversed, r.S2);
  // The slider's velocity equals C2.VY, so the model can return it before E is updated.
  Y = r.C2.VY;
}

namespace {

// Slider 5 on x = XE, with the vertical motion of C2.
PointMotion E;

void DeriveSlider() {
  const Record& r = State();
  // E takes the ordinate of C2 and its vertical rates; the horizontal ones are zero because XE is
  // constant. E lies outside the record, so until this runs after KINM5 it still holds the
  // previous position.
  E = {r.dims[kXE], r.C2.Y, 0.0f, r.C2.VY, 0.0f, r.C2.AY};
}

}  // namespace

// The output table and the atFix address refer to E, not to C2, so they depend on the derive step
// named here. The vertical output shows in coordinate 1 and E.Y, in agreement with the velocity
// KINM5 returns.
const Mechanism& Kin5() {
  Record& r = State();
  static const Mechanism mechanism{
      .number = 5,
      .reportExample = "(например, b:\\kin5_1.dat) :",
      .frame = &r.frame,
      .dims = r.dims,
      .dimensions = &calcprog::Linkage5Dimensions(),
      .model = KINM5,
      .derive = DeriveSlider,
      .positions = kSpacedPositions,
      .start = kQuestionBelowTitle.start,
      .extremes = {.kind = ExtremeKind::kLongerTurn},
      .extremesAtStrokeEnds = true,
      .extremeLayout = kQuestionBelowTitle.extremes,
      .control = kQuestionBelowTitle.control,
      .farewell = kQuestionBelowTitle.farewell,
      .report = {.when = DimensionsWritten::kBeforeResults,
                 .titleBlanks = 11,
                 .dimensionHeadingBlanks = 23,
                 .dimensionNames = "        XD     YD     XE     AB     AS1    BC     BS2    XS5",
                 .valueBlanks = 5},
      .tables = {PointTableOf("         FI      XB      YB      VXB     VYB     AXB     AYB", r.B),
                 PointTableOf("         FI      XD2     YD2    VXD2    VYD2    AXD2    AYD2", r.D2),
                 PointTableOf("         FI      XC2     YC2    VXC2    VYC2    AXC2    AYC2", r.C2),
                 OutputTableOf("         FI     XE     YE     VXE    VYE    AXE    AYE    SE   SE/SEM", E, 7),
                 IndentedLinkTableOf("                      FI     FI2      W2      E2", r.link2),
                 PointTableOf("         FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", r.S1),
                 PointTableOf("         FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", r.S2)},
      .output = {.coordinate = 1, .atFix = &E.Y, .maximumName = "SEM"},
  };
  return mechanism;
}

}  // namespace kin5
