// The dynamics template on its own, with a stand-in linkage whose model has
// its zeros where the test puts them: the choice of the start of the working
// stroke, and what happens when the search finds too few extreme positions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "ansi_screen.h"
#include "console.h"
#include "dynam_run.h"
#include "dynamics.h"
#include "screen.h"

namespace dyntest {
namespace {

using dynamics::Linkage;
using dynamics::MechanismState;

// Zeros of the stand-in model (radians); none when `roots` is 0.
struct Zeros {
  int roots = 2;
  double r1 = 0, r2 = 0;
};
// StandInModel receives only X and Y, so the zeros reach it through this shared object. Each test
// must set it before the calculation, or the values of the preceding test remain.
Zeros& ModelZeros() {
  static Zeros zeros;
  return zeros;
}

// The product of the half-angle sines repeats every turn and changes sign only at r1 and r2. With
// zeros at 40 and 250 degrees it is about 0.28 at 0, -0.63 at 145 and 0.32 at 300.
void StandInModel(float& X, float& Y) {
  dynamics::Mechanism().input.angle = X;
  const Zeros& z = ModelZeros();
  if (z.roots == 0) {
    // A constant has no change of sign, so the search finds no extreme position.
    Y = 1.0f;
    return;
  }
  Y = static_cast<float>(std::sin((X - z.r1) / 2) * std::sin((X - z.r2) / 2));
}

// A stand-in linkage: no dimensions, every weight and moment accepted
// above 0, the reduced moment of the resistance alone.
Linkage StandIn(bool directionInOmega) {
  // Static because the returned Linkage keeps its address; a local object would be gone once this
  // function returns.
  static const calcprog::DimensionDialogue kNoDimensions{};
  const auto zero = [](const dynamics::Dimensions&, const dynamics::Run&) { return 0.0f; };
  const calcprog::Band above{1.0f, 0.0f, true};
  const dynamics::CheckedInput weight{"вес:", "", "значение веса рассчитано Вами НЕВЕРНО !", above, zero};
  const dynamics::CheckedInput moment{"J:", "JS = ", "значение рассчитано Вами НЕВЕРНО !", above, zero};
  return Linkage{
      .number = 3,
      .reportExample = "(например, b:\\din3_4.dat):",
      .handOverExample = "(например, b:\\din3_4.fpd):",
      .dimensions = &kNoDimensions,
      .dimensionCount = 8,
      .weights = {weight, weight, weight, weight, weight},
      .centralMoments = {moment, moment, moment},
      .J0 = [](const dynamics::Dimensions&, const dynamics::Run& run) { return run.JR + run.JS[0] + run.JM; },
      .model = StandInModel,
      .storePosition = [](int) {},
      .variant = {.directionInOmega = directionInOmega},
      .reduce =
          [](int i, const dynamics::Dimensions&, const dynamics::Run& run) {
            // The value does not depend on the angle, so moving the model's zeros changes the
            // start of the stroke and not the load at a given index.
            return dynamics::Reduction{run.PC[i], 0.0f, 0.0f};
          },
  };
}

struct Result {
  std::vector<FilePosition> positions;
  tests::AnsiScreen screen;
};

// One whole calculation with the stand-in: 13 positions of 30 degrees,
// finished at the quiz.
Result Calculate(const Linkage& linkage, float T, bool confirmMessage) {
  namespace fs = std::filesystem;
  // The process number keeps tests that run in parallel apart. Whatever an earlier run left is
  // removed first, so the h.fpd read below can only come from this calculation.
  const fs::path drive = fs::temp_directory_path() / ("dyntemplate-" + std::to_string(getpid()));
  fs::remove_all(drive);
  fs::create_directories(drive);
  setenv("PC_DRIVE_B", drive.c_str(), 1);
  setenv("CALC_PAUSE", "0", 1);
  // The mechanism's state is shared by the whole process, and the model writes its angle there.
  // Resetting it keeps one calculation from starting with the values of another.
  dynamics::Mechanism() = MechanismState{};

  // The answers are consumed in the order of the questions, so one line too many or too few shifts
  // all that follow. 13 positions of 30 degrees make 12 steps, a full turn, and the last falls on
  // the first.
  std::vector<std::string> lines = {"Y",  "b:\\r.dat", "b:\\h.fpd", "N", "60", T > 0 ? "1" : "-1",
                                    "13", "30",        "N"};
  for (int k = 0; k < 5; ++k) lines.push_back("1");
  lines.push_back("N");
  // One resistance per position: this count must match the 13 typed above.
  for (int i = 0; i < 13; ++i) lines.push_back("10");
  lines.push_back("N");
  for (const char* v : {"1", "1", "1", "1", "0.1", "0", "N"}) lines.push_back(v);
  // Enter for the message about extreme positions. It belongs in the script only when the model
  // has too few zeros; otherwise the empty line would answer the quiz instead.
  if (confirmMessage) lines.push_back("");
  lines.push_back("3");
  lines.push_back("N");

  calclib::ScriptedConsole console(lines);
  {
    // The inner block ends the scope before the output is read, while the console, declared
    // outside it, is still alive.
    calclib::ConsoleScope scope(console);
    dynamics::RunMechanism(linkage);
  }
  Result result;
  result.screen.FeedCp866(console.output());
  // The file must be read before its directory is removed on the next line.
  result.positions = PositionsOf(ReadBytes(drive / "h.fpd"), 21);
  fs::remove_all(drive);
  return result;
}

struct RuleCase {
  const char* name;
  double r1Degrees, r2Degrees;
  float T;
  bool directionInOmega;
  double firstFi;  // degrees
};

// GoogleTest finds this overload by the parameter's type and prints the case's name; without it a
// failure would show the bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class StartOfWorkingStroke : public ::testing::TestWithParam<RuleCase> {};

TEST_P(StartOfWorkingStroke, IsChosenFromTheTwoZeros) {
  const RuleCase& c = GetParam();
  ModelZeros() = {2, c.r1Degrees * M_PI / 180, c.r2Degrees * M_PI / 180};
  const Linkage linkage = StandIn(c.directionInOmega);
  const Result result = Calculate(linkage, c.T, false);
  ASSERT_EQ(result.positions.size(), 13u);
  EXPECT_NEAR(result.positions[0].FI, c.firstFi, 0.05);
  // Then steps of 30 degrees in the sense in which FI is counted.
  EXPECT_NEAR(std::fmod(result.positions[1].FI - result.positions[0].FI + 360.0, 360.0), 30.0, 1e-3);
}

// Turns of 110 and 150 degrees from the first root to the second start at the first, turns of 210
// at the second. The last case also picks the root 250, but its FI is written as 360 - 250 = 110.
INSTANTIATE_TEST_SUITE_P(Rules, StartOfWorkingStroke,
                         ::testing::Values(
                             // Roots 40 and 250 degrees, T = +1: the turn from 40 to 250 is 210
                             // degrees, so the stroke starts at 250.
                             RuleCase{"CounterClockwise", 40, 250, 1.0f, false, 250},
                             // T = -1 compares -40 and -250 (+360 = 110): a turn of 150, start at 40.
                             RuleCase{"Clockwise", 40, 250, -1.0f, false, 40},
                             RuleCase{"CounterClockwiseShortTurn", 40, 150, 1.0f, false, 40},
                             // Direction through the angular velocity: the roots are compared
                             // without T, and FI counts clockwise as 360 - angle.
                             RuleCase{"DirectionInOmegaCounterClockwise", 40, 250, 1.0f, true, 250},
                             RuleCase{"DirectionInOmegaClockwise", 40, 250, -1.0f, true, 110}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TooFewZeros, SaysSoAndCountsThePositionsFromZero) {
  ModelZeros() = {0, 0, 0};
  const Linkage linkage = StandIn(false);
  const Result result = Calculate(linkage, 1.0f, true);
  ASSERT_EQ(result.positions.size(), 13u);
  EXPECT_FLOAT_EQ(result.positions[0].FI, 0.0f);
  // Position 13 is at 12 x 30 = 360 degrees. std::remainder gives a value near 0 whether the file
  // holds 0, 360 or slightly less than 360, where fmod would leave nearly 360.
  EXPECT_NEAR(std::remainder(result.positions[12].FI, 360.0), 0.0, 1e-3);
}

// The script stops short of the Enter that the message waits for, so the program ends there and
// the message is the last thing drawn.
TEST(TooFewZeros, MessageStandsOnTheWaitingScreen) {
  ModelZeros() = {0, 0, 0};
  const Linkage linkage = StandIn(false);
  namespace fs = std::filesystem;
  const fs::path drive = fs::temp_directory_path() / ("dyntemplate-m-" + std::to_string(getpid()));
  fs::create_directories(drive);
  setenv("PC_DRIVE_B", drive.c_str(), 1);
  setenv("CALC_PAUSE", "0", 1);
  dynamics::Mechanism() = MechanismState{};
  std::vector<std::string> lines = {"Y", "b:\\r.dat", "b:\\h.fpd", "N", "60", "1", "13", "30", "N"};
  for (int k = 0; k < 5; ++k) lines.push_back("1");
  lines.push_back("N");
  for (int i = 0; i < 13; ++i) lines.push_back("10");
  lines.push_back("N");
  for (const char* v : {"1", "1", "1", "1", "0.1", "0", "N"}) lines.push_back(v);
  calclib::ScriptedConsole console(lines);
  // Stays -1 if RunMechanism returns normally, so the 0 expected below also proves that the
  // calculation was left through ProgramEnded.
  int status = -1;
  {
    calclib::ConsoleScope scope(console);
    try {
      dynamics::RunMechanism(linkage);
    } catch (const calclib::ProgramEnded& ended) {
      status = ended.status;
    }
  }
  EXPECT_EQ(status, 0);  // the input ended at the message's question
  std::string output = console.output();
  // Drops the last such sequence and what follows it, which would wipe the message from the
  // screen; without one, the whole output is kept.
  output = output.substr(0, output.rfind("\x1b[37;40;0m"));
  tests::AnsiScreen screen;
  screen.FeedCp866(output);
  // The widths count characters, not UTF-8 bytes: this text has 11 characters in 16 bytes.
  EXPECT_EQ(screen.Text(2, 34, 11), "Ж Д И Т Е !");
  EXPECT_EQ(screen.Text(6, 10, 55), "Крайние положения механизма не найдены: положения будут");
  EXPECT_EQ(screen.Text(7, 10, 29), "отсчитываться от угла FI = 0.");
  EXPECT_EQ(screen.Text(9, 26, 29), "для продолжения нажмите Enter");
  fs::remove_all(drive);
}

struct FieldCase {
  float value;
  int width, decimals;
  const char* text;
};

// The point is written even with no decimals, and the zero before it is dropped when the field is
// one column short: 0.5 in 4 columns is ".500". What still does not fit becomes asterisks, as
// 1234.500 with its 8 characters does in 6 columns, and so does NaN. 9.99999 fills its 7 columns
// exactly; rounded up to 10.00000 it would not fit.
TEST(Fields, FixedPointAsTheReportsWriteThem) {
  const FieldCase cases[] = {
      {1.0f, 3, 0, " 1."},         {-1.0f, 3, 0, "-1."},        {0.5f, 6, 3, " 0.500"},
      {-0.25f, 6, 3, "-0.250"},    {12.345f, 8, 2, "   12.35"}, {0.5f, 4, 3, ".500"},
      {-0.5f, 5, 3, "-.500"},      {1234.5f, 6, 3, "******"},   {NAN, 7, 3, "*******"},
      {9.99999f, 7, 5, "9.99999"},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(dynamics::Fixed(c.value, c.width, c.decimals), c.text) << c.value;
  }
  EXPECT_EQ(dynamics::Integer(7, 2), " 7");
  EXPECT_EQ(dynamics::Integer(137, 2), "**");
}

}  // namespace
}  // namespace dyntest
