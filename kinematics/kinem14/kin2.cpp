/*
 * Computes the motion of a crank, a coulisse swinging about C below the crank's pivot, and a
 * slider that takes its horizontal motion from the coulisse's end. The typed dimensions first go
 * through DeriveCrankAndSliderLine, because the crank length and the slider's line are not typed
 * but follow from the stroke. KINM2 then solves one position of the crank, and DeriveSlider
 * completes the slider from D3. These steps pass their results through the single record returned
 * by State(), so they must run in that order. Kin2 hands the record, the dialogue and the three
 * functions to the common program as one description.
 */
#include "kin2.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "calclib.h"
#include "screen_text.h"

namespace kin2 {
namespace {

using calclib::AngleMotion;
using calclib::PointMotion;
using namespace kinframe;

// The dimensions in the order they are typed (elements 6 to 11).
enum Dimension { kSM, kCD, kH, kAS1, kCS3, kDS5, kDimensionCount };

// The mechanism record of linkage No. 2.
struct Record {
  FrameElements frame;                      // 1-5
  std::array<float, kDimensionCount> dims;  // 6-11
  PointMotion B1, B3, D3, S1, S3;           // 12-41
  AngleMotion link3;                        // 42-44
  float AB;                                 // 45, derived from SM, H and CD
  float Y5;                                 // the slider's line, derived from SM, CD and H
  PointMotion D5, S5;                       // slider 5 and its centre of mass
};
// The asserts pin the numbering that the member comments give. A point takes six elements and a
// link three, so S3, the fifth point, starts at 12 + 4 * 6 = 36 and link3 at 42. Inserting or
// reordering a member before AB stops the build; Y5, D5 and S5 come after the last checked
// element.
static_assert(ElementNumber(offsetof(Record, dims)) == 6);
static_assert(ElementNumber(offsetof(Record, B1)) == 12);
static_assert(ElementNumber(offsetof(Record, S3)) == 36);
static_assert(ElementNumber(offsetof(Record, link3.omega)) == 43);
static_assert(ElementNumber(offsetof(Record, AB)) == 45);

// The record is zeroed on first use and lives until the program ends, so the address of its frame
// and of the SM element stay valid inside the description. Each call returns the same object, and
// one model run overwrites the results of the one before.
Record& State() {
  static Record record{};
  return record;
}

// The crank length and the slider's line from the typed dimensions.
void DeriveCrankAndSliderLine() {
  Record& m = State();
  const auto& d = m.dims;
  // At a stroke end the crank is perpendicular to the coulisse, so the sine of the coulisse's
  // deflection is both AB / |H| and (SM / 2) / CD. H is negative, hence the minus sign. With SM =
  // 0.6, CD = 0.5 and H = -0.2 the sine is 0.6 and AB is 0.12.
  m.AB = -d[kSM] * d[kH] / (2.0f * d[kCD]);
  float half = d[kSM] / 2.0f;
  // The slider's line passes through D3 at the two stroke ends: the height of D3 above C comes
  // from the right triangle with hypotenuse CD, and H shifts it to the origin at A. The same
  // numbers give sqrt(0.25 - 0.09) - 0.2 = 0.2.
  m.Y5 = std::sqrt(d[kCD] * d[kCD] - half * half) + d[kH];
}

// Slider 5 moves with D3 along its line; its centre of mass lies DS5 further.
void DeriveSlider() {
  Record& m = State();
  // D3 travels on an arc, so only its horizontal motion is taken over; the vertical velocity and
  // acceleration are zero because Y5 is constant. D3 must already hold the current position, so
  // this runs after KINM2.
  m.D5 = {m.D3.X, m.Y5, m.D3.VX, 0.0f, m.D3.AX, 0.0f};
  // DS5 is a constant offset along X, so velocity and acceleration are those of D5.
  m.S5 = {m.D5.X + m.dims[kDS5], m.D5.Y, m.D5.VX, m.D5.VY, m.D5.AX, m.D5.AY};
}

// The coulisse must reach past half the stroke, or the slider's line and
// the crank do not exist.
bool ReachesPastHalfStroke(float CD, std::span<const float> d) {
  // True accepts the value. The strict comparison keeps CD from being zero as a divisor and the
  // root's argument positive: with SM = 0.6, CD = 0.3 is refused and 0.31 passes. SM is read from
  // the dimensions typed so far, so its field has to come before the one for CD.
  return CD > 0.0f && CD > std::fabs(d[kSM]) / 2.0f;
}

// The dialogue has two pages of three fields, each page with its own correction question. A
// field's index, not its place on the screen, names its element in dims. The prompts are padded to
// seven characters, so that typing starts in the same column throughout.
const calcprog::DimensionDialogue& Dimensions() {
  using calcprog::Clear;
  using calcprog::ClearPage;
  using calcprog::Erase;
  using calcprog::Text;
  constexpr std::string_view kCorrect = "Будете корректировать введенные размеры? (Y/N) ";
  static const calcprog::DimensionDialogue dialogue{
      .blocks = {
          {.intro = {ClearPage(), Text(4, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"),
                     Text(6, 9, "Внимание: координаты точек механизма задаются с учетом их знака"),
                     Text(7, 2,
                          "в декартовой системе, начало которой совпадает с осью O вращения "
                          "кривошипа 1,"),
                     Text(8, 14, "а длины звеньев задаются в абсолютном значении величин. "),
                     Text(10, 4, "Координаты неподвижного шарнира O:                 XO = 0.;  YO = 0.")},
           .opening = {Erase(11)},
           .fields = {{.texts = {{12, 4, "Максимальное перемещение ползуна 5:"}},
                       .prompt = " SM =  ",
                       .row = 12,
                       .col = 55,
                       .index = kSM},
                      {.texts = {{14, 4, "Длина кулисы 3:"}},
                       .prompt = " CD =  ",
                       .row = 14,
                       .col = 55,
                       .index = kCD,
                       .rule = {ReachesPastHalfStroke,
                                {{20, 9, "длина кулисы CD должна быть больше SM/2 !"},
                                 {21, 16, calcprog::kCorrectIt}}}},
                      {.texts = {{16, 4, "Расстояние между неподвижными шарнирами A и C:"},
                                 {18, 16, "Внимание: значение H должно быть отрицательным"}},
                       .prompt = "  H =  ",
                       .row = 16,
                       .col = 55,
                       .index = kH,
                       .rule = {calcprog::NotPositive,
                                {{20, 9, "несмотря на предупреждение, Вы ввели положительное значение H !"},
                                 {21, 16, calcprog::kCorrectIt}}},
                       .after = {Erase(17)}}},
           .question = {19, 15, kCorrect}},
          {.intro = {Clear(4, 13, 60), Text(4, 13, "      ПРОДОЛЖЕНИЕ ВВОДА РАЗМЕРОВ МЕХАНИЗМА.")},
           .opening = {Erase(11)},
           .fields = {{.texts = {{12, 4, "Расстояние между шарниром A и центром"},
                                 {13, 22, "тяжести кривошипа 1:"}},
                       .prompt = "AS1 =  ",
                       .row = 13,
                       .col = 55,
                       .index = kAS1},
                      {.texts = {{14, 4, "Расстояние от шарнира C до центра тяжести"},
                                 {15, 34, "   кулисы 3:"}},
                       .prompt = "CS3 =  ",
                       .row = 15,
                       .col = 55,
                       .index = kCS3},
                      {.texts = {{16, 4, "Расстояние между шарниром D и центром"},
                                 {17, 22, "  тяжести ползуна 5:"}},
                       .prompt = "DS5 =  ",
                       .row = 17,
                       .col = 55,
                       .index = kDS5}},
           .closing = {{19, 22, "Ввод размеров механизма закончен."}},
           .question = {21, 15, kCorrect}},
      }};
  return dialogue;
}

}  // namespace

void KINM2(float& X, float& Y) {
  Record& m = State();
  const auto& d = m.dims;
  // Only in this mode does the angle come from X, which lets a caller try angles of its own and
  // watch Y. In any other mode X is ignored and the record's angle stands.
  if (m.frame.mode == kExtremesDetermined) m.frame.input.angle = X;
  calclib::RFTB(m.frame.T, m.AB, m.frame.input, m.B1);
  const PointMotion C{0, d[kH], 0, 0, 0, 0};
  calclib::LengthMotion S;
  // This gives the distance and direction from C to the crank pin, with their rates. The direction
  // is the coulisse's motion, which the calls for D3, B3 and S3 below depend on.
  calclib::DPK(C, m.B1, S, m.link3);
  calclib::PRFB(d[kCD], C, m.link3, m.D3);
  // B3 is the point of the coulisse that lies under the crank pin at this moment. Only the value
  // of S is passed, as if the distance were fixed, so B3 shares the position of B1 but its
  // velocity lacks the sliding along the coulisse.
  calclib::PRFB(S.value, C, m.link3, m.B3);
  calclib::RFTB(m.frame.T, d[kAS1], m.frame.input, m.S1);
  calclib::PRFB(d[kCS3], C, m.link3, m.S3);
  // The velocity of D3 is proportional to this omega, so a zero of Y marks a position where the
  // coulisse turns back and the slider stands at a stroke end.
  Y = m.link3.omega;
}

const Mechanism& Kin2() {
  Record& m = State();
  // Built once, on the first call. The output's maximum is taken from the typed SM through its
  // address, so a corrected stroke is seen without rebuilding the description.
  static const Mechanism mechanism{
      .number = 2,
      .reportExample = "(например, b:\\kin2_3.dat) :",
      .frame = &m.frame,
      .dims = m.dims,
      .dimensions = &Dimensions(),
      .model = KINM2,
      .derive = DeriveSlider,
      .atStart = DeriveCrankAndSliderLine,
      .positions = {.clearBeforeS = 25,
                    .correctionQuestion = "Будете корректировать параметры  T, S и DFI  ? (Y/N) "},
      .start =
          {.questionBelowTitle = false, .titleRow = 6, .titleCol = 34, .questionRow = 8, .questionCol = 20},
      .extremeLayout = {.headingRow = 12,
                        .headingCol = 23,
                        .valuesRow = 13,
                        .firCol = 21,
                        .fixCol = 46,
                        .spacedLabels = true},
      .control = {.capitals = true,
                  .questionRow = 15,
                  .questionCol = 22,
                  .headingRow = 17,
                  .headingCol = 22,
                  .firstPromptRow = 18,
                  .promptCol = 35},
      .farewell = {.row = 22, .col = 23, .closingLines = false},
      .report = {.when = DimensionsWritten::kAfterDirection,
                 .dimensionHeadingBlanks = 23,
                 .dimensionNames = "               SM     CD      H     AS1    CS3    DS5",
                 .valueBlanks = 12,
                 .directionBlanks = 13,
                 .spacedDirection = false,
                 .control = {.spacedLabels = false, .endsWithEmpty = true}},
      .tables = {PointTableOf("         FI      XB1     YB1    VXB1    VYB1    AXB1    AYB1", m.B1),
                 PointTableOf("         FI      XB3     YB3    VXB3    VYB3    AXB3    AYB3", m.B3),
                 PointTableOf("         FI      XD3     YD3    VXD3    VYD3    AXD3    AYD3", m.D3),
                 OutputTableOf(
                     "         FI      XD5     YD5    VXD5    VYD5    AXD5    AYD5     SD5   SD5/SD5M", m.D5,
                     8),
                 IndentedLinkTableOf("                      FI     FI3      W3      E3", m.link3),
                 PointTableOf("         FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", m.S1),
                 PointTableOf("         FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", m.S3),
                 PointTableOf("         FI      XS5     YS5    VXS5    VYS5    AXS5    AYS5", m.S5)},
      .output = {.coordinate = 0, .typedMaximum = &m.dims[kSM], .maximumName = "SM"},
  };
  return mechanism;
}

}  // namespace kin2
