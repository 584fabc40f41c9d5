// The dialogues of dynam56, dynam78 and dynam9 as a student meets them:
// typed lines go through a pipe, the output is rebuilt as the 24 x 80
// screen, and the texts are checked at their rows and columns (the screen
// the input left, before the program clears it at its end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi_screen.h"
#include "cp866.h"
#include "dyn59_run.h"

namespace dyn59 {
namespace {

// Runs the linkage programs with typed answers that stop at a chosen point of the dialogue, then
// compares texts on the screen left there. Small builders extend one another, from the file names
// through the dimensions and weights to the inertia entries, so a case adds just the answers its
// own screen needs. The case table pairs those answers with texts that must, or must not, stand at
// given places. The test body runs the program, cuts its output at the wanted moment, replays the
// bytes on an emulated screen and reads the cells back. Answers are taken strictly in order, so
// one missing or extra line shifts all that follow.
struct Placed {
  // Rows count from 1: some cases place text in row 24 of the 24-row screen.
  int row, col;
  // Blanks at either end are part of the expected text and take up cells, so trimming one changes
  // the check.
  std::string text;  // UTF-8
};

// One dialogue and the screen it must leave. The typed lines decide where the dialogue stops, so
// their last entry is normally the answer whose effect is being checked.
struct DialogueCase {
  // Becomes the suffix of the generated test name, so it must be unique in the table and hold
  // letters, digits or underscores.
  const char* name;
  // Chooses the program to run, while the linkage inside dynam56 or dynam78 is chosen by the
  // number typed as the first line. The two may differ: the first case runs the program of No. 5
  // and types 7 to see it refused.
  int mechanism;
  std::vector<std::string> lines;
  std::vector<Placed> shown;
  // Rules a text out at this one place only; the same words elsewhere on the screen go unnoticed.
  // The default lets cases without such texts leave the field out.
  std::vector<Placed> notShown = {};
  // When set, the screen as it stood just before the page that shows this
  // text was cleared (a waiting screen that the calculation passes).
  std::string before = {};
};

// GoogleTest finds this overload by the argument's namespace and prints the case name in failure
// messages; without it the parameter would appear as a dump of raw bytes.
void PrintTo(const DialogueCase& c, std::ostream* out) { *out << c.name; }

// Gives the number of screen cells a text fills, which is not its byte count. Continuation bytes
// have the form 10xxxxxx and are passed over, so "вес", six bytes long, gives 3. This holds
// because each character of these texts takes one byte, and so one cell, in CP866.
int Width(const std::string& utf8) {
  int count = 0;
  for (unsigned char ch : utf8) count += (ch & 0xC0) != 0x80;
  return count;
}

// The first list is taken by value and extended as a copy, so shared lists such as no5 or no8 can
// be passed again and again without growing.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Shared by the refusal screens that use this wording. The inertia screen of No. 5 says it
// differently, and its case spells that text out, so this constant must not replace it there.
const char* kRetry = "исправьте, пожалуйста, ошибку и повторите ввод";

// Removes the final "N" from a dimension list, which leaves the question about corrections
// unanswered and its screen standing. The list must not be empty, since pop_back on an empty
// vector is undefined.
std::vector<std::string> WithoutLast(std::vector<std::string> lines) {
  lines.pop_back();
  return lines;
}

// The lines up to a linkage's dimension screen.
std::vector<std::string> ToDimensions(int mechanism) {
  std::vector<std::string> lines;
  // dynam9 serves a single linkage and opens without asking for a project number. A number sent to
  // it would be read as the answer to its first Y/N question and shift the rest.
  if (mechanism != 9) lines.push_back(std::to_string(mechanism));
  // The order is fixed: Y to go on, the report file, the hand-over file, then N. The next line
  // typed is the first dimension, or the variant number for No. 6.
  return Join(lines, {"Y", "b:\\r.dat", "b:\\h.fpd", "N"});
}

// Up to the weights with the given dimension lines.
std::vector<std::string> ToWeights(int mechanism, const std::vector<std::string>& dims) {
  // The dimension lines must already end with the "N" that declines corrections, as the next
  // entries follow at once. Here 13 positions lie 30 degrees apart, 12 x 30 = 360, so the last
  // repeats the first after a full turn. The resistance loops below type 13 values to match;
  // change the two together.
  return Join(Join(ToDimensions(mechanism), dims), {"120", "1", "13", "30", "N"});
}

// The sample with a flywheel up to the quiz; `deltz` decides whether the
// fluctuation obtained exceeds the one prescribed.
std::vector<std::string> ToQuiz(int mechanism, float deltz) {
  // Works on a fresh copy of the sample, so the changes made here reach no other case.
  Case59 c = Sample(mechanism);
  c.JM = 50;
  // The cases use 0.0001, which the fluctuation exceeds, making "1" (increase JM) the right
  // answer, and 0.9, which it stays under, making "2" right. The answer is not included; a case
  // that wants the reply screen appends it.
  c.DELTZ = deltz;
  return InputLines(c);
}

// The sample with a resistance so large that steady motion is impossible
// (one of the two signs stops the machine in its first half turn).
std::vector<std::string> ToStop(int mechanism, float sign) {
  // The sign that stops the machine depends on the linkage: the cases pass -1 for No. 5 and +1 for
  // No. 8 and No. 9.
  Case59 c = Sample(mechanism);
  // Replaces the sample's resistances with 13 equal ones of a million newtons, one for each
  // position.
  c.PC.assign(13, sign * 1.0e6f);
  return InputLines(c);
}

// Builds the table on each call. The shared answer lists come first and are complete, each ending
// with its "N"; a case that wants an earlier screen shortens the list or types its own. The
// lambdas capture by reference, which holds because they are called before the function returns.
std::vector<DialogueCase> Cases() {
  const std::string analysis = "АНАЛИЗ  ПОЛУЧЕННЫХ  РЕЗУЛЬТАТОВ";
  const std::string jmEntry = "Момент инерции JM дополнительного маховика,";
  // No. 5 with XD = 0.3, AB = 0.1, BC = 0.2: G2 strictly between 18 and 36.
  const std::vector<std::string> no5 = {"0.3", "0", "-0.3", "0.1", "0.02", "0.2", "0.1", "-0.3", "N"};
  // No. 5 with AB = 0.2, G1 = 6: JS1 strictly between about 0.002446 and 0.003058.
  const auto no5ToInertia = [&] {
    // Types its own dimensions instead of no5, because AB is 0.2 here and not 0.1. The limits
    // quoted above follow from 6 x 0.2 x 0.2 / 9.81 = 0.02446, divided by 10 and by 8. The cases
    // try 0.0025 inside them, and 0.0024 and 0.0031 just outside.
    auto lines = Join(ToWeights(5, {"0.3", "0", "-0.3", "0.2", "0.02", "0.2", "0.1", "-0.3", "N"}),
                      {"6", "30", "6", "6", "1", "N"});
    // One resistance for each of the 13 positions; the "N" after the loop declines corrections, so
    // the next line typed is JS1.
    for (int i = 0; i < 13; ++i) lines.push_back("10");
    lines.push_back("N");
    return lines;
  };
  // The leading "1" is the variant number, which the dialogue of No. 6 asks before the dimensions;
  // AB = 0.1 comes after it. The zero that follows is AS1, which must be 0 because the crank's
  // centre of mass lies on axis A: 0.0001 is already refused.
  const std::vector<std::string> no6 = {"1", "0.1", "0", "0.5", "0.25", "0.3", "0.4", "0.2", "0.5", "N"};
  // No. 7 with OA = 0.1.
  const std::vector<std::string> no7 = {"0.1", "0", "0.4", "0.2", "-0.2", "N"};
  // No. 8 with OA = 0.1, OB = -0.2, BC = 0.3.
  const std::vector<std::string> no8 = {"0.1", "0", "-0.2", "0.3", "0.15", "N", "0.3", "0.15", "-0.3", "N"};
  // Unlike no5ToInertia, this goes one entry further and types an accepted JS1, so the value a
  // case appends is JS3. The sleeve 2 has no inertia row of its own.
  const auto no8ToInertia = [&] {
    // The second weight must be 0, as this linkage's sleeve is weightless and 0.1 is refused. The
    // third, 18.2, lies close under the upper limit: 18.4 is refused.
    auto lines = Join(ToWeights(8, no8), {"3", "0", "18.2", "9", "15", "N"});
    for (int i = 0; i < 13; ++i) lines.push_back("10");
    lines.push_back("N");
    return Join(lines, {"0.00034"});  // JS1: 0.01 x 3 / g / 9 is about 0.00034
  };
  // No. 9 with OA = 0.1, AB = 0.3, BD = 0.1.
  const std::vector<std::string> no9 = {"0.1", "0.03", "0.4", "0.3", "0.3", "0.15", "N",
                                        "0.1", "0.15", "0.4", "0.2", "0.2", "N"};
  // A refused value is the last line typed, so its message is still on the screen when input ends;
  // a further line would answer the retry. Limits are tried from both sides: XE = 0 passes and 0.1
  // does not, G2 = 12 passes for No. 9 and 12.13 does not. Several headings mix Latin letters with
  // Cyrillic ones of the same shape, as in "HAЧИHAEM". Copy them and do not retype them: a retyped
  // text fails where it must be shown and passes unnoticed where it must be absent.
  return {
      // --- dynam56 ---
      {"No5ProjectNumberSevenRefused",
       5,
       {"7"},
       {{7, 21, "ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ"},
        {9, 14, "(только для 5-го и 6-го вариантов курсового проекта!)"},
        {16, 14, "Внимание: Вы ввели НЕВЕРНЫЙ номер курсового проекта !"},
        {17, 18, kRetry}}},
      {"No5TitleAndFileNames",
       5,
       {"5", "Y", "b:\\r.dat"},
       {{4, 28, "(например, b:\\din5_3.dat):"}, {10, 28, "(например, b:\\din5_3.fpd):"}}},
      {"No5Leaving",
       5,
       {"5", "N"},
       {{2, 17, "ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No.5"}, {23, 56, "С наилучшими пожеланиями,"}}},
      {"No5DimensionScreen",
       5,
       Join(ToDimensions(5), {"0.3", "0"}),
       {{2, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"},
        {5, 2, "в декартовой системе, начало которой совпадает с осью A вращения кривошипа 1,"},
        {8, 4, "Координаты неподвижного шарнира A:                 XA = 0.;  YA = 0."},
        {9, 4, "Абсцисса неподвижного шарнира D:"},
        {9, 55, "XD = 0.3"},
        {10, 55, "YD = 0"},
        {11, 4, "Абсцисса вертикальной оси перемещения ползуна 5:"},
        {13, 16, "внимание: значение XE должно быть отрицательным"}}},
      {"No5PositiveXERefused",
       5,
       Join(ToDimensions(5), {"0.3", "0", "0.1"}),
       {{15, 9, "несмотря на предупреждение, Вы ввели положительное значение XE !"}, {16, 18, kRetry}}},
      {"No5ZeroXEAccepted",
       5,
       Join(ToDimensions(5), {"0.3", "0", "0"}),
       {{12, 4, "Длина кривошипа 1:"}},
       {{13, 16, "внимание"}, {15, 9, "несмотря"}}},
      {"No5PositiveXS5Refused",
       5,
       Join(ToDimensions(5), {"0.3", "0", "-0.3", "0.1", "0.02", "0.2", "0.1", "0.5"}),
       {{20, 16, "внимание: значение XS5 должно быть отрицательным"},
        {22, 8, "несмотря на предупреждение, Вы ввели положительное значение XS5 !"},
        {23, 18, kRetry}}},
      {"No5DimensionsDone",
       5,
       Join(ToDimensions(5), {"0.3", "0", "-0.3", "0.1", "0.02", "0.2", "0.1", "0"}),
       {{18, 54, "XS5 = 0"},
        {21, 24, "Ввод размеров механизма закончен."},
        {23, 24, "Будете их корректировать? (Y/N) "}},
       {{20, 16, "внимание"}}},
      {"No5WeightsAccepted",
       5,
       Join(ToWeights(5, no5), {"3", "18.1", "3", "3", "1"}),
       {{6, 23, "вес шатуна 2:"},
        {8, 23, "вес кулисы 3:"},
        {12, 23, "вес ползуна 5:"},
        {14, 18, "Будете корректировать веса звеньев ? (Y/N) "}}},
      {"No5RodWeightAboveTwiceRefused",
       5,
       Join(ToWeights(5, no5), {"3", "36.5"}),
       {{8, 16, "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !"}, {9, 18, kRetry}}},
      {"No5CrankInertiaInsideAccepted",
       5,
       Join(no5ToInertia(), {"0.0025"}),
       {{4, 8, "Центральный момент инерции кривошипа 1  (кг.м^2)  :"},
        {6, 8, "Центральный момент инерции шатуна 2  (кг.м^2)     :"}},
       {{6, 13, "значение"}}},
      {"No5CrankInertiaBelowRefused",
       5,
       Join(no5ToInertia(), {"0.0024"}),
       {{6, 13, "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !"},
        {7, 23, "исправте ошибку и повторите ввод"}}},
      {"No5CrankInertiaAboveRefused",
       5,
       Join(no5ToInertia(), {"0.0031"}),
       {{6, 13, "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !"}}},
      {"No5QuizFootnote",
       5,
       ToQuiz(5, 0.0001f),
       {{2, 25, analysis},
        {23, 2, "(если хотите перейти к следующему этапу расчета или завершить его, нажмите 3)"},
        {22, 28, "Нажмите либо 1, либо 2   "}}},
      {"No5StopScreen",
       5,
       ToStop(5, -1.0f),
       {{2, 34, " S T O P  !"},
        {8, 33, "ВЫ  МОЖЕТЕ :"},
        {20, 22, "- завершить расчет              - 3."},
        {22, 23, "Нажмите либо 1, либо 2, либо 3   "}}},
      {"No6VariantAndCrankCentre",
       6,
       Join(ToDimensions(6), {"8", "0.1", "0.0001"}),
       {{8, 18, "Bведите номер варианта исходных данных NV = 8"},
        {10, 4, "Координаты неподвижного шарнира A:                 XA = 0.;  YA = 0."},
        {13, 25, "масс кривошипа 1:"},
        {15, 12, "внимание: в задании указано, что центр масс S1 кривошипа 1"},
        {16, 27, "лежит на оси A его вращения"},
        {18, 11, "несмотря на предупреждение, Вы ввели НЕВЕРНОЕ значение AS1 !"},
        {19, 18, kRetry}}},
      {"No6CrankCentreOnTheAxisAccepted",
       6,
       Join(ToDimensions(6), {"1", "0.1", "0"}),
       {{14, 4, "Длина шатуна 2:"}},
       {{15, 12, "внимание"}, {18, 11, "несмотря"}}},
      {"No6DimensionsDone",
       6,
       Join(ToDimensions(6), WithoutLast(no6)),
       {{21, 4, "Абсцисса вертикальной оси перемещения ползуна 5:"},
        {21, 55, "XF = 0.5"},
        {23, 24, "Ввод размеров механизма закончен."},
        {24, 24, "Будете их корректировать? (Y/N) "}}},
      {"No6SliderWeightOfTheCrankRefused",
       6,
       Join(ToWeights(6, no6), {"3", "15", "3", "12", "3"}),
       {{8, 23, "вес коромысла 3:"}, {14, 16, "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !"}}},
      {"No6QuizTooLargeAndIncreaseIsRight",
       6,
       Join(ToQuiz(6, 0.0001f), {"1"}),
       {{2, 31, "ОТВЕТ  ПРАВИЛЬНЫЙ !"}, {7, 22, "ПРЕВЫШАЕТ его заданное значение DELTZ"}, {16, 8, jmEntry}}},
      // --- dynam78 ---
      {"No7ProjectNumberSixRefused",
       7,
       {"6"},
       {{9, 14, "(только для 7-го и 8-го вариантов курсового проекта!)"},
        {16, 14, "Внимание: Вы ввели НЕВЕРНЫЙ номер курсового проекта !"}}},
      {"No7Title", 7, {"7", "N"}, {{2, 17, "ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No.7"}}},
      {"No7FileNames",
       7,
       {"7", "Y", "b:\\r.dat"},
       {{4, 28, "(например, b:\\din7_1.dat):"}, {10, 28, "(например, b:\\din7_1.fpd):"}}},
      {"No7CrankCentreOffTheAxisRefused",
       7,
       Join(ToDimensions(7), {"0.1", "0.001"}),
       {{3, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"},
        {5, 2, "в декартовой системе, начало которой совпадает с осью O вращения кривошипа 1,"},
        {8, 4, "Координаты неподвижного шарнира O:                 XO = 0.;  YO = 0."},
        {11, 55, " OA=  0.1"},
        {13, 24, "тяжести ползуна 1:"},
        {15, 16, "Внимание: центр тяжести шатуна 1 находится"},
        {18, 7, "несмотря на предупреждение, Вы ввели неправильное значение OS1 ! "},
        {19, 16, kRetry}}},
      {"No7CrankCentreOnTheAxisAccepted",
       7,
       Join(ToDimensions(7), {"0.1", "0"}),
       {{15, 4, "Длина шатуна 2:"}},
       {{16, 14, "на его оси"}}},
      {"No7PositiveXARefused",
       7,
       Join(ToDimensions(7), {"0.1", "0", "0.4", "0.2", "0.1"}),
       {{19, 32, "ползуна 5:"},
        {21, 16, "Внимание: значение XA должно быть отрицательным"},
        {23, 9, "несмотря на предупреждение, Вы ввели положительное значение XA !"},
        {24, 18, kRetry}}},
      {"No7ZeroXAAccepted",
       7,
       Join(ToDimensions(7), {"0.1", "0", "0.4", "0.2", "0"}),
       {{21, 24, "Ввод размеров механизма закончен."}, {23, 24, "Будете их корректировать? (Y/N) "}},
       {{21, 16, "Внимание"}}},
      {"No7WeightsAtTheirBands",
       7,
       Join(ToWeights(7, no7), {"3", "12", "1.5", "6", "6"}),
       {{8, 23, "вес кулисы 3:"},
        {10, 23, "вес ползуна 4:"},
        {14, 18, "Будете корректировать веса звеньев ? (Y/N) "}}},
      {"No7CrankWeightAtOnePerCentAboveRefused",
       7,
       Join(ToWeights(7, no7), {"3.03"}),
       {{6, 15, "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !"}}},
      {"No7BlockWeightOutsideItsBandRefused",
       7,
       Join(ToWeights(7, no7), {"3", "12", "1.52"}),
       {{10, 16, "значение веса кулисы 3 рассчитано Вами НЕВЕРНО !"}}},
      {"No7SliderFourOutsideItsBandRefused",
       7,
       Join(ToWeights(7, no7), {"3", "12", "1.5", "5.9"}),
       {{12, 16, "значение веса ползуна 4 рассчитано Вами НЕВЕРНО !"}}},
      {"No7WaitingScreenStartsTheCount",
       7,
       FinishedRun(Sample(7)),
       {{2, 33, "HAЧИHAEM CЧET !"}, {4, 15, " (идет расчет кинематических параметров механизма) "}},
       {},
       "(идет расчет параметров динамической модели машины)"},
      {"No7QuestionToStartAgainHasOneBlank",
       7,
       FinishedRun(Sample(7)),
       {{19, 13, "Хотите повторить расчет с начала? - Y, завершить - N: N"},
        {21, 22, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *"}}},
      {"No7QuizSmallAndDecreaseIsRight",
       7,
       Join(ToQuiz(7, 0.9f), {"2"}),
       {{2, 31, "ОТВЕТ  ПРАВИЛЬНЫЙ !"},
        {7, 20, "НЕ ПРЕВЫШАЕТ его заданное значение DELTZ"},
        {15, 22, "повторить расчет - Y, завершить - N:  "}}},
      {"No8PositiveOBRefused",
       8,
       Join(ToDimensions(8), {"0.1", "0", "0.2"}),
       {{5, 9, "Внимание: координаты точек механизма задаются с учетом их знака"},
        {13, 24, "тяжести кривошипа 1:"},
        {17, 16, "Внимание: значение OB должно быть отрицательным"},
        {19, 9, "несмотря на предупреждение, Вы ввели положительное значение OB !"},
        {20, 17, kRetry}}},
      {"No8CrankCentreOffTheAxisRefused",
       8,
       Join(ToDimensions(8), {"0.1", "0.01"}),
       {{15, 16, "Внимание: центр тяжести кривошипа 1 находится на оси,"},
        {18, 9, "несмотря на предупреждение, Вы ввели неправильное значение OS1 !"},
        {19, 18, kRetry}}},
      {"No8FirstScreenDone",
       8,
       Join(ToDimensions(8), {"0.1", "0", "-0.2", "0.3", "0.15"}),
       {{20, 35, "  кулисы 3:"}, {22, 15, "Будете корректировать введенные размеры? (Y/N) "}}},
      {"No8SecondScreenPositiveARefused",
       8,
       Join(ToDimensions(8), {"0.1", "0", "-0.2", "0.3", "0.15", "N", "0.3", "0.15", "0.1"}),
       {{3, 15, "     ПРОДОЛЖЕНИЕ BBОДА PAЗMEPОВ MEXAHИЗMA."},
        {12, 4, "Длина шатуна 4:"},
        {18, 18, "   оси перемещения шатуна 5:"},
        {20, 16, "Внимание: значение A должно быть отрицательным"},
        {22, 9, "несмотря на предупреждение, Вы ввели положительное значение A !"},
        {23, 16, kRetry}},
       {{11, 4, "Длина кривошипа 1:"}}},
      {"No8SecondScreenDone",
       8,
       Join(ToDimensions(8), WithoutLast(no8)),
       {{21, 21, "Ввод размеров механизма закончен."},
        {23, 13, "Будете корректировать введенные размеры? (Y/N) "}}},
      {"No8BlockWithAWeightRefused",
       8,
       Join(ToWeights(8, no8), {"3", "0.1"}),
       {{6, 23, "вес кулисы 2:"}, {8, 16, "значение веса кулисы 2 рассчитано Вами НЕВЕРНО !"}}},
      {"No8RockerWeightsAtTheEdgesOfItsBand",
       8,
       Join(ToWeights(8, no8), {"3", "0", "18.4"}),
       {{10, 15, "значение веса коромысла 3 рассчитано Вами НЕВЕРНО !"}}},
      {"No8WeightsAccepted",
       8,
       Join(ToWeights(8, no8), {"3", "0", "18.2", "9", "15"}),
       {{14, 18, "Будете корректировать веса звеньев ? (Y/N) "}},
       {{8, 16, "значение"}, {10, 15, "значение"}}},
      {"No8ResistanceHeading",
       8,
       Join(ToWeights(8, no8), {"3", "0", "18.2", "9", "15", "N"}),
       {{2, 18, "BBEДИTE ЗНАЧЕНИЯ СИЛЫ ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ"},
        {3, 18, "ДЛЯ КАЖДОГО ПОЛОЖЕНИЯ МЕХАНИЗМА  (в ньютонах)"}}},
      {"No8RockerInertiaInsideAccepted",
       8,
       Join(no8ToInertia(), {"0.08"}),
       {{5, 8, "Центральный момент инерции коромысла 3  (кг.м^2)  :"},
        {6, 8, "Центральный момент инерции шатуна 4  (кг.м^2)     :"}},
       {{7, 13, "значение"}}},
      {"No8RockerInertiaBelowRefused",
       8,
       Join(no8ToInertia(), {"0.074"}),
       {{7, 13, "значение момента инерции JS3 рассчитано Вами НЕВЕРНО !"}, {8, 18, kRetry}}},
      {"No8RockerInertiaAboveRefused",
       8,
       Join(no8ToInertia(), {"0.101"}),
       {{7, 13, "значение момента инерции JS3 рассчитано Вами НЕВЕРНО !"}}},
      {"No8WaitingScreenHasNoBanner",
       8,
       FinishedRun(Sample(8)),
       {{2, 34, "Ж Д И Т Е !"}},
       {{2, 33, "HAЧИHAEM"}},
       "(идет расчет параметров динамической модели машины)"},
      {"No8StopScreen",
       8,
       ToStop(8, 1.0f),
       {{2, 34, " S T O P  !"}, {18, 22, "- установить маховик            - 1;"}}},
      // --- dynam9 ---
      {"No9TitleWithoutProjectNumber",
       9,
       {"N"},
       {{2, 17, "ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No.9"},
        {19, 25, "продолжить - Y, выход - N  N"},
        {23, 56, "С наилучшими пожеланиями,"}},
       {{7, 21, "ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ"}}},
      {"No9FileNames",
       9,
       {"Y", "b:\\r.dat"},
       {{4, 28, "(например, b:\\din9_1.dat):"}, {10, 28, "(например, b:\\din9_1.fpd):"}}},
      {"No9FirstBlock",
       9,
       Join(ToDimensions(9), {"0.1", "-0.03", "0.4", "0.3", "0.3", "0.15"}),
       {{3, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"},
        {9, 4, "Координаты неподвижного шарнира O:                 XO = 0.;  YO = 0."},
        {11, 55, " OA =  0.1"},
        {13, 24, "тяжести ползуна 1:"},
        {13, 55, "OS1 =  -0.03"},
        {15, 4, "Абсцисса неподвижного шарнира C :"},
        {20, 4, "Расстояние  от  шарниром  C  до  центра"},
        {21, 55, "CS3 =  0.15"},
        {23, 16, " Будете корректировать введенные размеры? (Y/N) "}}},
      {"No9SecondBlock",
       9,
       Join(ToDimensions(9), WithoutLast(no9)),
       {{3, 21, "ПРОДОЛЖЕНИЕ BBОДА PAЗMEPОВ MEXAHИЗMA."},
        {11, 4, "Расстояние между шарнирами B и D :"},
        {12, 4, "Расстояние от шарниром  A  до центра"},
        {19, 32, "  ползуна 5:"},
        {19, 55, "  A =  0.2"},
        {21, 24, "Ввод размеров механизма закончен."},
        {23, 16, " Будете корректировать введенные размеры? (Y/N) "}},
       {{21, 24, "тяжести коромысла 3:"}}},
      {"No9WeightsAccepted",
       9,
       Join(ToWeights(9, no9), {"3", "12", "9", "12", "18"}),
       {{14, 18, "Будете корректировать веса звеньев ? (Y/N) "}}},
      {"No9CouplerWeightOutsideItsBandRefused",
       9,
       Join(ToWeights(9, no9), {"3", "12.13"}),
       {{8, 16, "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !"}}},
      {"No9SliderWeightOutsideItsBandRefused",
       9,
       Join(ToWeights(9, no9), {"3", "12", "9", "12", "18.2"}),
       {{14, 16, "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !"}}},
      {"No9InertiaRows",
       9,
       [&] {
         // Built in a lambda called on the spot, since the 13 resistances need a loop in the
         // middle of a braced list. Typing goes on through the inertia rows: JS1 to JS3 are near
         // their references, for instance 0.16 x 12 / 9.81 / 9 = 0.0217 with 0.16 = (AB + BD)
         // squared, and JS4 = 1 is far off, so just the last row is refused.
         auto lines = Join(ToWeights(9, no9), {"3", "12", "9", "12", "18", "N"});
         for (int i = 0; i < 13; ++i) lines.push_back("10");
         lines.push_back("N");
         // The references of JS1, JS2, JS3: 0.01 x 3, 0.16 x 12, 0.09 x 9 (/ g / 9).
         return Join(lines, {"0.00034", "0.0217", "0.0092", "1"});
       }(),
       {{4, 8, "Центральный момент инерции кривошипа 1  (кг.м^2)  :"},
        {5, 8, "Центральный момент инерции шатуна 2  (кг.м^2)  :"},
        {6, 8, "Центральный момент инерции коромысла 3  (кг.м^2)  :"},
        {7, 8, "Центральный момент инерции шатуна 4  (кг.м^2)     :"},
        {9, 13, "значение момента инерции JS4 рассчитано Вами НЕВЕРНО !"},
        {10, 18, kRetry}}},
      {"No9WaitingScreenStartsTheCount",
       9,
       FinishedRun(Sample(9)),
       {{2, 33, "HAЧИHAEM CЧET !"}},
       {},
       "(идет расчет параметров динамической модели машины)"},
      {"No9StopScreen",
       9,
       ToStop(9, 1.0f),
       {{2, 34, " S T O P  !"}, {19, 22, "- уменьшить силу сопротивления  - 2;"}}},
      {"No9QuizWrongAnswer",
       9,
       Join(ToQuiz(9, 0.0001f), {"2"}),
       {{2, 32, "ОТВЕТ  НЕВЕРНЫЙ !"},
        {10, 8, "УВЕЛИЧИТЬ значение момента инерции JM маховика и повторить расчет."}}},
  };
}

// The screen bytes the rebuilt screen is made of.
std::string ScreenBytes(const ProgramRun& run, const std::string& before) {
  const std::string& screen = run.screen;
  // Used for waiting screens, which the calculation passes without a pause and which are long gone
  // when the program ends.
  if (!before.empty()) {
    // The output is in CP866, so the UTF-8 text has to be converted before its bytes can be found.
    // The first occurrence counts.
    const std::size_t at = screen.find(cp866::FromUtf8(before));
    // With the marker text absent, the whole output is replayed, and the case is judged on the
    // screen it leaves at the very end.
    if (at == std::string::npos) return screen;
    // Looks back from the text to the clearing that opened its page and cuts there, so what
    // remains is the page before it. For No. 7 the marker belongs to the dynamic model's page, and
    // the screen checked is the earlier one about the kinematic parameters. If nothing was cleared
    // before the text, the cut falls at the text itself.
    const std::size_t page = screen.rfind("\x1b[2J", at);
    return screen.substr(0, page == std::string::npos ? at : page);
  }
  // The last of these colour resets marks where the closing clean-up begins. Searching from the
  // end matters, because a cut at an earlier one would lose the pages drawn after it. Without any,
  // the output is used whole.
  const std::size_t at = screen.rfind("\x1b[37;40;0m");
  return at == std::string::npos ? screen : screen.substr(0, at);
}

// Carries no state of its own; the run and the emulated screen are made anew inside each test.
class Dialogue : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(Dialogue, ShowsItsTextsWhereTheyBelong) {
  const DialogueCase& c = GetParam();
  // An empty path means the program is not there to run, so the case is reported as skipped and
  // not as failed.
  if (ProgramOf(c.mechanism).empty()) GTEST_SKIP() << "program not built";
  const ProgramRun run = RunLinkage(c.mechanism, c.lines);
  // Input that ends in the middle of a dialogue must still give a normal exit. EXPECT and not
  // ASSERT lets the text checks go on, so a bad exit status comes with the screen as well.
  EXPECT_EQ(run.exitStatus, 0);
  tests::AnsiScreen screen;
  screen.FeedCp866(ScreenBytes(run, c.before));
  for (const Placed& p : c.shown) {
    // Reads exactly as many cells as the text fills, so whatever stands to its right does not
    // matter. On a mismatch the whole screen is printed, which shows whether the text moved or is
    // missing.
    EXPECT_EQ(screen.Text(p.row, p.col, Width(p.text)), p.text)
        << "row " << p.row << ", column " << p.col << "\n"
        << screen.Dump();
  }
  // Passes as soon as one cell differs, so this check is meaningful only while the row, column and
  // wording match those of the message being ruled out. Most of these are warnings that another
  // case expects at the same place.
  for (const Placed& p : c.notShown) {
    EXPECT_NE(screen.Text(p.row, p.col, Width(p.text)), p.text)
        << "row " << p.row << ", column " << p.col << "\n"
        << screen.Dump();
  }
}

// Cases() is evaluated when the tests are registered, and the case name replaces the default
// numeric suffix, so a single dialogue can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Linkages, Dialogue, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dyn59
