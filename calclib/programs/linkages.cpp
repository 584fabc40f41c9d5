/*
 * Describes, as plain data, the screens that ask the dimensions of linkages No. 3, 4 and 5.
 * Opening gives the lines at the top of a page, the Linkage…Fields functions list the questions in
 * the order they are asked, and the public functions join both with a closing text and a
 * correction question. Nothing is displayed or read here; the dialogue code that receives a
 * description does that. Rows are absolute, so moving one text means checking the fields, warnings
 * and closing lines around it.
 */
#include "linkages.h"

#include "screen_text.h"

namespace calcprog {
namespace {

constexpr std::string_view kHeading = "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX";
constexpr std::string_view kSigns = "Внимание: координаты точек механизма задаются с учетом их знака";
constexpr std::string_view kLengths = "а длины звеньев задаются в абсолютном значении величин.";
constexpr std::string_view kPivotA = "Координаты неподвижного шарнира A:                 XA = 0.;  YA = 0.";
// Shared by No. 3, No. 5 and the force analysis of No. 4; the other No. 4 dialogue passes its own
// line, because there link 1 is called a different part.
constexpr std::string_view kOriginAtCrank =
    "в декартовой системе, начало которой совпадает с осью A вращения кривошипа 1,";
constexpr std::string_view kDone = "Ввод размеров механизма закончен.";
constexpr std::string_view kCorrectThem = "Будете их корректировать? (Y/N) ";

// The screen's first lines, with the origin line at column `originCol`.
std::vector<ScreenStep> Opening(int originCol, std::string_view originLine) {
  // The page is cleared first because the opening is shown again when the student answers Y, and
  // the old values must go. The steps keep views of their texts, so originLine must outlive the
  // dialogue; a string literal does.
  return {ClearPage(),           Text(2, 13, kHeading), Text(4, 9, kSigns), Text(5, originCol, originLine),
          Text(6, 14, kLengths), Text(8, 4, kPivotA)};
}

// The enumerators are storage indices, so their order is the order of the values in the hand-over
// file; inserting or moving one changes what every reader of the array finds. The three enums
// share one scope, which is why a dimension repeated in a later one carries an extra digit, as
// kXC4 beside kXC.
enum Linkage3 { kXC, kYC, kXE, kAB, kCD, kCS3, kDE, kDS4 };

// Prompts of two-letter names start at column 55 and those of three-letter names at 54, so both
// "XC = " and "CS3 = " end at column 59. XC is refused when above zero, and 0 passes. Its warning
// and refusal stand on rows 12 to 15, where later questions go, so Erase(11) clears them once the
// value is taken and leaves row 10 in place.
std::vector<DimensionField> Linkage3Fields() {
  return {
      {.texts = {{10, 4, "Абсцисса неподвижного шарнира C:"},
                 {12, 16, "внимание: значение XC должно быть отрицательным"}},
       .prompt = "XC = ",
       .row = 10,
       .col = 55,
       .index = kXC,
       .rule = {NotPositive,
                {{14, 9, "несмотря на предупреждение, Вы ввели положительное значение XC !"},
                 {15, 18, kCorrectIt}}},
       .after = {Erase(11)}},
      {.texts = {{11, 4, "Ордината неподвижного шарнира C:"}},
       .prompt = "YC = ",
       .row = 11,
       .col = 55,
       .index = kYC},
      {.texts = {{12, 4, "Абсцисса вертикальной оси перемещения ползуна 5:"}},
       .prompt = "XE = ",
       .row = 12,
       .col = 55,
       .index = kXE},
      {.texts = {{13, 4, "Длина кривошипа 1:"}}, .prompt = "AB = ", .row = 13, .col = 55, .index = kAB},
      {.texts = {{14, 4, "Длина коромысла 3:"}}, .prompt = "CD = ", .row = 14, .col = 55, .index = kCD},
      {.texts = {{15, 4, "Расстояние между шарниром C и центром"}, {16, 22, "тяжести коромысла 3:"}},
       .prompt = "CS3 = ",
       .row = 16,
       .col = 54,
       .index = kCS3},
      {.texts = {{17, 4, "Длина шатуна 4:"}}, .prompt = "DE = ", .row = 17, .col = 55, .index = kDE},
      {.texts = {{18, 4, "Расстояние между шарниром D и центром"}, {19, 25, "тяжести шатуна 4:"}},
       .prompt = "DS4 = ",
       .row = 19,
       .col = 54,
       .index = kDS4},
  };
}

// The order differs from No. 3 from the third value on: index 2 is YD here and XE there, so an
// array is meaningful only together with its mechanism number.
enum Linkage4 { kXC4, kYC4, kYD, kAS1, kCB, kCS34, kBD, kBS4 };

// No field has a rule, so no value is refused here and nothing has to be erased between questions.
// An explanation that takes two rows has its prompt on the second, and the list runs from row 9 to
// row 20.
std::vector<DimensionField> Linkage4Fields() {
  return {
      {.texts = {{9, 4, "Абсцисса неподвижного шарнира C:"}},
       .prompt = "XC = ",
       .row = 9,
       .col = 55,
       .index = kXC4},
      {.texts = {{10, 4, "Ордината неподвижного шарнира C:"}},
       .prompt = "YC = ",
       .row = 10,
       .col = 55,
       .index = kYC4},
      {.texts = {{11, 4, "Ордината горизонтальной оси перемещения"}, {12, 34, "ползуна 5:"}},
       .prompt = "YD = ",
       .row = 12,
       .col = 55,
       .index = kYD},
      {.texts = {{13, 4, "Расстояние между шарниром A и центром"}, {14, 25, "тяжести кулисы 1:"}},
       .prompt = "AS1 = ",
       .row = 14,
       .col = 54,
       .index = kAS1},
      {.texts = {{15, 4, "Длина кривошипа 3:"}}, .prompt = "CB = ", .row = 15, .col = 55, .index = kCB},
      {.texts = {{16, 4, "Расстояние между шарниром C и центром"}, {17, 22, "тяжести кривошипа 3:"}},
       .prompt = "CS3 = ",
       .row = 17,
       .col = 54,
       .index = kCS34},
      {.texts = {{18, 4, "Длина шатуна 4:"}}, .prompt = "BD = ", .row = 18, .col = 55, .index = kBD},
      {.texts = {{19, 4, "Расстояние между шарниром B и центром"}, {20, 28, "масс шатуна 4:"}},
       .prompt = "BS4 = ",
       .row = 20,
       .col = 54,
       .index = kBS4},
  };
}

// Follows the order of the questions below, with XS5 last at index 7.
enum Linkage5 { kXD, kYD5, kXE5, kAB5, kAS15, kBC5, kBS2, kXS5 };

// XE and XS5 have a warning two rows below the prompt and a refusal under that. XE erases from row
// 12, where AB is asked next. XS5 erases from row 20, which also frees rows 21 and 23 for the
// closing text and the correction question; its refusal would otherwise still be on row 23.
std::vector<DimensionField> Linkage5Fields() {
  return {
      {.texts = {{9, 4, "Абсцисса неподвижного шарнира D:"}},
       .prompt = "XD = ",
       .row = 9,
       .col = 55,
       .index = kXD},
      {.texts = {{10, 4, "Ордината неподвижного шарнира D:"}},
       .prompt = "YD = ",
       .row = 10,
       .col = 55,
       .index = kYD5},
      {.texts = {{11, 4, "Абсцисса вертикальной оси перемещения ползуна 5:"},
                 {13, 16, "внимание: значение XE должно быть отрицательным"}},
       .prompt = "XE = ",
       .row = 11,
       .col = 55,
       .index = kXE5,
       .rule = {NotPositive,
                {{15, 9, "несмотря на предупреждение, Вы ввели положительное значение XE !"},
                 {16, 18, kCorrectIt}}},
       .after = {Erase(12)}},
      {.texts = {{12, 4, "Длина кривошипа 1:"}}, .prompt = "AB = ", .row = 12, .col = 55, .index = kAB5},
      {.texts = {{13, 4, "Расстояние между шарниром A и центром"}, {14, 22, "тяжести кривошипа 1:"}},
       .prompt = "AS1 = ",
       .row = 14,
       .col = 54,
       .index = kAS15},
      {.texts = {{15, 4, "Расстояние между шарнирами B и C шатуна 2:"}},
       .prompt = "BC = ",
       .row = 15,
       .col = 55,
       .index = kBC5},
      {.texts = {{16, 4, "Расстояние между шарниром B и центром"}, {17, 25, "тяжести шатуна 2:"}},
       .prompt = "BS2 = ",
       .row = 17,
       .col = 54,
       .index = kBS2},
      {.texts = {{18, 4, "Абсцисса центра тяжести ползуна 5:"},
                 {20, 16, "внимание: значение XS5 должно быть отрицательным"}},
       .prompt = "XS5 = ",
       .row = 18,
       .col = 54,
       .index = kXS5,
       .rule = {NotPositive,
                {{22, 8, "несмотря на предупреждение, Вы ввели положительное значение XS5 !"},
                 {23, 18, kCorrectIt}}},
       .after = {Erase(20)}},
  };
}

}  // namespace

const DimensionDialogue& Linkage3Dimensions() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The first empty braces are the block's intro: everything on this screen belongs to the opening
  // and is therefore shown again after Y.
  static const DimensionDialogue dialogue{
      .heading = {},
      .blocks = {
          {{}, Opening(2, kOriginAtCrank), Linkage3Fields(), {{21, 24, kDone}}, {23, 24, kCorrectThem}}}};
  return dialogue;
}

// The last field ends on row 20, so the closing text stands on row 22, one lower than for the
// other two linkages.
const DimensionDialogue& Linkage4Dimensions() {
  static const DimensionDialogue dialogue{
      .heading = {},
      .blocks = {{{},
                  Opening(3,
                          "в декартовой системе, начало которой совпадает с осью A вращения "
                          "кулисы 1,"),
                  Linkage4Fields(),
                  {{22, 24, kDone}},
                  {23, 24, kCorrectThem}}}};
  return dialogue;
}

// Takes its questions from the same Linkage4Fields as the dialogue above, so a changed row, prompt
// or index reaches both and the stored order cannot drift apart.
const DimensionDialogue& Linkage4ForceDimensions() {
  static const DimensionDialogue dialogue{
      .heading = {},
      .blocks = {
          {{}, Opening(3, kOriginAtCrank), Linkage4Fields(), {{22, 24, kDone}}, {24, 24, kCorrectThem}}}};
  return dialogue;
}

// The closing text on row 21 relies on the erase that follows XS5; if that field moves or loses
// its erase, check rows 20 to 23 again.
const DimensionDialogue& Linkage5Dimensions() {
  static const DimensionDialogue dialogue{
      .heading = {},
      .blocks = {
          {{}, Opening(2, kOriginAtCrank), Linkage5Fields(), {{21, 24, kDone}}, {23, 24, kCorrectThem}}}};
  return dialogue;
}

}  // namespace calcprog
