// The dialogue of dynam34 as a student meets it: typed lines go through a
// pipe, the output is rebuilt as the 24 x 80 screen, and the texts are
// checked at their rows and columns (the screen left when the input ends,
// before the program clears it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi_screen.h"
#include "cp866.h"
#include "dynam_run.h"

namespace dyntest {
namespace {

// Row and column count from 1: the last line of the farewell stands at row 24 of the 24-row
// screen.
struct Placed {
  int row, col;
  std::string text;  // UTF-8
};

// The lines stop right after the answer under test, so the screen left behind is the one that this
// answer led to. No case sets exitStatus, so the program is expected to end with 0 even when its
// input stops in the middle of a question. notShown comes after shown so that most cases can leave
// it out.
struct DialogueCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<Placed> shown;
  std::vector<Placed> notShown = {};
  int exitStatus = 0;
};

// GoogleTest finds this overload through the namespace of its argument and prints the name in
// failure messages in place of a dump of the struct's bytes.
void PrintTo(const DialogueCase& c, std::ostream* out) { *out << c.name; }

// Counts the bytes that do not have the form 10xxxxxx, that is, one for each character. A Cyrillic
// letter takes two bytes in UTF-8 but one column on the screen, so "вес" has 6 bytes and a width
// of 3. The size of the string would read too many columns and no comparison of Russian text could
// succeed.
int Width(const std::string& utf8) {
  int count = 0;
  for (unsigned char ch : utf8) count += (ch & 0xC0) != 0x80;
  return count;
}

// The first list is taken by value and extended, so the caller's list stays as it was and calls
// can be nested.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Wherever a case checks this line, it stands at column 18, one row below the message that names
// the error.
const char* kRetry = "исправьте, пожалуйста, ошибку и повторите ввод";

// The lines up to the dimension screen of No. 3 (names kept, no correction).
std::vector<std::string> ToDimensions(int mechanism) {
  // The answers are the project number, Y to go on from the title, the report name, the hand-over
  // name and N to correcting the names. A case that adds lines therefore starts with the first
  // dimension.
  return {std::to_string(mechanism), "Y", "b:\\r.dat", "b:\\h.fpd", "N"};
}

// No. 3 with AB = 0.1 (the weights' reference 30 x AB = 3), up to the weights.
std::vector<std::string> No3ToWeights() {
  // The eight dimensions follow the order of SampleNo3: XC, YC, XE, AB, CD, CS3, DE, DS4. With AB
  // = 0.1, CD = 0.5 and DE = 0.2 the references by the formulas of that sample are 3, 3, 15, 6 and
  // 6, which are the weights typed in the accepted case. After the N come N1, T, S and DFI with
  // their own N. Changing a length here moves the limits that the weight cases probe.
  return Join(ToDimensions(3),
              {"-0.1", "0.35", "0", "0.1", "0.5", "0.25", "0.2", "0.1", "N", "120", "1", "13", "30", "N"});
}

// No. 4 with XC = 0.2 and CB = 0.1, up to the weights.
std::vector<std::string> No4ToWeights() {
  // The order is that of SampleNo4: XC, YC, YD, AS1, CB, CS3, BD, BS4. The bound for link 1 is 30
  // x (XC + CB) = 30 x 0.3 = 9, and the cases expect 9 itself to be refused and 9.01 to pass. For
  // link 2 the reference is 0.5 x 30 x CB = 1.5, so 1.48 lies about 1.3 per cent below it.
  return Join(ToDimensions(4),
              {"0.2", "0", "0.1", "0.1", "0.1", "0.05", "0.5", "0.25", "N", "120", "1", "13", "30", "N"});
}

// The sample No. 3 with a resistance so large that steady motion is impossible.
std::vector<std::string> No3ToStop() {
  // assign replaces all the forces but keeps their number at S, so the lines after them still meet
  // their own questions. JM stays 0, so answer 1 on the stop screen asks for a flywheel that has
  // not been typed before.
  Case c = SampleNo3();
  c.PC.assign(c.S, 100000.0f);
  return InputLines(c);
}

// The sample No. 3 with a flywheel, up to the quiz; `deltz` decides whether
// the fluctuation obtained exceeds the prescribed one.
std::vector<std::string> No3ToQuiz(float deltz) {
  // A JM above 0 matters beyond the quiz: after answer 3 the program then puts the tuning
  // question, which needs a line of its own. The cases use 0.0001 for a fluctuation above the
  // prescribed one and 0.9 for one below it.
  Case c = SampleNo3();
  c.JM = 0.5f;
  c.DELTZ = deltz;
  return InputLines(c);
}

// The cases follow the order of the dialogue, from the project number to the farewell. Refusals
// are mostly paired with an accepted value close to the limit, so that a check that has become too
// strict shows up as well as one that has become too loose.
std::vector<DialogueCase> Cases() {
  const std::string analysis = "АНАЛИЗ  ПОЛУЧЕННЫХ  РЕЗУЛЬТАТОВ";
  // Whether an answer is right depends on DELTZ as well as on the key. With 0.0001 answer 1
  // (increase JM) is right and 2 is wrong; with 0.9 it is the other way round. The two headings
  // also start at different columns, 31 and 32.
  const std::string right = "ОТВЕТ  ПРАВИЛЬНЫЙ !";
  const std::string wrong = "ОТВЕТ  НЕВЕРНЫЙ !";
  // The stop screen and the quiz lead to the same question, so the cases expect it at row 16,
  // column 8 on both ways.
  const std::string jmEntry = "Момент инерции JM дополнительного маховика,";
  // The full-turn cases rest on (S - 1) x DFI = 360. 13 positions of 30 and 37 of 10 satisfy it,
  // while 13 of 29.9 give only 358.8. 73 positions of 5 do make 360 but are expected to be refused
  // with the same message, because their number is too large. The weights of No. 3 are probed at 1
  // per cent: 3.03 and 2.97 against a reference of 3 must both be refused.
  return {
      {"ProjectNumberTwoRefused",
       {"2"},
       {{7, 21, "ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ"},
        {9, 14, "(только для 3-го и 4-го вариантов курсового проекта!)"},
        {14, 20, "Bведите номер курсового проекта:  N kp = "},
        {16, 14, "Внимание: Вы ввели НЕВЕРНЫЙ номер курсового проекта !"},
        {17, 18, kRetry}}},
      {"ProjectNumberFiveRefused",
       {"5"},
       {{16, 14, "Внимание: Вы ввели НЕВЕРНЫЙ номер курсового проекта !"}}},
      {"TitleOfNo4AndLeaving",
       {"4", "N"},
       {{2, 17, "ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No.4"},
        {8, 30, "В Н И М А Н И Е !"},
        {19, 25, "продолжить - Y, выход - N  N"},
        {23, 56, "С наилучшими пожеланиями,"}},
       {{21, 22, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *"}}},
      {"FileNames",
       {"3", "Y", "b:\\r.dat"},
       {{3, 19, "ВВЕДИТЕ имя файла для сохранения результатов"},
        {4, 28, "(например, b:\\din3_4.dat):"},
        {10, 28, "(например, b:\\din3_4.fpd):"},
        {8, 7, "ВВЕДИТЕ имя вспомогательного файла с расширением \"fpd\" для передачи"},
        {6, 35, "b:\\r.dat"}}},
      {"EmptyFileNameRefused",
       {"3", "Y", ""},
       {{6, 35, ""}, {3, 19, "ВВЕДИТЕ имя файла для сохранения результатов"}},
       {{8, 7, "ВВЕДИТЕ имя вспомогательного файла"}}},
      {"AuthorsLineAtTheFileNameIsNoName",
       {"3", "Y", "$", "b:\\r.dat"},
       {{8, 7, "ВВЕДИТЕ имя вспомогательного файла"}},
       {{20, 14, "Будете корректировать введенные имена файлов"}}},
      {"HandOverNameEqualToReportNameRefused",
       {"3", "Y", "b:\\x.dat", "B:\\X.DAT"},
       {{18, 6, "Имя вспомогательного файла совпадает с именем файла результатов !"}, {19, 18, kRetry}}},
      {"PositiveXCRefused",
       Join(ToDimensions(3), {"0.001"}),
       {{12, 16, "внимание: значение XC должно быть отрицательным"},
        {14, 9, "несмотря на предупреждение, Вы ввели положительное значение XC !"},
        {15, 18, kRetry}}},
      {"ZeroXCAccepted",
       Join(ToDimensions(3), {"0"}),
       {{11, 4, "Ордината неподвижного шарнира C:"}},
       {{14, 9, "несмотря"}, {12, 16, "внимание"}}},
      {"DirectionHalfRefused",
       Join(ToDimensions(3), {"-0.1", "0.35", "0", "0.1", "0.5", "0.25", "0.2", "0.1", "N", "120", "0.5"}),
       {{13, 24, "Вы ввели неправильное значение T !"}, {14, 18, kRetry}}},
      {"DirectionTwoRefused",
       Join(ToDimensions(3), {"-0.1", "0.35", "0", "0.1", "0.5", "0.25", "0.2", "0.1", "N", "120", "2"}),
       {{13, 24, "Вы ввели неправильное значение T !"}}},
      {"StepNotAFullTurnRefused",
       Join(ToDimensions(3),
            {"-0.1", "0.35", "0", "0.1", "0.5", "0.25", "0.2", "0.1", "N", "120", "-1", "13", "29.9"}),
       {{22, 1, "заданные Вами значения S и DFI не соответствуют полному обороту входного звена!"},
        {23, 18, kRetry}}},
      {"MorePositionsThanTheTablesRefused",
       Join(ToDimensions(3),
            {"-0.1", "0.35", "0", "0.1", "0.5", "0.25", "0.2", "0.1", "N", "120", "1", "73", "5"}),
       {{22, 1, "заданные Вами значения S и DFI не соответствуют полному обороту входного звена!"}}},
      {"ThirtySevenPositionsAccepted",
       Join(ToDimensions(3),
            {"-0.1", "0.35", "0", "0.1", "0.5", "0.25", "0.2", "0.1", "N", "120", "1", "37", "10"}),
       {{23, 11, "Будете корректировать параметры  N1,  T,  S  и  DFI ? (Y/N) "}},
       {{22, 1, "заданные"}}},
      {"WeightsAtTheirReferencesAccepted",
       Join(No3ToWeights(), {"3", "3", "15", "6", "6"}),
       {{2, 16, "BBEДИTE ЗНАЧЕНИЯ СИЛ ТЯЖЕСТИ ЗВЕНЬЕВ В НЬЮТОНАХ"},
        {4, 23, "вес кривошипа 1:"},
        {12, 23, "вес ползуна 5:"},
        {14, 18, "Будете корректировать веса звеньев ? (Y/N) "}},
       {{14, 16, "значение"}}},
      {"SliderWeightOfTheCrankRefused",
       Join(No3ToWeights(), {"3", "3", "15", "6", "3"}),
       {{14, 16, "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !"}, {15, 18, kRetry}}},
      {"WeightAtOnePerCentAboveRefused",
       Join(No3ToWeights(), {"3.03"}),
       {{6, 15, "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !"}, {7, 18, kRetry}}},
      {"WeightAtOnePerCentBelowRefused",
       Join(No3ToWeights(), {"3", "2.97"}),
       {{8, 16, "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !"}}},
      {"No4SlottedLinkAboveItsBoundAccepted",
       Join(No4ToWeights(), {"9.01"}),
       {{4, 23, "вес кулисы 1:"}, {6, 23, "вес шатуна 2:"}},
       {{6, 15, "значение"}}},
      {"No4SlottedLinkAtItsBoundRefused",
       Join(No4ToWeights(), {"9"}),
       {{6, 15, "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !"}}},
      {"No4SliderTwoOutsideItsBandRefused",
       Join(No4ToWeights(), {"10", "1.48"}),
       {{8, 16, "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !"}}},
      {"InertiaRefused",
       [] {
         Case c = SampleNo3();
         auto lines = InputLines(c);
         // The last seven lines are the three JS values, JR, DELTZ, JM and the closing N. Without
         // them the input ends at the question for JS1. A value added to or taken from the inertia
         // screen in InputLines changes this number.
         lines.resize(lines.size() - 7);
         // The reference is 1 x 30 / (9.81 x 9), about 0.34, so 1 is nearly three times as large.
         lines.push_back("1");  // JS1 far above its reference
         return lines;
       }(),
       {{2, 23, "BBEДИTE ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МАШИНЫ"},
        {4, 8, "Центральный момент инерции кривошипа 1  (кг.м^2)  :"},
        {6, 13, "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !"},
        {7, 18, kRetry}}},
      {"StopScreen",
       No3ToStop(),
       {{2, 34, " S T O P  !"},
        {5, 3, "сопротивления движение в установившемся режиме НЕВОЗМОЖНО (мощность движущих"},
        {8, 33, "ВЫ  МОЖЕТЕ :"},
        {18, 22, "- установить маховик            - 1;"},
        {20, 22, "- завершить расчет              - 3."},
        {22, 23, "Нажмите либо 1, либо 2, либо 3   "}}},
      {"StopAnswerOneAsksTheFlywheel",
       Join(No3ToStop(), {"1"}),
       {{16, 8, jmEntry}, {17, 8, "устанавливаемого на главном валу машины  (кг.м^2) :"}},
       {{2, 34, "S T O P"}}},
      {"StopAnswerTwoAsksTheResistance",
       Join(No3ToStop(), {"2"}),
       {{2, 18, "BBEДИTE ЗНАЧЕНИЯ СИЛЫ ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ"},
        {3, 17, "ДЛЯ КАЖДОГО ПОЛОЖЕНИЯ МЕХАНИЗМА (в ньютонах)"},
        {8, 20, "для положения No.      1 : "}}},
      {"StopAnswerThreeFinishes",
       Join(No3ToStop(), {"3"}),
       {{19, 13, "Хотите повторить расчет с начала? - Y, завершить - N:  "}}},
      {"StopAnswerTwoThenSmallerForceGoesOn",
       [] {
         auto lines = Join(No3ToStop(), {"2"});
         // One force for each of the 13 positions of the sample. With fewer the input would end on
         // the resistance screen, and with more the surplus would answer the correction question.
         for (int i = 0; i < 13; ++i) lines.push_back("100");
         lines.push_back("N");
         return lines;
       }(),
       {{2, 25, analysis}}},
      {"QuizScreen",
       No3ToQuiz(0.0001f),
       {{2, 25, analysis},
        {3, 2, "при заданном значении момента инерции маховика (кг.м^2)"},
        {3, 59, "JM =  0.5000000"},
        {16, 14, "Сделайте, пожалуйста, ВЫВОД о необходимости ИЗМЕНЕНИЯ"},
        {23, 7, "(если хотите закончить расчет или повторить его с начала, нажмите 3)"},
        {22, 28, "Нажмите либо 1, либо 2   "}}},
      {"FluctuationTooLargeAndIncreaseIsRight",
       Join(No3ToQuiz(0.0001f), {"1"}),
       {{2, 31, right},
        {7, 22, "ПРЕВЫШАЕТ его заданное значение DELTZ"},
        {10, 8, "УВЕЛИЧИТЬ значение момента инерции JM маховика и повторить расчет."},
        {16, 8, jmEntry}}},
      {"FluctuationTooLargeAndDecreaseIsWrong",
       Join(No3ToQuiz(0.0001f), {"2"}),
       {{2, 32, wrong}, {7, 22, "ПРЕВЫШАЕТ его заданное значение DELTZ"}, {16, 8, jmEntry}}},
      {"FluctuationSmallAndDecreaseIsRight",
       Join(No3ToQuiz(0.9f), {"2"}),
       {{2, 31, right},
        {7, 20, "НЕ ПРЕВЫШАЕТ его заданное значение DELTZ"},
        {15, 22, "повторить расчет - Y, завершить - N:  "}}},
      {"FluctuationSmallAndIncreaseIsWrong",
       Join(No3ToQuiz(0.9f), {"1"}),
       {{2, 32, wrong},
        {14, 4, "(при этом остальные задаваемые параметры сохранят свои прежние значения)."}}},
      {"RepeatWithSmallerFlywheel", Join(No3ToQuiz(0.9f), {"2", "Y"}), {{16, 8, jmEntry}}},
      {"NoRepeatLeadsToTheTuning",
       Join(No3ToQuiz(0.9f), {"2", "N"}),
       {{2, 24, "ПОДБОР НАЧАЛЬНОЙ УГЛОВОЙ СКОРОСТИ"},
        {11, 2, "НОМИНАЛЬНОМ значении частоты вращения главного вала (об/мин)   N1 ="},
        {11, 72, "120.0000"},
        {12, 72, "120.0000"},
        {21, 22, "повторить расчет - Y, завершить - N:  "}}},
      {"TuningAsksTheInitialSpeed",
       Join(No3ToQuiz(0.9f), {"2", "N", "Y"}),
       {{23, 15, "ВВЕДИТЕ значение Nнач (об/мин):"}, {23, 52, "Nнач = "}}},
      {"TunedSpeedGoesBackToTheQuiz", Join(No3ToQuiz(0.9f), {"2", "N", "Y", "121"}), {{2, 25, analysis}}},
      {"QuizAnswerThreeWithoutFlywheelGoesToTheReport",
       Join(InputLines(SampleNo3()), {"3"}),
       {{19, 13, "Хотите повторить расчет с начала? - Y, завершить - N:  "}}},
      {"Farewell",
       FinishedRun(SampleNo3()),
       {{21, 22, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *"},
        {23, 56, "С наилучшими пожеланиями,"},
        {24, 62, "кафедра ТММ"}}},
  };
}

// The fixture holds no state, as each case runs the program from its start.
class Dialogue : public ::testing::TestWithParam<DialogueCase> {};

// One run serves all the checks of a case. Its output is cut before the last clearing, replayed
// into an empty screen and then compared place by place.
TEST_P(Dialogue, ShowsItsTextsWhereTheyBelong) {
  const DialogueCase& c = GetParam();
  const ProgramRun run = RunDynam34(c.lines);
  // An EXPECT lets the test go on after a wrong status, so the screen is still compared and
  // dumped, which helps to tell where the dialogue stopped.
  EXPECT_EQ(run.exitStatus, c.exitStatus);
  tests::AnsiScreen screen;
  // The cut has to come before the replay: fed in full, the output would end with a cleared screen
  // and the shown texts would be gone.
  screen.FeedCp866(BeforeFinalClear(run.screen));
  for (const Placed& p : c.shown) {
    EXPECT_EQ(screen.Text(p.row, p.col, Width(p.text)), p.text)
        << "row " << p.row << ", column " << p.col << "\n"
        << screen.Dump();
  }
  for (const Placed& p : c.notShown) {
    // Only this place is examined, over the width of the given text. The opening word of a message
    // is therefore enough, but the same words elsewhere on the screen go unnoticed.
    EXPECT_NE(screen.Text(p.row, p.col, Width(p.text)), p.text)
        << "row " << p.row << ", column " << p.col << "\n"
        << screen.Dump();
  }
}

// The case name becomes the last part of the test name, so it has to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Dynam34, Dialogue, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// After "start again" the next calculation asks every value again and
// computes the kinematics anew: the same data give the same report.
TEST(Restart, SecondCalculationAsksEverythingAndRepeatsTheResult) {
  Case c = SampleNo3();
  // With a flywheel the tuning question is asked after answer 3, which is why each calculation
  // gets an N for it.
  c.JM = 0.5f;
  auto lines = InputLines(c);
  lines.push_back("3");  // finish at the quiz
  lines.push_back("N");  // no tuning
  lines.push_back("Y");  // start again
  // Only the file names differ between the two calculations. With the same names the second would
  // write over the first and there would be nothing left to compare.
  Case again = c;
  again.report = "b:\\r2.dat";
  again.handOver = "b:\\h2.fpd";
  auto second = InputLines(again);
  // The second round begins with the Y of the title screen. A project number left in would be
  // taken as the answer to that question and shift all the later ones.
  second.erase(second.begin());  // no project number this time
  lines.insert(lines.end(), second.begin(), second.end());
  lines.push_back("3");
  lines.push_back("N");
  lines.push_back("N");
  const ProgramRun run = RunDynam34(lines);
  ASSERT_EQ(run.exitStatus, 0);
  const std::string first = ReadBytes(run.drive / "r.dat");
  // A missing file reads as an empty string, so without this line two reports that were never
  // written would count as equal.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(ReadBytes(run.drive / "r2.dat"), first);
  const std::string h1 = ReadBytes(run.drive / "h.fpd");
  const std::string h2 = ReadBytes(run.drive / "h2.fpd");
  ASSERT_EQ(h1.size(), h2.size() + 1);  // the first was closed with the end mark
  // All bytes but the last of the first file must match. The size check above also fails when both
  // files are missing, since 0 is not 0 + 1.
  EXPECT_EQ(h1.substr(0, h2.size()), h2);
}

// A typed Nнач stays in force for the next pass: position 1 runs at it.
TEST(Tuning, TypedInitialSpeedIsTheFirstPositionsSpeed) {
  // In turn: 2 at the quiz, N to repeating, Y to tuning, 123 as the new speed, then 3 at the quiz
  // that comes back, N to tuning and N to starting again.
  auto lines = Join(No3ToQuiz(0.9f), {"2", "N", "Y", "123", "3", "N", "N"});
  const ProgramRun run = RunDynam34(lines);
  ASSERT_EQ(run.exitStatus, 0);
  // 21 items are the size of record 1, which puts the first position at byte 1 + 4 x 21 + 2 = 87.
  const auto positions = PositionsOf(ReadBytes(run.drive / "h.fpd"), 21);
  // Two passes were calculated, but the file must hold the 13 positions of one. The ASSERT also
  // keeps positions[0] from being read in an empty list.
  ASSERT_EQ(positions.size(), 13u);
  // 123 rev/min are about 12.8805 rad/s and the nominal 120 about 12.5664, so the tolerance
  // separates the two clearly.
  EXPECT_NEAR(positions[0].OM, 123 * 3.1415925 / 30, 1e-4);
}

// A tuned initial speed does not carry over into a calculation started again.
TEST(Tuning, StartingAgainStartsAtTheNominalSpeed) {
  // The last Y starts again, and the lines of a whole second calculation follow without the
  // project number.
  auto lines = Join(No3ToQuiz(0.9f), {"2", "N", "Y", "123", "3", "N", "Y"});
  Case again = SampleNo3();
  again.JM = 0.5f;
  again.DELTZ = 0.9f;
  // A hand-over file of its own keeps the tuned positions of the first calculation readable after
  // the second.
  again.handOver = "b:\\h2.fpd";
  again.report = "b:\\r2.dat";
  auto second = InputLines(again);
  second.erase(second.begin());
  lines.insert(lines.end(), second.begin(), second.end());
  lines.insert(lines.end(), {"3", "N", "N"});
  const ProgramRun run = RunDynam34(lines);
  ASSERT_EQ(run.exitStatus, 0);
  const auto tuned = PositionsOf(ReadBytes(run.drive / "h.fpd"), 21);
  const auto nominal = PositionsOf(ReadBytes(run.drive / "h2.fpd"), 21);
  ASSERT_EQ(tuned.size(), 13u);
  ASSERT_EQ(nominal.size(), 13u);
  // This shows that the tuned speed was really in force before the restart. Without it the nominal
  // speed found below would prove nothing.
  EXPECT_NEAR(tuned[0].OM, 123 * 3.1415925 / 30, 1e-4);
  EXPECT_NEAR(nominal[0].OM, 120 * 3.1415925 / 30, 1e-4);
}

}  // namespace
}  // namespace dyntest
