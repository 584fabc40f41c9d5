/*
 * Computes a linkage whose input link is the slotted one: it turns about the origin and pushes the
 * pin of crank 3, which turns about C and moves slider D through a rod. KINM4 therefore starts
 * from a closed triangle A, C, B instead of a known crank pin, and only then places the points. It
 * leaves everything in the record shared through State(), from which the tables named in Kin4 are
 * fed.
 */
#include "kin4.h"

#include <array>
#include <cstddef>

#include "calclib.h"
#include "linkages.h"

namespace kin4 {
namespace {

using calclib::AngleMotion;
using calclib::PointMotion;
using namespace kinframe;

// The dimensions in the order they are typed (elements 6 to 13).
enum Dimension { kXC, kYC, kYD, kAS1, kCB, kCS3, kBD, kBS4, kDimensionCount };

// The mechanism record of linkage No. 4.
struct Record {
  FrameElements frame;                      // 1-5
  std::array<float, kDimensionCount> dims;  // 6-13
  float unused14, unused15;                 // 14-15
  PointMotion B1, B3, D, S1, S3, S4;        // 16-51
  AngleMotion link3, link4;                 // 52-57
};
// Five frame elements, eight dimensions and the two spare floats put B1 at 5 + 8 + 2 + 1 = 16.
// Dropping the spares would move each later element down by two and stop the build here.
static_assert(ElementNumber(offsetof(Record, dims)) == 6);
static_assert(ElementNumber(offsetof(Record, B1)) == 16);
static_assert(ElementNumber(offsetof(Record, D.VX)) == 30);
static_assert(ElementNumber(offsetof(Record, S4)) == 46);
static_assert(ElementNumber(offsetof(Record, link4)) == 55);

Record& State() {
  static Record record{};
  return record;
}

}  // namespace

void KINM4(float& X, float& Y) {
  Record& m = State();
  const auto& d = m.dims;
  if (m.frame.mode == kExtremesDetermined) m.frame.input.angle = X;
  const PointMotion A{0, 0, 0, 0, 0, 0};
  const PointMotion C{d[kXC], d[kYC], 0, 0, 0, 0};
  calclib::LinkVector V;
  calclib::PPB(A, C, V);
  // The same sign serves two choices: which crossing of the input line with the circle of radius
  // CB about C is the pin, and which crossing of rod 4 with the line y = YD is the slider.
  // Changing it affects both.
  const float sgn = 1.0f;
  calclib::LengthMotion S;
  AngleMotion F;
  calclib::BCFD(V, d[kCB], m.frame.input, sgn, S, F);
  // F points from the pin to C, while the points of crank 3 are laid off from C, so the angle is
  // turned by half a revolution. The rates stay the same, since the added angle is constant.
  m.link3 = {F.angle + kPi, F.omega, F.epsilon};
  // This brings the angle back below a full turn: F.angle = 4.0 gives 7.14 and then 0.86, while
  // 1.0 gives 4.14 and is kept. One subtraction is enough for F.angle below 3 pi.
  if (!(m.link3.angle < 2.0f * kPi)) m.link3.angle = m.link3.angle - 2.0f * kPi;
  calclib::PRFB(d[kCB], C, m.link3, m.B3);
  const calclib::LengthMotion rod{d[kBD], 0, 0};
  calclib::PRYB(m.B3, rod, d[kYD], sgn, m.link4, m.D);
  // In this linkage B1 belongs to the coulisse and B3 to the crank. The distance S.value is
  // treated as fixed, so B1 turns with the input link and has no sliding velocity, while B3 above
  // carries the pin's true motion.
  calclib::PRFB(S.value, A, m.frame.input, m.B1);
  calclib::PRFB(d[kAS1], A, m.frame.input, m.S1);
  calclib::PRFB(d[kCS3], C, m.link3, m.S3);
  calclib::PRFB(d[kBS4], m.B3, m.link4, m.S4);
  Y = m.D.VX;
}

// The slider moves horizontally, so coordinate 0, the address of D.X and the D.VX returned by
// KINM4 go together.
const Mechanism& Kin4() {
  Record& m = State();
  static const Mechanism mechanism{
      .number = 4,
      .reportExample = "(например, b:\\kin4_1.dat) :",
      .frame = &m.frame,
      .dims = m.dims,
      .dimensions = &calcprog::Linkage4Dimensions(),
      .model = KINM4,
      .positions = {.clearBeforeS = 10,
                    .correctionQuestion = "Будете корректировать параметры  T,  S  и  DFI ? (Y/N) "},
      .start = kSecondFormStart,
      .turnsWithT = true,
      .extremeLayout = kSecondFormExtremes,
      .control = kSecondFormControl,
      .farewell = kSecondFormFarewell,
      .report = {.when = DimensionsWritten::kBeforeResults,
                 .titleBlanks = 11,
                 .dimensionHeadingBlanks = 23,
                 .dimensionNames = "         XC     YC     YD     AS1    CB     CS3    BD     BS4",
                 .valueBlanks = 6,
                 .directionBlanks = 12,
                 .spacedDirection = true,
                 .control = {.spacedLabels = true, .endsWithEmpty = false}},
      .tables = {PointTableOf("         FI      XB1     YB1    VXB1    VYB1    AXB1    AYB1", m.B1),
                 PointTableOf("         FI      XB3     YB3    VXB3    VYB3    AXB3    AYB3", m.B3),
                 OutputTableOf("         FI     XD     YD     VXD    VYD    AXD    AYD    SD   SD/SDM", m.D,
                               7),
                 LinkTableOf("         FI     FI3      W3      E3     FI4      W4      E4", m.link3, m.link4),
                 PointTableOf("         FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", m.S1),
                 PointTableOf("         FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", m.S3),
                 PointTableOf("         FI      XS4     YS4    VXS4    VYS4    AXS4    AYS4", m.S4)},
      .output = {.coordinate = 0, .atFix = &m.D.X, .maximumName = "SEM"},
  };
  return mechanism;
}

}  // namespace kin4
