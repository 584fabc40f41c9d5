// The dynamics program template: the flow that every mechanism routine of
// the dynamics programs (dynam34, dynam56, dynam78, dynam9) runs, the data
// it keeps, and what each linkage's unit declares in its `Linkage`.
//
// A mechanism routine is one call of RunMechanism with the linkage's
// description;
// it leads the student through titles, file names, dimensions, speed and
// positions, weights, resistance forces and inertia, computes the
// kinematics, the dynamic model and the law of motion, holds the flywheel
// quiz and the initial-speed tuning, and writes the report and the
// hand-over file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calclib.h"
#include "mechanism.h"
#include "report_table.h"

namespace dynamics {

// The dynamics programs' own constants (not the library's pi).
inline constexpr float kPi = 3.1415925f;
inline constexpr float kGravity = 9.81f;
inline constexpr int kMaxPositions = 37;
inline constexpr int kMaxDimensions = 11;
inline constexpr int kMaxCentralMoments = 4;

// CalcMode, element 1 of the mechanism state.
enum CalcMode : std::int32_t {
  kNormalRun = 0,
  kFlywheelChosen = 1,
  kReduceResistance = 2,
  kFinish = 3,
};

// The record the mechanism routine shares with its model function, one per
// program: elements 1 to 5 and the dimensions (elements 6 onward, in the
// order of the hand-over record). The points and links that a model writes
// after them are kept by the linkage's own unit.
struct MechanismState {
  std::int32_t calcMode = kNormalRun;        // element 1
  float T = 0.0f;                            // element 2: +1 counter-clockwise, -1 clockwise
  calclib::AngleMotion input;                // elements 3 to 5
  std::array<float, kMaxDimensions> dims{};  // elements 6 onward
};

// The program's one mechanism state.
MechanismState& Mechanism();

// The storage of a mechanism routine: scalars and the per-position tables
// (index 0 is position 1).
struct Run {
  using Table = std::array<float, kMaxPositions>;

  float N1 = 0;  // nominal speed of the main shaft, rpm
  std::int32_t S = 0;
  float DFI = 0;  // degrees as typed, radians once the kinematics step has run
  std::array<float, 5> G{};
  std::array<float, kMaxCentralMoments> JS{};  // the linkage's central moments in order
  float JR = 0, DELTZ = 0, JM = 0, J0 = 0;
  float MD = 0, NMAX = 0, NMIN = 0, NSR = 0, DELTR = 0;
  float Nstart = 0;  // the initial speed, rpm
  float omegaN = 0, omega0 = 0;
  std::int32_t tuning = 0;  // 0 not asked, 1 Y, 2 N

  Table FI{}, PC{}, MPC{}, DJP{}, DDJP{}, MP{}, ASS{}, DT{}, JPR{}, OM{}, EP{}, N1col{}, DOM{}, MMIN{},
      MMAX{};

  std::string reportName;  // as typed (CP866), trimmed
  std::string handOverName;
};

// The dimensions as the template keeps them.
using Dimensions = std::array<float, kMaxDimensions>;

// A weight (step 5) or a central moment of inertia (step 7) that the
// student has computed beforehand: what the screen shows and the band of
// accepted values around the reference the linkage computes.
struct CheckedInput {
  std::string_view label;   // "вес кривошипа 1:" (UTF-8)
  std::string_view prompt;  // "JS1 = " (moments only; a weight is asked as "Gk = ")
  std::string_view message;  // "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !"
  calcprog::Band band;
  float (*reference)(const Dimensions& dims, const Run& run);
  // A moment's label row (0: row 4 for the first, one lower for each next)
  // and the request under its message (empty: the usual one at column 18).
  std::int32_t row = 0;
  std::string_view retry = {};
  std::int32_t retryCol = 18;
};

// A link's row of the tables: its angle in degrees, the first and the
// second derivative.
struct LinkRow {
  float angle = 0;  // degrees
  float W = 0;
  float E = 0;
};

// The row of a link whose motion a model wrote in radians.
inline LinkRow InDegrees(const calclib::AngleMotion& link) {
  return {link.angle * 180.0f / kPi, link.omega, link.epsilon};
}

// What a linkage's model writes, and its copy for every position: the
// model fills `records`, Store(i) keeps them as the rows of position i for
// the reduction terms.
template <typename Records>
struct PositionRecords {
  Records records{};
  std::array<Records, kMaxPositions> rows{};
  void Store(int index) { rows[index] = records; }
};

// The reduction terms of one position (step 9).
struct Reduction {
  float MPC = 0, DJP = 0, DDJP = 0;
};

// How the kinematics step runs for a linkage.
struct KinematicsVariant {
  // The direction of rotation is fed through the angular velocity (OM = T),
  // the roots are compared without T, FI counts in the sense of rotation
  // (360 - angle when T = -1) and the angle steps by T x DFI.
  bool directionInOmega = false;
  // The model takes its angle from X only while CalcMode is 1: the search
  // runs in CalcMode 1 and the positions in CalcMode 2.
  bool angleOnlyInMode1 = false;
  // FIR is the root that makes the longer turn to FIX.
  bool reverseRule = false;
};

// The lines of the report that name and give the linkage's values: a line
// of names (UTF-8 with its blanks) and the values after `valueBlanks`
// blanks in their columns.
struct ValueLines {
  std::vector<std::string_view> names;
  int valueBlanks = 0;
  std::vector<calcprog::Column> columns;
};

// One linkage of a dynamics program: its texts, dimension screen, checks
// and report lines as data, and its model as code (the model function, the
// copy of the model's records per position and the reduction terms).
struct Linkage {
  int number = 0;
  // The example lines of the file-name dialogue, "(например, b:\din3_4.dat):".
  std::string_view reportExample = {};
  std::string_view handOverExample = {};

  // Step 3: the dimension screen; how many dimensions go into the
  // hand-over record.
  const calcprog::DimensionDialogue* dimensions = nullptr;
  int dimensionCount = 0;
  // How many of them the report lists (0: all that are handed over).
  int reportedDimensions = 0;
  // Step 5: the weights G1 .. G5.
  std::array<CheckedInput, 5> weights = {};
  // Step 7: the central moments (labels on rows 4, 5, 6, 7) and the
  // constant part of the reduced moment of inertia.
  std::vector<CheckedInput> centralMoments = {};
  float (*J0)(const Dimensions& dims, const Run& run) = nullptr;

  // Step 8: the model function handed to ROOTS and called per position,
  // and the copy of its records into the linkage's tables (index 0-based).
  calclib::ModelFunction model = nullptr;
  void (*storePosition)(int index) = nullptr;
  KinematicsVariant variant = {};
  // The number (from 1) of the root taken as the second extreme position,
  // or the function that gives it from the dimensions (a variant kept with
  // them).
  int secondRoot = 2;
  int (*secondRootOf)(const Dimensions& dims) = nullptr;
  // When set and the search finds more than two roots, the extreme
  // positions are the two roots where this coordinate of the output (read
  // from the model's records right after a call) is smallest and largest.
  float (*outputCoordinate)() = nullptr;
  // A line the waiting screen of the kinematics step adds (no text: none).
  calcprog::TextAt kinematicsBanner = {};
  // Step 9: the reduction terms of position `index` (0-based).
  Reduction (*reduce)(int index, const Dimensions& dims, const Run& run) = nullptr;

  // The report: the dimension names and values, the inertia names, units
  // and values (JS.., JR, JM, J0, DELTZ), and the width of EP in the table
  // of energy and speeds.
  ValueLines dimensionLines = {};
  ValueLines inertiaLines = {};
  int epWidth = 9;

  // Texts where a linkage may depart from the shared ones (UTF-8): the
  // second heading line of the resistance screen, the question of step 16,
  // the footnote of the flywheel quiz, and the units line of the model
  // table without flywheel.
  calcprog::TextAt resistanceHeading = {3, 17, "ДЛЯ КАЖДОГО ПОЛОЖЕНИЯ МЕХАНИЗМА (в ньютонах)"};
  std::string_view repeatQuestion = "Хотите повторить расчет с начала? - Y, завершить - N:  ";
  calcprog::TextAt quizFootnote = {23, 7,
                                   "(если хотите закончить расчет или повторить его с начала, нажмите 3)"};
  std::string_view modelUnitsWithoutFlywheel =
      "   -   град.     Н        Н.м       Н.м    кг.м^2    Н.м       Н.м";
};

// Runs the mechanism routine of `linkage` until the student ends it.
void RunMechanism(const Linkage& linkage);

// A dynamics program's main unit: the course-project number dialogue with
// the range line (row 9), then the routine of the linkage chosen among
// `linkages`; the program's exit status.
int RunProgram(std::string_view rangeLine, std::span<const Linkage* const> linkages);

}  // namespace dynamics
