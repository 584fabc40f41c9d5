// The dynamics program template: the flow that every mechanism routine of
// the dynamics programs (dynam34, dynam56, dynam78, dynam9) runs, the data
// it keeps, and what each linkage's unit supplies through `Linkage`.
//
// A mechanism routine is one call of RunMechanism with the linkage's unit;
// it leads the student through titles, file names, dimensions, speed and
// positions, weights, resistance forces and inertia, computes the
// kinematics, the dynamic model and the law of motion, holds the flywheel
// quiz and the initial-speed tuning, and writes the report and the
// hand-over file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calclib.h"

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
  std::int32_t calcMode = kNormalRun;       // element 1
  float T = 0.0f;                           // element 2: +1 counter-clockwise, -1 clockwise
  calclib::AngleMotion input;               // elements 3 to 5
  std::array<float, kMaxDimensions> dims{};  // elements 6 onward
};

// The program's one mechanism state.
MechanismState& Mechanism();

// The storage of a mechanism routine: scalars and the per-position tables
// (index 0 is position 1).
struct Run {
  using Table = std::array<float, kMaxPositions>;

  float N1 = 0;    // nominal speed of the main shaft, rpm
  std::int32_t S = 0;
  float DFI = 0;   // degrees as typed, radians once the kinematics step has run
  std::array<float, 5> G{};
  std::array<float, kMaxCentralMoments> JS{};  // the linkage's central moments in order
  float JR = 0, DELTZ = 0, JM = 0, J0 = 0;
  float MD = 0, NMAX = 0, NMIN = 0, NSR = 0, DELTR = 0;
  float Nstart = 0;  // the initial speed, rpm
  float omegaN = 0, omega0 = 0;
  std::int32_t tuning = 0;  // 0 not asked, 1 Y, 2 N

  Table FI{}, PC{}, MPC{}, DJP{}, DDJP{}, MP{}, ASS{}, DT{}, JPR{}, OM{}, EP{}, N1col{}, DOM{},
      MMIN{}, MMAX{};

  std::string reportName;    // as typed (CP866), trimmed
  std::string handOverName;
};

// An accepted band for a typed value: lower < v < upper (upper unused when
// `bounded` is false).
struct Band {
  float lower = 0;
  float upper = 0;
  bool bounded = true;
  bool Accepts(float v) const { return v > lower && (!bounded || v < upper); }
};

// The band strictly between a x reference and b x reference.
Band Between(float a, float b, float reference);
// The band above the reference.
Band Above(float reference);

// One weight input of step 5.
struct WeightInput {
  std::string_view label;    // "вес кривошипа 1:" (UTF-8)
  std::string_view message;  // "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !"
  Band band;
};

// One central moment of inertia of step 7.
struct InertiaInput {
  std::string_view label;    // "Центральный момент инерции кривошипа 1  (кг.м^2)  :"
  std::string_view prompt;   // "JS1 = "
  std::string_view message;  // "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !"
  Band band;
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

// A text of the system at its row and column.
struct PlacedText {
  std::int32_t row = 0;
  std::int32_t col = 0;
  std::string_view text;  // UTF-8
};

// What one linkage's unit supplies to the template.
class Linkage {
 public:
  virtual ~Linkage() = default;

  virtual int Number() const = 0;
  // The example lines of the file-name dialogue, "(например, b:\din3_4.dat):".
  virtual std::string_view ReportExample() const = 0;
  virtual std::string_view HandOverExample() const = 0;
  // How many dimensions go into the hand-over record.
  virtual int DimensionCount() const = 0;

  // Step 3: the dimension screen with its checks and correction question.
  virtual void AskDimensions(MechanismState& m) = 0;
  // Step 5: weight k (1 .. 5) with its reference from the dimensions.
  virtual WeightInput Weight(int k, const MechanismState& m) const = 0;
  // Step 7: the central moments (labels on rows 4, 5, 6, 7).
  virtual int CentralMomentCount() const = 0;
  virtual InertiaInput CentralMoment(int i, const MechanismState& m, const Run& run) const = 0;
  // The constant part of the reduced moment of inertia.
  virtual float J0(const MechanismState& m, const Run& run) const = 0;

  // Step 8: the model function handed to ROOTS and called per position,
  // and the copy of its records into the linkage's tables (index 0-based).
  virtual calclib::ModelFunction Model() const = 0;
  virtual void StorePosition(int index) = 0;
  virtual KinematicsVariant Variant() const { return {}; }
  // The number (from 1) of the root taken as the second extreme position.
  virtual int SecondRoot(const MechanismState&) const { return 2; }

  // Step 9: the reduction terms of position `index` (0-based).
  virtual Reduction Reduce(int index, const MechanismState& m, const Run& run) const = 0;

  // Report lines of the linkage, CP866 without line ends: the dimension
  // header and values, and the inertia header, units and values.
  virtual std::vector<std::string> DimensionLines(const MechanismState& m) const = 0;
  virtual std::vector<std::string> InertiaLines(const Run& run) const = 0;
  // Width of EP in the table of energy and speeds.
  virtual int EpWidth() const { return 9; }

  // Texts where a linkage departs from the shared ones (UTF-8): the second
  // heading line of the resistance screen (row 3), the question of step 16,
  // and the units line of the model table without flywheel (CP866, whole line).
  virtual PlacedText ResistanceHeading() const;
  virtual std::string_view RepeatQuestion() const;
  virtual std::string ModelUnitsWithoutFlywheel() const;
};

// Runs the mechanism routine of `linkage` until the student ends it.
void RunMechanism(Linkage& linkage);

// The main program's course-project number dialogue: the title, the range
// line and the question, until the number is `first` or `second`.
std::int32_t AskProjectNumber(std::string_view rangeLine, std::int32_t first,
                              std::int32_t second);

}  // namespace dynamics
