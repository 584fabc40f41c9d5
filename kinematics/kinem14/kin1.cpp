/*
 * Describes linkage No. 1 for the shared routine: a crank turning about the origin, a rod BC, a
 * rocker on the fixed hinge D and a slider that follows the rocker's end E. One static record
 * holds all values: the dialogue fills in the dimensions, KINM1 the motions, and the tables read
 * both through pointers. For each position KINM1 must run before DeriveSlider, which uses the E it
 * has computed. Kin1 ties the record, the model and the layouts together in a Mechanism.
 */
#include "kin1.h"

#include <array>
#include <cstddef>

#include "calclib.h"
#include "screen_text.h"

namespace kin1 {
namespace {

using calclib::AngleMotion;
using calclib::PointMotion;
using namespace kinframe;

// The dimensions in the order they are typed (elements 6 to 15).
enum Dimension { kXD, kYD, kYE, kAB, kAS1, kBC, kBS2, kDC, kDE, kDS3, kDimensionCount };

// The mechanism record of linkage No. 1.
struct Record {
  // Element numbers count floats from 1, so the order and size of the fields fix them: five in the
  // frame, ten dimensions, six for each point and three for each link.
  FrameElements frame;                      // 1-5
  // Indexed by Dimension; the line of names in the report must list the dimensions in the same
  // order.
  std::array<float, kDimensionCount> dims;  // 6-15
  PointMotion B, C, E, S1, S2, S3;          // 16-51
  AngleMotion link2, link3;                 // 52-57
  // Written by DeriveSlider, not by KINM1. It comes after the numbered elements, so it shifts none
  // of them.
  PointMotion E4;                           // the slider: E on the line Y = YE
};
// These checks stop the build if a field moves. B starts at 5 + 10 + 1 = 16, S3 at 16 + 5 * 6 = 46
// and link2 at 52; link3 starts at 55, so its omega is 56.
static_assert(ElementNumber(offsetof(Record, dims)) == 6);
static_assert(ElementNumber(offsetof(Record, B)) == 16);
static_assert(ElementNumber(offsetof(Record, S3)) == 46);
static_assert(ElementNumber(offsetof(Record, link2)) == 52);
static_assert(ElementNumber(offsetof(Record, link3.omega)) == 56);

// The record is created zeroed at the first call and stays at one address, so the pointers to its
// members taken in Kin1 remain valid.
Record& State() {
  static Record record{};
  return record;
}

// Slider 4 takes the abscissa of E on its horizontal line.
void DeriveSlider() {
  Record& m = State();
  // Y is fixed at YE, so vertical velocity and acceleration are zero, while the horizontal motion
  // is E's own.
  m.E4 = {m.E.X, m.dims[kYE], m.E.VX, 0.0f, m.E.AX, 0.0f};
}

// Built once, as two screens of five dimensions each; a field's index says where its value goes in
// dims. Screen rows are reused: row 15 carries first the warning about YD and then the YE prompt,
// so the erasing step after YD has to stay between them.
const calcprog::DimensionDialogue& Dimensions() {
  using calcprog::Clear;
  using calcprog::ClearPage;
  using calcprog::Erase;
  using calcprog::Text;
  constexpr std::string_view kCorrect = "Будете корректировать введенные размеры? (Y/N) ";
  static const calcprog::DimensionDialogue dialogue{
      .blocks = {
          {.intro = {ClearPage(), Text(3, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"),
                     Text(5, 9, "Внимание: координаты точек механизма задаются с учетом их знака"),
                     Text(6, 2,
                          "в декартовой системе, начало которой совпадает с осью O вращения "
                          "кривошипа 1,"),
                     Text(7, 14, "а длины звеньев задаются в абсолютном значении величин. "),
                     Text(9, 4, "Координаты неподвижного шарнира O:                 XO = 0.;  YO = 0.")},
           .opening = {Erase(10)},
           .fields = {{.texts = {{11, 4, "Абсцисса неподвижного шарнира D:"}},
                       .prompt = " XD =  ",
                       .row = 11,
                       .col = 55,
                       .index = kXD},
                      {.texts = {{13, 4, "Ордината неподвижного шаринра D:"},
                                 {15, 16, "Внимание: значение YD должно быть отрицательным"}},
                       .prompt = " YD =  ",
                       .row = 13,
                       .col = 55,
                       .index = kYD,
                       .rule = {calcprog::NotPositive,
                                {{17, 9, "несмотря на предупреждение, Вы ввели положительное значение YD !"},
                                 {18, 17, calcprog::kCorrectIt}}},
                       .after = {Erase(14)}},
                      {.texts = {{14, 4, "Oрдината горизонтальной оси перемещения"}, {15, 33, " ползуна 4:"}},
                       .prompt = " YE =  ",
                       .row = 15,
                       .col = 55,
                       .index = kYE},
                      {.texts = {{17, 4, "Длина кривошипа 1:"}},
                       .prompt = " AB =  ",
                       .row = 17,
                       .col = 55,
                       .index = kAB},
                      {.texts = {{18, 4, "Расстояние между шарниром A и центром"},
                                 {19, 22, "тяжести кривошипа 1:"}},
                       .prompt = "AS1 =  ",
                       .row = 19,
                       .col = 55,
                       .index = kAS1}},
           .question = {21, 15, kCorrect}},
          {.intro = {Clear(3, 13, 60), Text(3, 13, "      ПРОДОЛЖЕНИЕ ВВОДА РАЗМЕРОВ МЕХАНИЗМА.")},
           .opening = {Erase(10)},
           .fields = {{.texts = {{11, 4, "Длина шатуна 2:"}},
                       .prompt = " BC =  ",
                       .row = 11,
                       .col = 55,
                       .index = kBC},
                      {.texts = {{12, 4, "Расстояние от шарнира B до центра тяжести"},
                                 {13, 35, "  шатуна 2:"}},
                       .prompt = "BS2 =  ",
                       .row = 13,
                       .col = 55,
                       .index = kBS2},
                      {.texts = {{14, 4, "Расстояние между шарнирами D и C "},
                                 {15, 4, "                     коромысла 3:"}},
                       .prompt = " DC =  ",
                       .row = 15,
                       .col = 55,
                       .index = kDC},
                      {.texts = {{17, 4, "Длина коромысла 3:"}},
                       .prompt = " DE =  ",
                       .row = 17,
                       .col = 55,
                       .index = kDE},
                      {.texts = {{18, 4, "Расстояние от шарнира D до центра тяжести"},
                                 {19, 34, "коромысла 3:"}},
                       .prompt = "DS3 =  ",
                       .row = 19,
                       .col = 55,
                       .index = kDS3}},
           .closing = {{21, 20, "Ввод размеров механизма закончен."}},
           .question = {23, 14, kCorrect}},
      }};
  return dialogue;
}

}  // namespace

void KINM1(float& X, float& Y) {
  Record& m = State();
  const auto& d = m.dims;
  // With extreme positions determined the angle comes in through X; otherwise X is ignored and the
  // angle already in the frame is used.
  if (m.frame.mode == kExtremesDetermined) m.frame.input.angle = X;
  calclib::RFTB(m.frame.T, d[kAB], m.frame.input, m.B);
  // D is a fixed hinge, hence the zero velocities and accelerations.
  const PointMotion D{d[kXD], d[kYD], 0, 0, 0, 0};
  calclib::LinkVector V;
  calclib::PPB(m.B, D, V);
  // Rods BC and DC can meet at C in two mirror-image ways; the sign picks one, and it must stay
  // the same for the whole turn.
  const float sgn = -1.0f;
  AngleMotion FB;
  calclib::BCD(V, d[kBC], d[kDC], sgn, m.link2, FB);
  // PRFB lays off C and E from D, which needs the direction opposite to FB. In degrees, 200
  // becomes 20 and 30 becomes -150; a constant shift leaves ω and ε unchanged.
  m.link3 = {FB.angle - kPi, FB.omega, FB.epsilon};
  calclib::PRFB(d[kDC], D, m.link3, m.C);
  // C and E use the same angle from D, so E lies on the line DC; with DE twice DC it moves twice
  // as fast.
  calclib::PRFB(d[kDE], D, m.link3, m.E);
  calclib::RFTB(m.frame.T, d[kAS1], m.frame.input, m.S1);
  calclib::PRFB(d[kBS2], m.B, m.link2, m.S2);
  calclib::PRFB(d[kDS3], D, m.link3, m.S3);
  // The extreme positions are the roots of this value: when the rocker stops, E and the slider
  // stop too.
  Y = m.link3.omega;
}

// The frame, atFix and the tables point into the static record, so they show what the model wrote
// last. The maximum is read from E.X, which DeriveSlider copies to the slider, so it can be
// compared with coordinate 0 of the output table.
const Mechanism& Kin1() {
  Record& m = State();
  static const Mechanism mechanism{
      .number = 1,
      .reportExample = "(например, b:\\kin1_3.dat) :",
      .frame = &m.frame,
      .dims = m.dims,
      .dimensions = &Dimensions(),
      .model = KINM1,
      .derive = DeriveSlider,
      .positions = {.clearBeforeS = 25,
                    .correctionQuestion = "Будете корректировать параметры  T, S и DFI  ? (Y/N) "},
      .start = kFirstFormStart,
      .extremeLayout = kFirstFormExtremes,
      .control = kFirstFormControl,
      .farewell = kFirstFormFarewell,
      .report = {.when = DimensionsWritten::kAfterInput,
                 .dimensionHeadingBlanks = 26,
                 .dimensionNames = "     XD     YD     YE     AB     AS1    BC     BS2    DC     DE     DS3",
                 .valueBlanks = 2,
                 .directionBlanks = 15,
                 .spacedDirection = false,
                 .control = {.spacedLabels = false, .endsWithEmpty = false}},
      .tables = {PointTableOf("         FI      XB      YB      VXB     VYB     AXB     AYB", m.B),
                 PointTableOf("         FI      XC      YC      VXC     VYC     AXC     AYC", m.C),
                 PointTableOf("         FI      XE3     YE3    VXE3    VYE3    AXE3    AYE3", m.E),
                 OutputTableOf(
                     "         FI      XE4     YE4    VXE4    VYE4    AXE4    AYE4    SE4   SE4/SE4M", m.E4,
                     8),
                 LinkTableOf("         FI     FI2      W2      E2     FI3      W3      E3", m.link2, m.link3),
                 PointTableOf("         FI      XS1     YS1    VXS1    VYS1    AXS1    AYS1", m.S1),
                 PointTableOf("         FI      XS2     YS2    VXS2    VYS2    AXS2    AYS2", m.S2),
                 PointTableOf("         FI      XS3     YS3    VXS3    VYS3    AXS3    AYS3", m.S3)},
      .output = {.coordinate = 0, .atFix = &m.E.X, .maximumName = "SE4M"},
  };
  return mechanism;
}

}  // namespace kin1
