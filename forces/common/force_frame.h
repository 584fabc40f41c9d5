// The frame that every force-analysis mechanism routine follows: title,
// report file name, the test on the unknowns, typed data or the hand-over
// file of the dynamics program, the calculation position by position, the
// report and the offer to start again. A mechanism supplies its texts,
// checks, model, linear system and reaction tables through ForceMechanism.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mechanism.h"

namespace forces {

inline constexpr int kMaxPositions = 37;
inline constexpr float kPi = 3.141593f;
inline constexpr float kG = 9.81f;

// The law of motion of the input link and the working force, per position.
struct PositionLaw {
  std::array<float, kMaxPositions> FI{};  // crank angle, degrees
  std::array<float, kMaxPositions> OM{};  // angular velocity, rad/s
  std::array<float, kMaxPositions> EP{};  // angular acceleration, rad/s^2
  std::array<float, kMaxPositions> PC{};  // working (useful resistance) force, N
};

// Everything one run computes from: typed or read from the hand-over file.
struct ForceData {
  float T = 1;                  // +1 counter-clockwise, -1 clockwise
  std::int32_t S = 0;           // number of positions, 1 .. 37
  std::array<float, 8> dims{};  // the eight dimensions in hand-over order
  std::array<float, 5> G{};     // weights G1 .. G5
  // The inertia values in hand-over and report order: the central moments,
  // then JR, JM and J0 (J0 last).
  std::vector<float> inertia;
  PositionLaw law;

  float& J0() { return inertia.back(); }
  float J0() const { return inertia.back(); }
};

// A text at a screen position (UTF-8 in the source).
struct TextAt {
  int row;
  int col;
  std::string_view text;
};

// A check of a typed value v against its reference r: accepted when
// low*r < v < high*r; with `lowerOnly` accepted when v > low*r.
struct ValueCheck {
  float reference = 0;
  float low = 0;
  float high = 0;
  bool lowerOnly = false;

  bool Accepts(float v) const;
};

// The check of a typed weight or moment of inertia as a mechanism declares
// it: the band of accepted values around a reference computed from the
// data typed before.
struct ForceCheck {
  calcprog::Band band;
  float (*reference)(const ForceData& data) = nullptr;
};

// One central moment of inertia of the inertia block.
struct InertiaItem {
  std::string_view label;   // at column 8 of `row`
  std::string_view prompt;  // "JS1 = " at column 63
  int row;
  std::string_view message;  // "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !"
  // The line below the message (empty: "исправьте, пожалуйста, ошибку и
  // повторите ввод" one row below it at column 18).
  TextAt retry = {};
};

// One row of the test's second question.
struct PairQuizItem {
  std::string_view label;   // as shown
  std::string_view answer;  // expected text; its length is the number of characters compared
  bool prismatic;           // label at column 15 instead of 17
  // An item of the explained kind answers a wrong reply with these lines
  // and "исправьте, пожалуйста, введенные данные" at `retryRow`, column 21,
  // instead of the correct answer.
  std::vector<TextAt> explanation = {};
  int retryRow = 0;
};

// Where the lines of the data section stand: the blanks before each line of
// the report (title to the heading of the reaction tables) and of the two
// pages that show the data read from the hand-over file, and the fields of
// the inertia values and of EP. The defaults are the layout of No. 3 and
// No. 4.
struct DataLayout {
  int title = 15, dimensionsHeading = 20, dimensionNames = 10, dimensionValues = 7, direction = 13;
  int weightsHeading = 24, weightNames = 16, weightValues = 12;
  int inertiaHeading = 16, inertiaNames = 10, inertiaValues = 5;
  int lawHeading = 6, lawNames = 17, lawUnits = 18, lawRows = 17, reactionsHeading = 16;
  std::string_view lawNamesText = "No.   FI       OM       EP       Pc";
  std::string_view lawUnitsText = "-   град.    рад/с   рад/с^2     Н";
  int epWidth = 9;
  // Each inertia value: a field of width.decimals and the blanks after it.
  int inertiaWidth = 9, inertiaDecimals = 4, inertiaGap = 1;
  // The display of the data read: its inertia lines and the law's heading.
  int shownInertiaNames = 14, shownInertiaValues = 9;
  std::string_view shownLawNamesText = "No.   FI       OM       EP       PC";
  std::string_view shownLawUnitsText = "-   град.    рад/с   рад/с^2     Н";
};

// What differs between the mechanisms in the shared dialogue.
struct MechanismTexts {
  int number;                                 // 3, 4, ...
  std::string_view reportExample;             // "b:\sil3_1.dat"
  std::string_view handoverExample;           // "b:\din3_1.fpd"
  std::array<std::string_view, 5> linkNames;  // "кривошипа 1", ...
  std::array<int, 5> weightMessageColumns;
  std::string_view dimensionNames;  // "XC     YC     XE ..."
  std::string_view inertiaNames;    // "JS1       JS3 ..."
  std::vector<InertiaItem> centralMoments;
  int inertiaHeadingRow;                     // 2
  int reducedInertiaRow = 11;                // JR, its label on this row and the one above
  int question1Low, question1High;           // accepted answers
  std::vector<TextAt> question1Explanation;  // the mechanism's lines from row 14 on
  std::string_view quizExample;              // row 11, column 3
  std::array<PairQuizItem, 7> pairs;
  TextAt neglectedLabel;             // shown before the reply's prompt (empty: none)
  std::string_view neglectedPrompt;  // the prompt of the reply on row 8
  int neglectedColumn;
  std::vector<TextAt> neglectedExplanation;
  DataLayout layout = {};
  // The typed input's checks: the dimension screen (block 1), the weights
  // G1 .. G5 and the central moments in order, and J0 from the typed values.
  const calcprog::DimensionDialogue* dimensions = nullptr;
  std::array<ForceCheck, 5> weightChecks = {};
  std::vector<ForceCheck> inertiaChecks = {};
  float (*j0)(const ForceData& data) = nullptr;
};

// The lines of a report file or of a console table, CP866 bytes each.
using Lines = std::vector<std::string>;

class ForceMechanism {
 public:
  virtual ~ForceMechanism() = default;

  // The mechanism's description: its texts, dimension screen and checks.
  virtual const MechanismTexts& Texts() const = 0;
  // Block 1 of the typed input: the dimension screen of the description,
  // its checks and its correction question.
  virtual void InputDimensions(ForceData& data);
  // The reference check of weight k (1 .. 5) and of central moment k
  // (1 .. count of centralMoments) from the description; the dimensions and
  // weights are known.
  virtual ValueCheck WeightCheck(int k, const ForceData& data) const;
  virtual ValueCheck InertiaCheck(int k, const ForceData& data) const;
  // J0 from the typed values, by the description's formula.
  virtual float ComputeJ0(const ForceData& data) const;

  // The model, which the mechanism writes: solves position i (1 .. S) and keeps its row of the reaction
  // table; false when the linear system is singular.
  virtual bool CalculatePosition(const ForceData& data, int i) = 0;
  // The reaction tables of the report, S positions.
  virtual void AppendReactionTables(const ForceData& data, Lines& report) const = 0;
  // Why data read from a hand-over file cannot be this mechanism's (UTF-8),
  // or an empty text.
  virtual std::string RefuseHandOver(const ForceData&) const { return {}; }
};

// Runs the mechanism routine once (and again as long as the student asks).
void RunMechanismRoutine(ForceMechanism& mechanism, ForceData& data);

// The main program: title, the project number (one of `numbers`), and the
// routine of that number. `onlyFor` is the line of row 9.
int AskProjectNumber(std::string_view onlyFor, const std::vector<int>& numbers);

}  // namespace forces
