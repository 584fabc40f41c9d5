// What the kinematics programs' units share: the first elements of the
// mechanism record, the working data of a mechanism routine and its tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calclib.h"

namespace kinframe {

// The system's single-precision pi, stored as such (not computed).
inline constexpr float kPi = 3.141593f;

// Every table holds this many positions (S = 37 for DFI = 10 degrees).
inline constexpr int kMaxPositions = 37;

// Element 1 of the mechanism record: the answer to the extreme-positions
// question.
inline constexpr std::int32_t kExtremesDetermined = 1;
inline constexpr std::int32_t kExtremesNotDetermined = 2;

// Elements 1 to 5 of every mechanism record; each mechanism's record begins
// with them and goes on with its dimensions and motion records.
struct FrameElements {
  std::int32_t mode = 0;       // element 1
  float T = 0;                 // element 2: +1 counter-clockwise, -1 clockwise
  calclib::AngleMotion input;  // elements 3 to 5: FI, OM, EP of the input link
};
static_assert(sizeof(FrameElements) == 5 * 4);

// The element number (from 1) of a member at byte offset `offset`.
constexpr int ElementNumber(std::size_t offset) { return static_cast<int>(offset / 4) + 1; }

// A table row per position: 6 values of a point (X, Y, VX, VY, AX, AY),
// 8 of the output (and its displacement and ratio), 3 of a link.
using PointTable = std::array<std::array<float, 6>, kMaxPositions>;
using OutputTable = std::array<std::array<float, 8>, kMaxPositions>;
using LinkTable = std::array<std::array<float, 3>, kMaxPositions>;

// How the input angle advances from one position to the next.
enum class StepRule {
  kForward,      // FI = FI + DFI; the FI table holds FI in degrees
  kInDirection,  // FI = FI + T*DFI; the FI table counts degrees in the sense of T
};

// How the two roots are compared to pick FIR and FIX.
enum class RootComparison {
  kTimesT,   // the roots multiplied by T
  kAsFound,  // the roots as ROOTS found them
};

// Which turn from FIR to FIX, in the direction of rotation, the choice keeps.
enum class ExtremeKind {
  kShorterTurn,  // first kind
  kLongerTurn,   // second kind
};

// Working data of a mechanism routine, kept from one step to the next.
struct RunData {
  std::string fileName;  // as typed (CP866), blanks trimmed
  std::int32_t S = 0;    // number of positions
  float DFI = 0;         // the step: degrees as typed, radians once started
  std::int32_t NP = 0;   // positions of the current loop
  std::array<float, kMaxPositions> OM{};
  std::array<float, kMaxPositions> EP{};
  std::array<float, kMaxPositions> FI{};  // degrees
  calclib::RootScan scan;
  std::array<float, calclib::kMaxRoots> R{};
  std::int32_t N = 0;
  float FIR = 0, FIX = 0;                // radians
  float FIRdegrees = 0, FIXdegrees = 0;  // as shown and reported
  bool controlRun = false;
};

}  // namespace kinframe
