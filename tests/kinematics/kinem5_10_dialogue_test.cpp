// The kinem58 and kinem910 dialogues as tables of typed lines and the screen
// texts they lead to, read through the ANSI screen model; dimensions that
// cannot close end the run with the library's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cp866.h"
#include "linkage_cases_5_10.h"
#include "program_run.h"
#include "report_reader.h"
#include "screen_checks.h"

namespace kintest {
namespace {

// Checks the dialogue of both programs by feeding a list of typed lines to a run and comparing
// texts at fixed rows and columns of the modelled screen. The lists grow in prompt order: Start
// gives the opening answers, Dimensions or a case's own values follow, then come the answers about
// T, S, DFI, extreme positions and control calculation. One missing or extra entry shifts the
// later answers to the wrong question. Many lists stop early on purpose, so that the question
// under test is the last thing on the screen. Where a result reaches the disk, the report is read
// back from the run's drive directory.
const std::string kRetry = "исправьте, пожалуйста, ошибку и повторите ввод";

// Numbers up to 8 go to kinem58 and larger ones to kinem910, without a range check, so a number
// that neither program takes still gets a path.
std::string Program(int number) { return number <= 8 ? KINEM58_PATH : KINEM910_PATH; }

// The first list is taken by value and extended, so the caller's list stays as it was and calls
// can be nested or chained as typed = Join(typed, ...).
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The typed lines of a run of linkage `number` up to the dimensions typed
// (the project number, the file name, NV for No. 6).
std::vector<std::string> Start(int number, const std::string& file = "b:\\k.dat") {
  std::vector<std::string> lines = {std::to_string(number), file};
  // No. 6 asks for NV between the file name and the first dimension, so its answer has to stand
  // here or the first dimension would be read as NV.
  if (number == 6) lines.push_back("1");
  return lines;
}

// The whole dimension input of the tests' linkage, with its N answers.
std::vector<std::string> Dimensions(int number) {
  // Builds a complete run and cuts the dimension part out of it, which keeps these values the same
  // as those of the linkage used by the other tests.
  std::vector<std::string> typed = TypedRun(MakeLinkageRun(number, 1), 1, false, false, "b:\\k.dat");
  // Skips the project number and the file name, and for No. 6 also the NV answer at index 2.
  std::size_t first = number == 6 ? 3 : 2;
  // No. 8, 9 and 10 take their dimensions in two blocks, and each block closes with its own
  // question about corrections, so two N answers belong to the slice.
  std::size_t questions = number >= 8 ? 2 : 1;
  // For No. 9 this is 11 dimensions plus 2 answers, so the slice is typed[2] to typed[14]; T, S,
  // DFI and later answers are left for the caller to add.
  std::size_t count = MakeLinkageRun(number, 1).mechanism.linkage.dims.size() + questions;
  return {typed.begin() + first, typed.begin() + first + count};
}

struct NumberCase {
  int program;  // 58 or 910
  // Kept as text because the test also expects it echoed after "N kp = " exactly as typed.
  std::string typed;
  bool refused;
};

// GoogleTest finds this by argument lookup and prints the text in place of the raw bytes of the
// struct when a case fails; the other PrintTo functions here serve the same end.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << "kinem" << c.program << " N kp = " << c.typed; }

class ProjectNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ProjectNumber, OnlyTheProgramsOwnNumbersStartAMechanism) {
  const NumberCase& c = GetParam();
  // Only the project number is typed. A refused number leaves the program waiting for another one,
  // an accepted number leaves it at the file name question, and in both cases the input ends there
  // with status 0 expected.
  ProgramRun run = RunProgram(c.program == 58 ? KINEM58_PATH : KINEM910_PATH, {c.typed});
  EXPECT_EQ(run.exitStatus, 0);
  tests::AnsiScreen screen = ScreenBeforeEnd(run);
  std::string range = c.program == 58 ? "(только для вариантов курсового проекта с 5-го по 8-й!) "
                                      : "(только для 9-го и 10-го вариантов курсового проекта!)  ";
  // A refusal keeps the question and the typed number on the screen above the warning, so both are
  // checked together. The return is needed because the lookup further down has no entry for
  // refused numbers: 4 would give index -1.
  if (c.refused) {
    ExpectShown(screen,
                {{7, 20, "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ"},
                 {9, 13, range},
                 {14, 20, "Bведите номер курсового проекта:  N kp = "},
                 {16, 14, "Внимание: Вы ввели НЕВЕРНЫЙ номер курсового проекта !"},
                 {17, 18, kRetry}},
                "N kp = " + c.typed);
    return;
  }
  // Indexed by project number minus 5, so 5 picks kin5_1 and 10 picks kin10_3; the order of the
  // entries matters.
  const std::string examples[] = {"kin5_1", "kin6_1", "kin7_3", "kin8_3", "kin9_3", "kin10_3"};
  int n = std::stoi(c.typed);
  ExpectShown(screen,
              {{4, n == 10 ? 17 : 18, "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No." + c.typed},
               {8, 19, "ВВЕДИТЕ имя файла для сохранения результатов"},
               {9, 27, "(например, b:\\" + examples[n - 5] + ".dat) :"}},
              "N kp = " + c.typed);
}

INSTANTIATE_TEST_SUITE_P(Kinem5to10Dialogue, ProjectNumber,
                         testing::Values(NumberCase{58, "4", true}, NumberCase{58, "9", true},
                                         NumberCase{58, "-3", true}, NumberCase{58, "5", false},
                                         NumberCase{58, "6", false}, NumberCase{58, "7", false},
                                         NumberCase{58, "8", false}, NumberCase{910, "8", true},
                                         NumberCase{910, "11", true}, NumberCase{910, "0", true},
                                         NumberCase{910, "9", false}, NumberCase{910, "10", false}),
                         [](const testing::TestParamInfo<NumberCase>& info) {
                           const NumberCase& c = info.param;
                           // Test names may hold only letters, digits and underscores, so the
                           // minus sign is spelled out and "-3" becomes kinem58_minus3.
                           std::string typed = c.typed[0] == '-' ? "minus" + c.typed.substr(1) : c.typed;
                           return "kinem" + std::to_string(c.program) + "_" + typed;
                         });

// The limit counts the whole typed name, drive prefix included: "b:\kin9_3.dat" has 13 characters
// and passes, "b:\kin9_34.dat" has 14 and is refused.
TEST(Kinem5to10Dialogue, FileNamesUpToTheLengthOfTheExample) {
  struct NameCase {
    int number;
    std::string refusedName, takenName;
    int limit;  // the characters the refusal names
  };
  const std::vector<NameCase> cases = {
      // No. 10's own example has 14 characters: it is taken, 15 are not.
      {10, "b:\\kin10_34.dat", "b:\\kin10_3.dat", 14},
      {9, "b:\\kin9_34.dat", "b:\\kin9_3.dat", 13},
      {5, "b:\\kin5_12.dat", "b:\\kin5_1.dat", 13},
  };
  for (const NameCase& c : cases) {
    // Both names go into one run, so the second is the answer to the repeated question after the
    // refusal.
    ProgramRun run = RunProgram(Program(c.number), {std::to_string(c.number), c.refusedName, c.takenName});
    // The expected texts mix Latin and Cyrillic letters that look alike. Copy them when editing,
    // since a retyped letter can look right and still not match.
    ExpectShown(ScreenAfter(run, " ЗHAKOB"),
                {{24, 2, "ДOПУCTИMO HE БOЛEE     " + std::to_string(c.limit) + " ЗHAKOB"}}, c.refusedName);
    // Drops the three characters "b:\", because the run's drive directory stands in for the drive.
    std::string taken = c.takenName.substr(3);
    EXPECT_TRUE(std::filesystem::exists(run.drive / taken)) << taken;
    // A refused name must not have created a file before the check of its length.
    EXPECT_FALSE(std::filesystem::exists(run.drive / c.refusedName.substr(3))) << c.refusedName;
  }
}

// A typed value refused by its rule: the typed lines, the refusal at its
// place, and after the value that is then taken, what stands on the screen.
struct RuleCase {
  std::string name;
  // Starts with the project number, from which the test picks the program, and ends with the value
  // that is taken; whatever breaks the rule comes directly before that.
  std::vector<std::string> typed;
  std::vector<ShownText> refusal;
  std::vector<ShownText> after;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class ValueRules : public testing::TestWithParam<RuleCase> {};

TEST_P(ValueRules, RefusedValueIsAskedAgainAlone) {
  const RuleCase& c = GetParam();
  ProgramRun run = RunProgram(Program(std::stoi(c.typed[0])), c.typed);
  // The refusal is looked at when the retry line appears, since the program goes on to read the
  // next value in the same run and the later screen is compared separately.
  ExpectShown(ScreenAfter(run, kRetry), c.refusal, c.name + " refused");
  // The input ends after the accepted value, so this screen shows that value in its place and the
  // prompt or message that follows it. No5_XE also expects XD = 0.2 to be still there, which shows
  // that earlier values are not asked again.
  ExpectShown(ScreenBeforeEnd(run), c.after, c.name + " taken");
}

// Ends with a space because each case appends the name of its value and " !". The AS1 and OS1
// cases have a different sentence and do not use it.
const std::string kPositive = "несмотря на предупреждение, Вы ввели положительное значение ";

// Zero counts as acceptable even where the message demands a negative value: XE, A and OD are
// refused as 0.01, 0.05 and 0.1 and then taken as 0. AS1 of No. 6 is refused on both sides, first
// as 0.01 and then as -0.01, before 0 is taken. No8_A has to pass the first block and its N answer
// to reach the second block, where 0.5 and 0.25 precede the refused 0.05.
INSTANTIATE_TEST_SUITE_P(
    Kinem5to10Dialogue, ValueRules,
    testing::Values(
        RuleCase{"No5_XE",
                 Join(Start(5), {"0.2", "-0.3", "0.01", "0"}),
                 {{13, 16, "внимание: значение XE должно быть отрицательным"},
                  {15, 9, kPositive + "XE !"},
                  {16, 18, kRetry}},
                 {{11, 55, "XE = 0"}, {12, 4, "Длина кривошипа 1:"}, {9, 55, "XD = 0.2"}}},
        RuleCase{"No5_XS5",
                 Join(Start(5), {"0.2", "-0.3", "-0.05", "0.1", "0.05", "0.5", "0.2", "0.5", "-0.05"}),
                 {{20, 16, "внимание: значение XS5 должно быть отрицательным"},
                  {22, 8, kPositive + "XS5 !"},
                  {23, 18, kRetry}},
                 {{18, 54, "XS5 = -0.05"},
                  {21, 24, "Ввод размеров механизма закончен."},
                  {23, 24, "Будете их корректировать? (Y/N) "}}},
        RuleCase{"No6_AS1",
                 Join(Start(6), {"0.1", "0.01", "-0.01", "0"}),
                 {{14, 12, "внимание: в задании указано, что центр масс S1 кривошипа 1"},
                  {17, 11, "несмотря на предупреждение, Вы ввели НЕВЕРНОЕ значение AS1 !"},
                  {18, 18, kRetry}},
                 {{12, 54, "AS1 = 0"}, {13, 4, "Длина шатуна 2:"}}},
        RuleCase{"No7_OS1",
                 Join(Start(7), {"0.1", "0.02", "0"}),
                 {{15, 16, "Внимание: центр тяжести шатуна 1 находится"},
                  {18, 7, "несмотря на предупреждение, Вы ввели неправильное значение OS1 ! "},
                  {19, 16, kRetry}},
                 {{13, 55, "OS1=  0"}, {15, 4, "Длина шатуна 2:"}}},
        RuleCase{"No7_XA",
                 Join(Start(7), {"0.1", "0", "0.4", "0.2", "0.15", "-0.15"}),
                 {{21, 16, "Внимание: значение XA должно быть отрицательным"},
                  {23, 9, kPositive + "XA !"},
                  {24, 18, kRetry}},
                 {{19, 55, "XA =  -0.15"}, {21, 24, "Ввод размеров механизма закончен."}}},
        RuleCase{"No8_OS1",
                 Join(Start(8), {"0.1", "-0.01", "0"}),
                 {{15, 16, "Внимание: центр тяжести кривошипа 1 находится на оси,"},
                  {18, 9, "несмотря на предупреждение, Вы ввели неправильное значение OS1 !"},
                  {19, 18, kRetry}},
                 {{13, 55, "OS1 =  0"}, {15, 4, "Абсцисса неподвижного шарнира B :"}}},
        RuleCase{"No8_OB",
                 Join(Start(8), {"0.1", "0", "0.3", "-0.3"}),
                 {{17, 16, "Внимание: значение OB должно быть отрицательным"},
                  {19, 9, kPositive + "OB !"},
                  {20, 17, kRetry}},
                 {{15, 55, " OB =  -0.3"}, {17, 4, "Расстояние между шарнирами B и C :"}}},
        RuleCase{"No8_A",
                 Join(Start(8), {"0.1", "0", "-0.3", "0.4", "0.2", "N", "0.5", "0.25", "0.05", "0"}),
                 {{3, 15, "     ПРОДОЛЖЕНИЕ BBОДА PAЗMEPОВ MEXAHИЗMA."},
                  {18, 16, "Внимание: значение A должно быть отрицательным"},
                  {20, 9, kPositive + "A !"},
                  {21, 16, kRetry}},
                 {{16, 55, "  A =  0"}, {20, 21, "Ввод размеров механизма закончен."}}},
        RuleCase{"No10_OD",
                 Join(Start(10), {"0.1", "0.05", "0.1", "0"}),
                 {{17, 16, "Внимание: значение OD должно быть отрицательным"},
                  {19, 9, kPositive + "OD !"},
                  {20, 17, kRetry}},
                 {{15, 55, " OD =  0"}, {16, 4, "Расстояние между шарнирами A и B "}}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

// The input stops after the file name, so the NV question is what the program is left waiting at.
TEST(Kinem5to10Dialogue, NV_IsAskedBelowTheFileName) {
  ProgramRun run = RunProgram(KINEM58_PATH, {"6", "b:\\k.dat"});
  ExpectShown(ScreenBeforeEnd(run), {{14, 18, "Bведите номер варианта исходных данных NV = "}}, "No. 6");
}

TEST(Kinem5to10Dialogue, CorrectionOfTheDimensionsAsksTheBlockAgain) {
  // No. 9: Y after the first block asks it again below the heading; the
  // second block shows its own heading on row 3.
  std::vector<std::string> typed = Join(Start(9), {"0.2", "0", "0.5", "0.3", "0.3", "0.1", "Y"});
  // Supplies both blocks with their N answers, so the repeated first block is accepted and the
  // second one follows.
  typed = Join(typed, Dimensions(9));
  ProgramRun run = RunProgram(KINEM910_PATH, typed);
  // One heading against two crank prompts shows that the questions are repeated without the
  // heading being written again.
  EXPECT_EQ(TimesShown(run, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"), 1);
  EXPECT_EQ(TimesShown(run, "Длина кривошипа 1:"), 2);
  ReportLines report = SplitReport(ReadFile(run.drive / "k.dat"));
  // The third line is read next, and too short a report must stop the test here. The input ends
  // before T is typed, so that line has to be written as soon as the dimensions are complete.
  ASSERT_GE(report.lines.size(), 3u);
  // The first column is the crank OA: 0.100 comes from the second typing, while 0.200 there would
  // mean that the rejected block was kept. The columns follow the report's order, not the order of
  // typing.
  EXPECT_EQ(cp866::ToUtf8(report.lines[2]),
            " 0.100  0.400  0.350  0.300  0.200  0.500  0.100  0.050  0.170  0.150  0.250 ")
      << "the values typed the second time";
  ExpectShown(ScreenAfter(run, "ПРОДОЛЖЕНИЕ BBОДА PAЗMEPОВ MEXAHИЗMA."),
              {{3, 21, "ПРОДОЛЖЕНИЕ BBОДА PAЗMEPОВ MEXAHИЗMA."}}, "No. 9 block 2");
}

TEST(Kinem5to10Dialogue, DimensionLinesWrittenAgainAfterEachCorrectionOfTSAndDFI) {
  struct RewriteCase {
    int number;
    int times;  // dimension headings in the report after one Y
  };
  // No. 7, 8 and 9 write them again; No. 10 writes them once; No. 5 and 6
  // write their report after the calculation.
  for (RewriteCase c : {RewriteCase{7, 2}, RewriteCase{8, 2}, RewriteCase{9, 2}, RewriteCase{10, 1},
                        RewriteCase{5, 1}, RewriteCase{6, 1}}) {
    std::vector<std::string> typed = Join(Start(c.number), Dimensions(c.number));
    // T, S and DFI are first 1, 13 and 30; Y rejects them and -1, 2 and 360 replace them. The
    // three N answers then decline a further correction, the extreme positions and the control
    // calculation.
    typed = Join(typed, {"1", "13", "30", "Y", "-1", "2", "360", "N", "N", "N"});
    ProgramRun run = RunProgram(Program(c.number), typed);
    EXPECT_EQ(run.exitStatus, 0) << c.number;
    ReportLines report = SplitReport(ReadFile(run.drive / "k.dat"));
    int headings = 0;
    for (const std::string& line : report.lines)
      if (cp866::ToUtf8(line).find("PAЗMEPЫ MEXAHИЗMA No. " + std::to_string(c.number)) != std::string::npos)
        ++headings;
    EXPECT_EQ(headings, c.times) << "No. " << c.number;
    // The T typed the second time is the one reported.
    auto direction = std::find_if(report.lines.begin(), report.lines.end(), [](const std::string& line) {
      return cp866::ToUtf8(line).find("HAПPABЛEHИE BPAЩEHИЯ BXOДHOГO ЗBEHA    T=") != std::string::npos;
    });
    ASSERT_NE(direction, report.lines.end()) << c.number;
    // The last three characters hold the sign and value of T, so "-1." proves that the second
    // answer replaced the first. Taking them is in range because the line found is longer than
    // that.
    EXPECT_EQ(direction->substr(direction->size() - 3), "-1.") << c.number;
    // The last argument asks for the repeated question and not the first one, so this fails if Y
    // does not lead back to T.
    ExpectShown(ScreenAfter(run, "Задайте направление вращения входного звена:", 1),
                {{5, 18, "Задайте направление вращения входного звена:"}}, "T asked again");
  }
}

// The start, extreme-positions, control-calculation and farewell screens of
// each linkage.
struct ScreensCase {
  int number;
  // The first entry has to be the line that announces the start of the calculation, because the
  // test checks start.front() by itself at that moment.
  std::vector<ShownText> start;     // after the extreme-positions answer
  std::vector<ShownText> extremes;  // FIR and FIX
  std::vector<ShownText> control;   // the control input
  std::vector<ShownText> farewell;
};

void PrintTo(const ScreensCase& c, std::ostream* os) { *os << "No. " << c.number; }

class EndScreens : public testing::TestWithParam<ScreensCase> {};

TEST_P(EndScreens, AsTheUnitPlacesThem) {
  const ScreensCase& c = GetParam();
  std::vector<std::string> typed = Join(Start(c.number), Dimensions(c.number));
  // T, S and DFI, then N to keep them, Y for extreme positions, Y for the control calculation and
  // its FI, OM and EP.
  typed = Join(typed, {"1", "13", "30", "N", "Y", "Y", "90", "2", "0"});
  ProgramRun run = RunProgram(Program(c.number), typed);
  EXPECT_EQ(run.exitStatus, 0);
  std::string where = "No. " + std::to_string(c.number);
  // At this moment only the announcement can be expected; the question about extreme positions
  // comes after it.
  ExpectShown(ScreenAfter(run, "HAЧИHAEM CЧET !"), {c.start.front()}, where + " start");
  // One final screen is compared with all four lists, so the program must not clear it between the
  // stages and the rows of the lists must not overlap.
  tests::AnsiScreen screen = ScreenBeforeEnd(run);
  ExpectShown(screen, c.start, where + " start");
  ExpectShown(screen, c.extremes, where + " extremes");
  ExpectShown(screen, c.control, where + " control");
  ExpectShown(screen, c.farewell, where + " farewell");
}

// Used by No. 5 and 6, which start higher on the screen and also show a waiting message. It pairs
// with the kLow lists, which end with the farewell on row 20.
const std::vector<ShownText> kSecondFormStart = {
    {2, 33, "HAЧИHAEM CЧET !"},
    {4, 14, "Будете определять крайние положения механизма? (Y/N)"},
    {6, 34, "Ж Д И Т Е !"},
    {7, 15, " (идет расчет кинематических параметров механизма) "}};
// Used by No. 7, 8 and 9 with the kHigh lists. Those sit two rows lower than the kLow ones:
// extremes on rows 12 and 13 instead of 10 and 11, farewell on row 22 instead of 20.
const std::vector<ShownText> kFirstFormStart = {{6, 33, "HAЧИHAEM CЧET !"},
                                                {8, 19, "БУДЕТЕ ОПРЕДЕЛЯТЬ KPAЙHИE ПOЛOЖEHИЯ? (Y/N)"}};
const std::vector<ShownText> kLowExtremes = {
    {10, 21, "ЗHAЧEHИЯ УГЛA FI B KPAЙHИX ПOЛOЖEHИЯX:"}, {11, 20, "FIR="}, {11, 45, "FIX="}};
const std::vector<ShownText> kHighExtremes = {
    {12, 22, "ЗHAЧEHИЯ УГЛA FI B KPAЙHИX ПOЛOЖEHИЯX:"}, {13, 20, "FIR= "}, {13, 45, "FIX= "}};
// The rows for FI, OM and EP repeat the answers 90, 2 and 0 typed by the test, so a change to
// those answers has to be made here too.
const std::vector<ShownText> kLowControl = {{13, 20, "Будете делать контрольный просчет? (Y/N)"},
                                            {15, 20, "Bведите данные для контрольного просчета:"},
                                            {16, 36, "FI= 90"},
                                            {17, 36, "OM= 2"},
                                            {18, 36, "EP= 0"}};
const std::vector<ShownText> kHighControl = {{15, 20, "БУДETE ДEЛATЬ KOHTPOЛЬHЫЙ ПPOCЧET? (Y/N)"},
                                             {17, 20, "BBEДИTE ДAHHЫE ДЛЯ KOHTPOЛЬHOГO ПPOCЧETA:"},
                                             {18, 34, "FI= 90"},
                                             {19, 34, "OM= 2"},
                                             {20, 34, "EP= 0"}};
const std::vector<ShownText> kLowFarewell = {{20, 22, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *"}};
const std::vector<ShownText> kHighFarewell = {{22, 22, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *"}};

// No. 10 uses the rows and columns of No. 7 to 9 but mixes upper and lower case differently, so it
// has its own texts and shares only the farewell.
INSTANTIATE_TEST_SUITE_P(
    Kinem5to10Dialogue, EndScreens,
    testing::Values(
        ScreensCase{5, kSecondFormStart, kLowExtremes, kLowControl, kLowFarewell},
        ScreensCase{6, kSecondFormStart, kLowExtremes, kLowControl, kLowFarewell},
        ScreensCase{7, kFirstFormStart, kHighExtremes, kHighControl, kHighFarewell},
        ScreensCase{8, kFirstFormStart, kHighExtremes, kHighControl, kHighFarewell},
        ScreensCase{9, kFirstFormStart, kHighExtremes, kHighControl, kHighFarewell},
        ScreensCase{
            10,
            {{6, 33, "HAЧИHAEM CЧET !"}, {8, 19, "Будете определять кpaйниe пoлoжeния? (Y/N)"}},
            {{12, 22, "Знaчeния углa FI в кpaйниx пoлoжeнияx:"}, {13, 20, "FIR= "}, {13, 45, "FIX= "}},
            {{15, 20, "Будeтe дeлaть кoнтpoльный пpocчeт? (Y/N)"},
             {17, 20, "Bвeдитe дaнhыe для кoнтpoльнoгo пpocчeтa:"},
             {18, 34, "FI= 90"}},
            kHighFarewell}),
    [](const testing::TestParamInfo<ScreensCase>& info) { return "No" + std::to_string(info.param.number); });

TEST(Kinem5to10Dialogue, TSAndDFIQuestionOfEachUnit) {
  struct QuestionCase {
    int number;
    std::string question;
  };
  // The wordings differ in spacing between No. 5 and 6 and the rest, and No. 10 differs by one
  // letter. They are compared as the programs show them, so they cannot be merged into one
  // constant.
  const std::vector<QuestionCase> cases = {
      {5, "Будете корректировать параметры  T,  S  и  DFI ? (Y/N) "},
      {6, "Будете корректировать параметры  T,  S  и  DFI ? (Y/N) "},
      {7, "Будете корректировать параметры  T, S и DFI  ? (Y/N) "},
      {8, "Будете корректировать параметры  T, S и DFI  ? (Y/N) "},
      {9, "Будете корректировать параметры  T, S и DFI  ? (Y/N) "},
      {10, "Будете корректироать параметры  T, S и DFI  ? (Y/N) "},
  };
  for (const QuestionCase& c : cases) {
    std::vector<std::string> typed = Join(Start(c.number), Dimensions(c.number));
    // Stops after DFI, which leaves the question unanswered on row 21.
    typed = Join(typed, {"1", "13", "30"});
    ProgramRun run = RunProgram(Program(c.number), typed);
    ExpectShown(ScreenBeforeEnd(run), {{21, 13, c.question}}, "No. " + std::to_string(c.number));
  }
}

// Dimensions for which a rod cannot reach its slide line or a group cannot
// close: the run ends with the library's message and status 1, and the
// report holds no table.
struct ClosureCase {
  int number;
  // No. 6 and 7 need one N at the end, No. 8, 9 and 10 one after each of their two blocks.
  std::vector<std::string> dims;  // typed, with the N answers
  std::vector<ShownText> message;
};

void PrintTo(const ClosureCase& c, std::ostream* os) { *os << "No. " << c.number; }

class DimensionsThatCannotClose : public testing::TestWithParam<ClosureCase> {};

TEST_P(DimensionsThatCannotClose, EndWithTheLibrarysMessage) {
  const ClosureCase& c = GetParam();
  std::vector<std::string> typed = Join(Start(c.number), c.dims);
  // Keeps T, S and DFI, asks for the extreme positions and declines the control calculation,
  // though the run is expected to end before that last answer matters.
  typed = Join(typed, {"1", "13", "30", "N", "Y", "N"});
  ProgramRun run = RunProgram(Program(c.number), typed);
  EXPECT_EQ(run.exitStatus, 1);
  // The message belongs to the abnormal end of the run, so the final screen is compared here and
  // not the one before the end.
  ExpectShown(FinalScreen(run), c.message, "No. " + std::to_string(c.number));
  std::string report = ReadFile(run.drive / "k.dat");
  // The search text is converted to CP866 because the report is searched as raw bytes. The angle
  // column's heading would show that a table had been started before the failure.
  EXPECT_EQ(report.find(cp866::Text("         FI")), std::string::npos) << "no table written";
  EXPECT_EQ(report.find("nan"), std::string::npos);
  EXPECT_EQ(report.find('*'), std::string::npos);
}

// Both messages stand at the same place and differ in the module they name. Their text speaks of a
// zero sine or cosine, while the cases below reach them with a rod that is too short.
const ShownText kPRXB = {5, 5, "SIN(FI)=0.; MOДУЛЬ PRXB ДЛЯ PACЧEPA HE ГOДИTCЯ-"};
const ShownText kPRYB = {5, 5, "COS(FI)=0.; MOДУЛЬ PRYB ДЛЯ PACЧETA HE ГOДИTCЯ-"};

// The values break one length each; No. 7, for instance, has a rod of 0.05 on a crank of 0.1. No.
// 9 appears twice because its four-bar and its rod 4 fail with different messages.
INSTANTIATE_TEST_SUITE_P(
    Kinem5to10Dialogue, DimensionsThatCannotClose,
    testing::Values(
        // No. 6: rod 4 shorter than the distance of D from the slide line.
        ClosureCase{6, {"0.1", "0", "0.6", "0.3", "0.3", "0.05", "0.02", "0.5", "N"}, {kPRXB}},
        // No. 7: rod 2 shorter than the crank.
        ClosureCase{7, {"0.1", "0", "0.05", "0.02", "-0.15", "N"}, {kPRYB}},
        // No. 8: rod 4 shorter than the distance of C from the slide line.
        ClosureCase{8, {"0.1", "0", "-0.3", "0.4", "0.2", "N", "0.1", "0.05", "-0.1", "N"}, {kPRXB}},
        // No. 9: rocker 3 too short for the four-bar to close.
        ClosureCase{
            9,
            {"0.1", "0.05", "0.4", "0.1", "0.1", "0.05", "N", "0.2", "0.17", "0.5", "0.25", "0.1", "N"},
            {{20, 6, "MEXAHИЗM HE COБИPAETCЯ B CTPУKTУPHOM БЛOKE BCD."}, {22, 6, "PAЗMEPЫ ЗAДAHЫ HEBEPHO"}}},
        // No. 9: rod 4 shorter than the distance of D from the slide line.
        ClosureCase{
            9,
            {"0.1", "0.05", "0.4", "0.35", "0.3", "0.15", "N", "0.2", "0.17", "0.1", "0.05", "0.1", "N"},
            {kPRYB}},
        // No. 10: rod 4 shorter than the distance of B from the slide line.
        ClosureCase{10, {"0.1", "0.05", "-0.3", "0.3", "N", "0.15", "0.02", "0.01", "0.35", "N"}, {kPRXB}}),
    [](const testing::TestParamInfo<ClosureCase>& info) {
      // The index keeps the names unique, since No. 9 occurs twice and becomes No9_3 and No9_4.
      return "No" + std::to_string(info.param.number) + "_" + std::to_string(info.index);
    });

}  // namespace
}  // namespace kintest
