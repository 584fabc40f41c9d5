/*
 * Computes the motion of a crank that swings a coulisse about C, whose end D drives a slider E
 * through a connecting rod. KINM3 works outward from the crank: the pin B1 gives the coulisse's
 * angle, that gives D, and D with the rod gives E and the rod's angle. Every result lands in the
 * record behind State(), which Kin3 also ties to the output tables. The slider is solved inside
 * the model, so the description names no further derivation step.
 */
#include "kin3.h"

#include <array>
#include <cstddef>

#include "calclib.h"
#include "linkages.h"

namespace kin3 {
namespace {

using calclib::AngleMotion;
using calclib::PointMotion;
using namespace kinframe;

// The dimensions in the order they are typed (elements 6 to 13).
enum Dimension { kXC, kYC, kXE, kAB, kCD, kCS3, kDE, kDS4, kDimensionCount };

// The mechanism record of linkage No. 3.
struct Record {
  FrameElements frame;                      // 1-5
  std::array<float, kDimensionCount> dims;  // 6-13
  PointMotion B1, B3, D, E, S3, S4;         // 14-49
  AngleMotion link3, link4;                 // 50-55
};
// Five frame elements and eight dimensions put B1 at 14. E, the fourth point, starts at 14 + 3 * 6
// = 32, and its VY is the fourth value there, hence 35.
static_assert(ElementNumber(offsetof(Record, dims)) == 6);
static_assert(ElementNumber(offsetof(Record, B1)) == 14);
static_assert(ElementNumber(offsetof(Record, E.VY)) == 35);
static_assert(ElementNumber(offsetof(Record, S4)) == 44);
static_assert(ElementNumber(offsetof(Record, link4)) == 53);

Record& State() {
  static Record record{};
  return record;
}

}  // namespace

void KINM3(float& X, float& Y) {
  Record& m = State();
  const auto& d = m.dims;
  if (m.frame.mode == kExtremesDetermined) m.frame.input.angle = X;
  calclib::RFTB(m.frame.T, d[kAB], m.frame.input, m.B1);
  const PointMotion C{d[kXC], d[kYC], 0, 0, 0, 0};
  calclib::LengthMotion S;
  // The coulisse always points from C to the crank pin, so its angle and rates come from these two
  // points. S keeps the distance, which changes as the pin slides.
  calclib::DPK(C, m.B1, S, m.link3);
  calclib::PRFB(d[kCD], C, m.link3, m.D);
  const calclib::LengthMotion rod{d[kDE], 0, 0};
  const float below = -1.0f;
  // A rod of length DE from D can meet the vertical line x = XE at two points, and the sign
  // chooses between them. With D.X = 0, XE = 0.3 and DE = 0.5 they lie 0.4 above and 0.4 below D.
  // The zeros in rod state that its length does not change. This call also fills link4, which S4
  // needs.
  calclib::PRXB(m.D, rod, d[kXE], below, m.link4, m.E);
  // Here the distance counts as fixed, so B3 moves with the coulisse alone and differs from B1 by
  // the sliding velocity.
  calclib::PRFB(S.value, C, m.link3, m.B3);
  calclib::PRFB(d[kCS3], C, m.link3, m.S3);
  calclib::PRFB(d[kDS4], m.D, m.link4, m.S4);
  Y = m.E.VY;
}

// The output is vertical: coordinate 1, the address of E.Y and the velocity E.VY returned by KINM3
// belong together and have to change together.
const Mechanism& Kin3() {
  Record& m = State();
  static const Mechanism mechanism{
      .number = 3,
      .reportExample = "(например, b:\\kin3_1.dat) :",
      .frame = &m.frame,
      .dims = m.dims,
      .dimensions = &calcprog::Linkage3Dimensions(),
      .model = KINM3,
      .positions = {.clearBeforeS = 10,
                    .correctionQuestion = "Будете корректировать параметры  T,  S  и  DFI ? (Y/N) "},
      .start = kSecondFormStart,
      .extremeLayout = kSecondFormExtremes,
      .control = kSecondFormControl,
      .farewell = kSecondFormFarewell,
      .report = {.when = DimensionsWritten::kBeforeResults,
                 .titleBlanks = 11,
                 .dimensionHeadingBlanks = 22,
                 .dimensionNames = "        XC     YC     XE     AB     CD     CS3    DE     DS4",
                 .valueBlanks = 5,
                 .directionBlanks = 12,
                 .spacedDirection = true,
                 .control = {.spacedLabels = true, .endsWithEmpty = false}},
      .tables = {PointTableOf("         FI      XB1     YB1    VXB1    VYB1    AXB1    AYB1", m.B1),
                 PointTableOf("         FI      XB3     YB3    VXB3    VYB3    AXB3    AYB3", m.B3),
                 PointTableOf("         FI      XD      YD      VXD     VYD     AXD     AYD", m.D),
                 OutputTableOf("         FI     XE     YE     VXE    VYE    AXE    AYE    SE   SE/SEM", m.E,
                               7),
                 LinkTableOf("         FI     FI3      W3      E3     FI4      W4      E4", m.link3, m.link4),
                 PointTableOf("         FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", m.S3),
                 PointTableOf("         FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", m.S4)},
      .output = {.coordinate = 1, .atFix = &m.E.Y, .maximumName = "SEM", .fixOmega = -1.0f},
  };
  return mechanism;
}

}  // namespace kin3
