// The kinem14 dialogue as tables of typed lines and the screen texts they
// lead to, read through the ANSI screen model.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ansi_screen.h"
#include "cp866.h"
#include "drive_links.h"
#include "linkage_cases.h"
#include "output_faults.h"
#include "program_run.h"
#include "report_reader.h"
#include "screen_checks.h"

namespace kintest {
namespace {

// Feeds lists of typed lines to the kinem14 program and checks the exit status, the screen and the
// report file that come out. A typed list answers the prompts strictly in order: project number,
// report name, dimensions, then T, S and DFI, then the questions about extreme positions and the
// control calculation. A missing or extra line therefore shifts every later answer to the wrong
// prompt. Most tests let the input run out at the prompt of interest and look at the screen drawn
// just before the end, or at the one right after a given text. The last tests of the report file
// make its writing fail or interrupt it.
std::string Program() { return KINEM14_PATH; }
// The same program linked dynamically, for the runs with the write-fault layer.
std::string PreloadableProgram() { return KINEM14_PRELOADABLE; }

// Serves two purposes: a text expected on a refusal screen, and the mark ScreenAfter looks for to
// stop the replay at that refusal. Its column differs between screens (17 or 18), so each test
// gives its own position.
const std::string kRetry = "исправьте, пожалуйста, ошибку и повторите ввод";

// The dimensions of linkage No. 1 as typed, in two blocks.
const std::vector<std::string> kDimensions1 = {"0.35", "-0.1", "0.3", "0.1", "0.05", "N",
                                               "0.4",  "0.2",  "0.3", "0.5", "0.15", "N"};

// Takes the first list by value, so appending leaves the caller's list alone. Join({"1",
// "b:\\k.dat"}, kDimensions1) gives 2 + 12 = 14 lines and stops the dialogue of No. 1 just before
// the direction prompt.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The number is kept as text because it is typed as it stands and also spliced into the heading
// and the example file name expected on the screen.
struct NumberCase {
  std::string typed;
  bool refused;
};

class ProjectNumber : public testing::TestWithParam<NumberCase> {};

// One line is typed and then the input ends, so the last screen is what the program answered to
// that number. Running out of input counts as a normal end, hence status 0 for refused numbers
// too.
TEST_P(ProjectNumber, OnlyOneToFourStartAMechanism) {
  const NumberCase& c = GetParam();
  ProgramRun run = RunProgram(Program(), {c.typed});
  EXPECT_EQ(run.exitStatus, 0);
  tests::AnsiScreen screen = ScreenBeforeEnd(run);
  if (c.refused) {
    ExpectShown(screen,
                {{7, 20, "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ"},
                 {9, 13, "(только для вариантов курсового проекта с 1-го по 4-й!) "},
                 {14, 20, "Bведите номер курсового проекта:  N kp = "},
                 {16, 14, "Внимание: Вы ввели НЕВЕРНЫЙ номер курсового проекта !"},
                 {17, 18, kRetry}},
                "N kp = " + c.typed);
  } else {
    // The suggested name depends on the linkage: 1 and 2 end in _3, 3 and 4 in _1. Typing 2 gives
    // b:\kin2_3.dat, typing 3 gives b:\kin3_1.dat.
    std::string example =
        "(например, b:\\kin" + c.typed + (c.typed == "1" || c.typed == "2" ? "_3" : "_1") + ".dat) :";
    ExpectShown(screen,
                {{4, 18, "КИНЕМАТИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No." + c.typed},
                 {8, 19, "ВВЕДИТЕ имя файла для сохранения результатов"},
                 {9, 27, example}},
                "N kp = " + c.typed);
  }
}

// 0 and 5 lie just outside the accepted range 1 to 4, and -3 shows that the sign is not dropped,
// which would turn it into a valid 3.
INSTANTIATE_TEST_SUITE_P(Kinem14Dialogue, ProjectNumber,
                         testing::Values(NumberCase{"0", true}, NumberCase{"5", true}, NumberCase{"-3", true},
                                         NumberCase{"1", false}, NumberCase{"2", false},
                                         NumberCase{"3", false}, NumberCase{"4", false}));

TEST(Kinem14Dialogue, FileNameOfFourteenCharactersIsRefused) {
  // The C++ literal's double backslash is one character: b:\kin1_34.dat has 14 and is refused,
  // b:\kin1_3.dat has 13 and is the longest name that fits.
  ProgramRun run = RunProgram(Program(), {"1", "b:\\kin1_34.dat", "b:\\kin1_3.dat"});
  // Many screen texts mix Latin look-alikes with Cyrillic letters, as in this word. They have
  // different codes in CP866, so a text retyped wholly in Cyrillic would look the same here and no
  // longer be found.
  tests::AnsiScreen refused = ScreenAfter(run, " ЗHAKOB");
  ExpectShown(refused, {{24, 2, "ДOПУCTИMO HE БOЛEE     13 ЗHAKOB"}}, "14 characters");
  // The 13-character name is taken: the report exists and the dimensions follow.
  EXPECT_TRUE(std::filesystem::exists(run.drive / "kin1_3.dat"));
  // The refused name must leave no file behind; a program that created the file first and
  // complained afterwards would fail here.
  EXPECT_FALSE(std::filesystem::exists(run.drive / "kin1_34.dat"));
  ExpectShown(ScreenBeforeEnd(run), {{3, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX"}},
              "after the name");
}

// The empty second line brings the error on row 24, and the third line is then read as the name.
// Its two blanks on each side must not become part of the file name.
TEST(Kinem14Dialogue, EmptyFileNameIsAskedAgain) {
  ProgramRun run = RunProgram(Program(), {"2", "", "  b:\\Kin2.dat  "});
  ExpectShown(ScreenAfter(run, " - OШИБKA BBOДA - "), {{24, 10, " - OШИБKA BBOДA - "}}, "empty name");
  // The name is trimmed of its blanks.
  EXPECT_TRUE(std::filesystem::exists(run.drive / "Kin2.dat"));
}

// The error text must be absent from the whole output, which is searched in raw form, so the
// needle is converted to CP866 first. That k1.dat exists proves the line after the dollar sign was
// read as a file name.
TEST(Kinem14Dialogue, DollarLineShowsTheAuthorsAndAsksForTheNameAgain) {
  ProgramRun run = RunProgram(Program(), {"1", "$", "b:\\k1.dat"});
  EXPECT_EQ(run.screen.find(cp866::Text(" - OШИБKA BBOДA - ")), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(run.drive / "k1.dat"));
}

// Drive b: is mapped to /dev, so the name b:\full reaches /dev/full, a device on which writes fail
// with "no space left". Creating the file thus succeeds and the failure comes while the report is
// written, unlike in the next test.
TEST(Kinem14Dialogue, FullDiskEndsWithStatusOne) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::vector<std::string> typed = Join({"1", "b:\\full"}, kDimensions1);
  ProgramRun run = RunProgram(Program(), typed, {{"PC_DRIVE_B", "/dev"}});
  EXPECT_EQ(run.exitStatus, 1);
  tests::AnsiScreen screen;
  // The message has to remain after the program has ended, so the whole output is drawn here
  // instead of the part before the end.
  screen.FeedCp866(run.screen);
  ExpectShown(screen, {{14, 10, "НЕ УДАЕТСЯ ЗАПИСАТЬ ФАЙЛ b:\\full"}}, "full disk");
}

// The folder "no" is not made by the test, so the failure comes at creation and carries a
// different message from a failed write. One more line is typed after the name, so status 1 cannot
// come from the input running out.
TEST(Kinem14Dialogue, ReportFileThatCannotBeCreatedEndsWithStatusOne) {
  ProgramRun run = RunProgram(Program(), {"3", "b:\\no\\k.dat", "0"});
  EXPECT_EQ(run.exitStatus, 1);
  tests::AnsiScreen screen;
  screen.FeedCp866(run.screen);
  ExpectShown(screen, {{14, 10, "НЕ УДАЕТСЯ СОЗДАТЬ ФАЙЛ b:\\no\\k.dat"}}, "no folder");
}

TEST(Kinem14Dialogue, ReportNameStaysOnItsDrive) {
  ProgramRun run = RunProgram(Program(), {"4", "b:\\..\\..\\k.d"});
  EXPECT_TRUE(std::filesystem::exists(run.drive / "k.d"));
  EXPECT_FALSE(std::filesystem::exists(run.drive.parent_path() / "k.d"));
}

// A report name that leads through a link out of the drive's folder cannot
// be created; a link inside the folder is written through.
TEST(Kinem14Dialogue, ReportThroughALinkStaysInTheDriveFolder) {
  // The first name is itself a link to a file outside, the second goes through a linked folder.
  // Ctrl-Z follows the name: had the name been taken, the run would end there with status 0, so
  // status 1 shows that the name was refused.
  for (const char* name : {"b:\\out.dat", "b:\\od\\new.dat"}) {
    ProgramRun run =
        calctest::RunOnFreshDrive(Program(), {"1", name, "\x1a"}, {{"CALC_ENCODING", "cp866"}},
                                  [](const std::filesystem::path& drive) { drive_links::MakeLinks(drive); });
    EXPECT_EQ(run.exitStatus, 1) << name;
    tests::AnsiScreen screen;
    screen.FeedCp866(run.screen);
    ExpectShown(screen, {{14, 10, std::string("НЕ УДАЕТСЯ СОЗДАТЬ ФАЙЛ ") + name}}, name);
    // The refusal on the screen is not enough: the link's target must keep its contents, and no
    // new file may have appeared beside it.
    drive_links::Outcome after = drive_links::Look(run.drive);
    EXPECT_TRUE(after.outsideUnchanged) << name;
    EXPECT_TRUE(after.outsideHasNoNewFile) << name;
  }
  // The counterpart of the refusals above: without it, a program that rejected every link would
  // pass as well.
  ProgramRun run = calctest::RunOnFreshDrive(
      Program(), Join({"1", "b:\\in.dat"}, kDimensions1), {{"CALC_ENCODING", "cp866"}},
      [](const std::filesystem::path& drive) { drive_links::MakeLinks(drive); });
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(drive_links::Look(run.drive).innerWritten);
}

// The report under failures: an existing report of the same name is
// replaced only by a complete one. Each flush, close and rename of the new
// report, and writes spread over it, fail in turn: the run says so and ends
// with 1, and the old report is there as it was, with nothing beside it.
constexpr char kOldReport[] = "the report of yesterday\r\n";

// Works in two passes. A first run with no failure logs the operations on k.dat; then one run per
// chosen operation repeats the same input with that operation failing. The numbers fit only
// because both passes use the same program, typed lines and old report.
TEST(Kinem14Files, AReportThatCannotBeWrittenWholeLeavesTheOldOne) {
  const std::vector<std::string> typed = TypedRun(MakeLinkage(1, 1), 1, true, true, "b:\\k.dat");
  const auto oldReport = [](const std::filesystem::path& drive) {
    std::ofstream(drive / "k.dat", std::ios::binary) << kOldReport;
  };
  const calctest::TempFolder logs("kinem14-faults");
  const std::string log = (logs.Path() / "log").string();
  ProgramRun clean = calctest::RunOnFreshDrive(
      PreloadableProgram(), typed,
      write_fault::Pairs(write_fault::Variables(WRITE_FAULT_LIBRARY, {"k.dat", 0, {}, "ENOSPC", log})),
      oldReport);
  ASSERT_EQ(clean.exitStatus, 0);
  // Shows that an undisturbed run does replace the old report. Otherwise the later checks that it
  // survived would hold for a program that writes nothing.
  EXPECT_NE(ReadFile(clean.drive / "k.dat"), kOldReport);
  const std::vector<write_fault::Operation> operations = write_fault::ReadLog(log);
  // With an empty log the loop below would have no operation to fail, and the test would pass
  // without checking anything.
  ASSERT_FALSE(operations.empty()) << "the write-fault layer saw nothing";
  for (int at : output_faults::Chosen(operations)) {
    // Operations are numbered from 1, since 0 stands for no failure, while the vector starts at 0:
    // operation 3 is operations[2].
    const std::string what = operations[std::size_t(at - 1)].kind + " " + std::to_string(at);
    ProgramRun run = calctest::RunOnFreshDrive(
        PreloadableProgram(), typed,
        write_fault::Pairs(write_fault::Variables(WRITE_FAULT_LIBRARY, {"k.dat", at, {}, "EIO", ""})),
        oldReport);
    EXPECT_EQ(run.exitStatus, 1) << what;
    EXPECT_NE(cp866::ToUtf8(run.screen).find("НЕ УДАЕТСЯ ЗАПИСАТЬ ФАЙЛ b:\\k.dat"), std::string::npos)
        << what;
    EXPECT_EQ(ReadFile(run.drive / "k.dat"), kOldReport) << what;
    // The drive must hold k.dat and nothing else, so a temporary file left behind after the
    // failure is caught too.
    EXPECT_EQ(output_faults::Names(run.drive), std::set<std::string>{"k.dat"}) << what;
  }
}

// A run stopped by a signal while it writes its report leaves the old
// report as it was, and no part of the new one.
TEST(Kinem14Files, AnInterruptedRunLeavesTheOldReport) {
  // A fresh folder for each signal keeps the remains of one run from hiding or causing a failure
  // in the next.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const calctest::TempFolder folder("kinem14-interrupted");
    const std::filesystem::path drive = folder.Path() / "drive-b";
    std::filesystem::create_directories(drive);
    std::ofstream(drive / "k.dat", std::ios::binary) << kOldReport;
    const output_faults::Interrupted run = output_faults::RunAndInterrupt(
        Program(), Join({"1", "b:\\k.dat"}, kDimensions1), folder.Path(), drive, signal);
    // Confirms that the signal arrived during the writing. A signal before or after it would say
    // nothing about the old report.
    EXPECT_TRUE(run.caughtWriting) << signal;
    // The status follows the shell's convention for a run ended by a signal: 130 for SIGINT (2),
    // 143 for SIGTERM (15).
    EXPECT_EQ(run.status, 128 + signal);
    EXPECT_EQ(ReadFile(drive / "k.dat"), kOldReport) << signal;
    EXPECT_EQ(output_faults::Names(drive), std::set<std::string>{"k.dat"}) << signal;
  }
}

// An escape sequence typed into a name never reaches the terminal raw.
TEST(Kinem14Dialogue, TypedNameEchoesNoControlCharacters) {
  // The name holds Esc [2J, the terminal's command to clear the screen. The search takes in the
  // letter c after it, so the program's own clearing of the screen cannot match.
  ProgramRun run = RunProgram(Program(), {"1", "b:\\a\x1b[2Jc.d", "\x1a"});
  EXPECT_EQ(run.screen.find("\x1b[2Jc"), std::string::npos);
  EXPECT_NE(run.screen.find("[2Jc"), std::string::npos) << "the printable rest is shown";
}

TEST(Kinem14Dialogue, PositiveYDIsRefusedAndOnlyYDAskedAgain) {
  // XD is typed once. If the refusal of YD led back to XD, the final 0 would become XD, and the
  // check for XD = 0.35 below would fail.
  ProgramRun run = RunProgram(Program(), {"1", "b:\\k.dat", "0.35", "0.001", "0"});
  ExpectShown(ScreenAfter(run, kRetry),
              {{13, 4, "Ордината неподвижного шаринра D:"},
               {15, 16, "Внимание: значение YD должно быть отрицательным"},
               {17, 9, "несмотря на предупреждение, Вы ввели положительное значение YD !"},
               {18, 17, kRetry}},
              "YD = 0.001");
  // Zero is taken; XD keeps its value; YE comes next.
  tests::AnsiScreen after = ScreenBeforeEnd(run);
  ExpectShown(after,
              {{11, 55, " XD =  0.35"},
               {13, 55, " YD =  0"},
               {14, 4, "Oрдината горизонтальной оси перемещения"},
               {15, 33, " ползуна 4:"}},
              "YD = 0");
  EXPECT_EQ(after.TrimmedRow(17), "") << "the refusal is cleared once YD is taken";
}

TEST(Kinem14Dialogue, SignRulesOfTheOtherLinkages) {
  struct SignCase {
    std::vector<std::string> typed;
    ShownText message;
  };
  // Each list ends with the offending value, so its refusal is still on the last screen: H = 0.4
  // for No. 2, and XC = 0.3, the very first dimension, for No. 3.
  const std::vector<SignCase> cases = {
      {{"2", "b:\\k.dat", "0.2", "0.5", "0.4"},
       {20, 9, "несмотря на предупреждение, Вы ввели положительное значение H !"}},
      {{"3", "b:\\k.dat", "0.3"},
       {14, 9, "несмотря на предупреждение, Вы ввели положительное значение XC !"}},
  };
  for (const SignCase& c : cases) {
    ProgramRun run = RunProgram(Program(), c.typed);
    ExpectShown(ScreenBeforeEnd(run), {c.message}, c.typed.front());
  }
}

TEST(Kinem14Dialogue, CoulisseShorterThanHalfTheStrokeIsRefused) {
  // The bound itself is refused: SM = 0.2 gives SM/2 = 0.1, and CD = 0.1 is not greater. CD = 0.5
  // then passes, and H = -0.4 shows the dialogue going on from there.
  ProgramRun run = RunProgram(Program(), {"2", "b:\\k.dat", "0.2", "0.1", "0.5", "-0.4"});
  ExpectShown(ScreenAfter(run, "SM/2 !"), {{20, 9, "длина кулисы CD должна быть больше SM/2 !"}}, "CD = 0.1");
  ExpectShown(ScreenBeforeEnd(run), {{14, 55, " CD =  0.5"}, {16, 55, "  H =  -0.4"}}, "CD = 0.5 taken");
}

TEST(Kinem14Dialogue, CorrectedDimensionsAreTypedAgainFromTheBlocksStart) {
  struct CorrectionCase {
    std::vector<std::string> typed;
    std::string names;   // the report's line of dimension names
    std::string values;  // the line after it: the values kept
    int headings;        // how often the dimensions heading is drawn
  };
  const std::string heading = "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX";
  const std::vector<CorrectionCase> cases = {
      // No. 1: Y after each of the two blocks; the heading stays on screen.
      {{"1", "b:\\k.dat", "0.3", "-0.5", "0.1", "0.2", "0.01", "Y",   "0.35", "-0.1", "0.3", "0.1",  "0.05",
        "N", "0.9",       "0.8", "0.7",  "0.6", "0.5", "Y",    "0.4", "0.2",  "0.3",  "0.5", "0.15", "N"},
       "     XD     YD     YE     AB     AS1    BC     BS2    DC     DE     DS3",
       "   0.350 -0.100  0.300  0.100  0.050  0.400  0.200  0.300  0.500  0.150 ",
       1},
      // No. 2: the same with three and three dimensions.
      {{"2",    "b:\\k.dat", "0.1", "0.4",  "-0.3", "Y",   "0.2", "0.5", "-0.4", "N",  "0.01",
        "0.02", "0.03",      "Y",   "0.05", "0.25", "0.1", "N",   "1",   "13",   "30", "N"},
       "               SM     CD      H     AS1    CS3    DS5",
       "             0.200  0.500 -0.400  0.050  0.250  0.100 ",
       1},
      // No. 3: one screen, drawn again from the start on Y.
      {{"3",    "b:\\k.dat", "-0.2", "0.1",  "0.2", "0.05", "0.4", "0.2", "0.2", "0.1", "Y", "-0.3", "0",
        "0.25", "0.1",       "0.5",  "0.25", "0.3", "0.15", "N",   "1",   "2",   "360", "N", "N",    "N"},
       "        XC     YC     XE     AB     CD     CS3    DE     DS4",
       "     -0.300  0.000  0.250  0.100  0.500  0.250  0.300  0.150 ",
       2},
  };
  // In every case each corrected value differs from the one typed first, so a single value left
  // over from before the Y would show in the report's line. The heading count tells a block
  // cleared in place (1) from a screen drawn anew (2).
  for (const CorrectionCase& c : cases) {
    ProgramRun run = RunProgram(Program(), c.typed);
    ReportLines report = SplitReport(ReadFile(run.drive / "k.dat"));
    auto names = FindLine(report, c.names);
    ASSERT_TRUE(names.has_value()) << "No. " << c.typed.front();
    ASSERT_LT(*names + 1, report.lines.size());
    EXPECT_EQ(cp866::ToUtf8(report.lines[*names + 1]), c.values) << "No. " << c.typed.front();
    EXPECT_EQ(TimesShown(run, heading), c.headings) << "No. " << c.typed.front();
  }
}

TEST(Kinem14Dialogue, CtrlZEndsTheRunAndKeepsWhatTheReportHolds) {
  // No. 1 writes its dimensions as soon as they are typed; Ctrl-Z at the
  // direction prompt ends the program there, whatever else is typed.
  std::vector<std::string> typed = Join({"1", "b:\\k.dat"}, kDimensions1);
  // The lines after Ctrl-Z are valid answers that would start the calculation if they were read.
  // That is why the start screen must be shown 0 times.
  typed.insert(typed.end(), {"\x1a", "1", "13", "30", "N", "N", "N"});
  ProgramRun run = RunProgram(Program(), typed);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.screen.rfind(kEndOfRun), std::string::npos) << "the screen is cleared in black";
  EXPECT_EQ(TimesShown(run, "HAЧИHAEM CЧET !"), 0);
  ReportLines report = SplitReport(ReadFile(run.drive / "k.dat"));
  EXPECT_TRUE(report.wellFormed);
  ASSERT_EQ(report.lines.size(), 4u) << "the dimensions block and nothing more";
  EXPECT_EQ(cp866::ToUtf8(report.lines[0]), std::string(26, ' ') + "PAЗMEPЫ MEXAHИЗMA No. 1");
}

TEST(Kinem14Dialogue, DirectionMustBePlusOrMinusOne) {
  std::vector<std::string> typed = Join({"1", "b:\\k.dat"}, kDimensions1);
  typed.insert(typed.end(), {"1.5", "0", "-1"});
  ProgramRun run = RunProgram(Program(), typed);
  // The last argument picks the occurrence of the refusal, counted from 0: the first belongs to
  // 1.5, the second to 0.
  for (int shown = 0; shown < 2; ++shown) {
    ExpectShown(ScreenAfter(run, kRetry, shown),
                {{5, 18, "Задайте направление вращения входного звена:"},
                 {11, 24, "Вы ввели неправильное значение T !"},
                 {12, 18, kRetry}},
                shown == 0 ? "T = 1.5" : "T = 0");
  }
  // -1 is taken: the number of positions is asked.
  ExpectShown(ScreenBeforeEnd(run),
              {{11, 12, "Введите число S расчетных положений механизма и угловой"},
               {16, 19, "очевидным соотношением:  S = 360 / DFI + 1."},
               {18, 29, "S = "}},
              "T = -1");
}

// The three answers to a pair of S and DFI. They exclude one another: a pair that breaks both
// rules counts as too many positions.
enum class Turn { kTaken, kNotAFullTurn, kTooManyPositions };

// S and DFI are text, so that forms such as 1.E30 reach the program's own number reader as typed.
struct TurnCase {
  std::string S, DFI;
  Turn outcome;
};

class PositionsAndStep : public testing::TestWithParam<TurnCase> {};

// A pair that makes no full turn is refused as such; more positions than
// the program's 37 are refused naming that maximum, full turn or not.
TEST_P(PositionsAndStep, MustMakeOneFullTurnWithinTheTables) {
  const TurnCase& c = GetParam();
  std::vector<std::string> typed = Join({"1", "b:\\k.dat"}, kDimensions1);
  typed.insert(typed.end(), {"1", c.S, c.DFI});
  ProgramRun run = RunProgram(Program(), typed);
  tests::AnsiScreen screen = ScreenBeforeEnd(run);
  std::string where = "S = " + c.S + ", DFI = " + c.DFI;
  switch (c.outcome) {
    case Turn::kTaken:
      ExpectShown(screen, {{21, 13, "Будете корректировать параметры  T, S и DFI  ? (Y/N) "}}, where);
      break;
    case Turn::kNotAFullTurn:
      ExpectShown(screen,
                  {{20, 1, "заданные Вами значения S и DFI не соответствуют полному обороту входного звена!"},
                   {21, 18, kRetry}},
                  where);
      break;
    case Turn::kTooManyPositions:
      // Row 20 is compared as a whole, so the rest of a longer text left in the row would be
      // noticed.
      EXPECT_EQ(screen.TrimmedRow(20),
                "максимальное значение S = 37 (угловой шаг DFI - не меньше 10 градусов)!")
          << where;
      ExpectShown(screen, {{21, 18, kRetry}}, where);
      break;
  }
}

// A full turn means (S - 1) * DFI = 360: 37 and 10 give 360, 36 and 10 only 350. 41 and 9 give 360
// but exceed 37 positions; 38 and 10 break both rules and get the message about the maximum. 13
// with 0 and 1 with 1.E30 give 0, and -11 with -36 gives 432, so two negative numbers do not slip
// through.
INSTANTIATE_TEST_SUITE_P(
    Kinem14Dialogue, PositionsAndStep,
    testing::Values(TurnCase{"37", "10", Turn::kTaken}, TurnCase{"36", "10", Turn::kNotAFullTurn},
                    TurnCase{"13", "30", Turn::kTaken}, TurnCase{"2", "360", Turn::kTaken},
                    TurnCase{"41", "9", Turn::kTooManyPositions},
                    TurnCase{"73", "5", Turn::kTooManyPositions},
                    TurnCase{"38", "10", Turn::kTooManyPositions}, TurnCase{"13", "0", Turn::kNotAFullTurn},
                    TurnCase{"1", "1.E30", Turn::kNotAFullTurn},
                    TurnCase{"-11", "-36", Turn::kNotAFullTurn}));

TEST(Kinem14Dialogue, CorrectionOfTSAndDFIStartsAgainAtT) {
  std::vector<std::string> typed = Join({"1", "b:\\k.dat"}, kDimensions1);
  // After Y the next line is -1, which is valid as T but not as S, so the run reaches the start
  // screen only if the correction begins at T.
  typed.insert(typed.end(), {"1", "13", "30", "Y", "-1", "37", "10", "N"});
  ProgramRun run = RunProgram(Program(), typed);
  tests::AnsiScreen screen = ScreenBeforeEnd(run);
  ExpectShown(screen, {{6, 33, "HAЧИHAEM CЧET !"}, {8, 19, "БУДЕТЕ ОПРЕДЕЛЯТЬ KPAЙHИE ПOЛOЖEHИЯ? (Y/N)"}},
              "start screen");
}

TEST(Kinem14Dialogue, ExtremePositionsAndFarewellOnScreen) {
  // No. 3: the second form of the start screen, the control calculation
  // and the farewell with its closing lines.
  std::vector<std::string> typed = {"3",    "b:\\k.dat", "-0.3", "0",  "0.25", "0.1", "0.5",
                                    "0.25", "0.3",       "0.15", "N",  "1",    "13",  "30",
                                    "N",    "Y",         "Y",    "90", "2",    "0"};
  // After the eight dimensions and N come T, S, DFI and N, then Y for the extreme positions, Y for
  // the control calculation and its three values, of which 90 is the angle FI seen on row 16.
  ProgramRun run = RunProgram(Program(), typed);
  EXPECT_EQ(run.exitStatus, 0);
  tests::AnsiScreen screen = ScreenBeforeEnd(run);
  ExpectShown(screen,
              {{2, 33, "HAЧИHAEM CЧET !"},
               {4, 14, "Будете определять крайние положения механизма? (Y/N)"},
               {6, 34, "Ж Д И Т Е !"},
               {10, 21, "ЗHAЧEHИЯ УГЛA FI B KPAЙHИX ПOЛOЖEHИЯX:"},
               {11, 20, "FIR="},
               {11, 45, "FIX="},
               {13, 20, "Будете делать контрольный просчет? (Y/N)"},
               {15, 20, "Bведите данные для контрольного просчета:"},
               {16, 36, "FI= 90"},
               {20, 22, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *"}},
              "No. 3");
  // The extreme positions as the general number field shows them.
  EXPECT_EQ(screen.Text(11, 24, 15).find('.') != std::string::npos, true) << screen.Dump();
}

}  // namespace
}  // namespace kintest
