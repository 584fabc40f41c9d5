// A mechanism of the kinematics programs as data: its texts, dimension
// screen, the variants of the frame's steps it uses and its report tables,
// with pointers into the unit's mechanism record that its model function
// fills. RunMechanism runs the whole routine from such a description.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "calclib.h"
#include "dialogue.h"
#include "dialogues.h"
#include "mechanism_state.h"
#include "positions.h"
#include "report_lines.h"
#include "screen_text.h"

namespace kinframe {

// One table of the report, in the order the report writes them.
struct Table {
  enum class Kind {
    kPoint,         // the six values of a point
    kOutput,        // the output: six values, displacement and ratio (see Output)
    kLinks,         // two links side by side
    kIndentedLink,  // one link after 15 blanks
  };
  Kind kind = Kind::kPoint;
  std::string_view heading;  // UTF-8 with its blanks
  const calclib::PointMotion* point = nullptr;
  const calclib::AngleMotion* link = nullptr;
  const calclib::AngleMotion* secondLink = nullptr;
  int width = 8;  // kOutput: the width of its values
};

inline Table PointTableOf(std::string_view heading, const calclib::PointMotion& point) {
  return {.kind = Table::Kind::kPoint, .heading = heading, .point = &point};
}
inline Table OutputTableOf(std::string_view heading, const calclib::PointMotion& point, int width) {
  return {.kind = Table::Kind::kOutput, .heading = heading, .point = &point, .width = width};
}
inline Table LinkTableOf(std::string_view heading, const calclib::AngleMotion& first,
                         const calclib::AngleMotion& second) {
  return {.kind = Table::Kind::kLinks, .heading = heading, .link = &first, .secondLink = &second};
}
inline Table IndentedLinkTableOf(std::string_view heading, const calclib::AngleMotion& link) {
  return {.kind = Table::Kind::kIndentedLink, .heading = heading, .link = &link};
}

// The output of the mechanism: which coordinate of the output point its
// displacement is, and where its maximum comes from.
struct Output {
  int coordinate = 0;  // 0 X, 1 Y
  // Read after the model at FIX: the maximum is this value minus the
  // coordinate at position 1. Unused when `typedMaximum` is set.
  const float* atFix = nullptr;
  // The maximum is a typed dimension (the model is still evaluated at FIX).
  const float* typedMaximum = nullptr;
  std::string_view maximumName;  // "SE4M"
  float fixOmega = 1.0f;         // OM of the evaluation at FIX
};

// When the dimension lines are written to the report.
enum class DimensionsWritten {
  kAfterInput,      // right after the dimension input; the direction after the loop
  kAfterDirection,  // with the direction, after the T, S and DFI question
  kBeforeResults,   // title, dimensions and direction after the loop of the main run
  // On a cleared screen right after the dimension input and again after
  // every Y of the T, S and DFI question; the direction after the loop.
  kAfterInputAndCorrections,
};

struct ReportLayout {
  DimensionsWritten when = DimensionsWritten::kBeforeResults;
  int titleBlanks = 0;  // 0: no title line
  int dimensionHeadingBlanks = 0;
  std::string_view dimensionNames;  // UTF-8 with its blanks
  int valueBlanks = 0;
  // How many of the dimensions, from the first, the lines list (0: all).
  int dimensionCount = 0;
  int directionBlanks = 15;
  bool spacedDirection = false;  // "T = " rather than "T="
  ControlHeadingStyle control = {false, false};
};

// The two forms of the shared screens. The first (No. 1, 7 to 10): the
// extreme-positions question under "HAЧИHAEM CЧET !" on row 6, FIR and FIX
// on row 13, the control calculation asked in capitals, the farewell on
// row 22. The second (No. 3 to 6): the title on row 2 with the question
// text on row 4, FIR and FIX on row 11, the control calculation in small
// letters, the farewell on row 20 with the closing lines.
inline constexpr StartLayout kFirstFormStart{
    .questionBelowTitle = false, .titleRow = 6, .titleCol = 33, .questionRow = 8, .questionCol = 19};
inline constexpr ExtremeLayout kFirstFormExtremes{
    .headingRow = 12, .headingCol = 22, .valuesRow = 13, .firCol = 20, .fixCol = 45, .spacedLabels = true};
inline constexpr ControlLayout kFirstFormControl{.capitals = true,
                                                 .questionRow = 15,
                                                 .questionCol = 20,
                                                 .headingRow = 17,
                                                 .headingCol = 20,
                                                 .firstPromptRow = 18,
                                                 .promptCol = 34};
inline constexpr FarewellLayout kFirstFormFarewell{.row = 22, .col = 22, .closingLines = false};

inline constexpr StartLayout kSecondFormStart{
    .questionBelowTitle = true, .titleRow = 2, .titleCol = 33, .questionRow = 0, .questionCol = 0};
inline constexpr ExtremeLayout kSecondFormExtremes{
    .headingRow = 10, .headingCol = 21, .valuesRow = 11, .firCol = 20, .fixCol = 45, .spacedLabels = false};
inline constexpr ControlLayout kSecondFormControl{.capitals = false,
                                                  .questionRow = 13,
                                                  .questionCol = 20,
                                                  .headingRow = 15,
                                                  .headingCol = 20,
                                                  .firstPromptRow = 16,
                                                  .promptCol = 36};
inline constexpr FarewellLayout kSecondFormFarewell{.row = 20, .col = 22, .closingLines = true};

// Everything a kinematics mechanism routine runs from.
struct Mechanism {
  int number = 0;
  std::string_view reportExample;  // "(например, b:\\kin1_3.dat) :"
  std::int32_t titleCol = 18;      // of the title above the file-name question
  std::int32_t fileNameLimit = calcprog::kFileNameLimit;
  // What a unit asks right after the file name (a data-variant number).
  void (*afterFileName)() = nullptr;

  // The unit's mechanism record: its elements 1 to 5 and its dimensions
  // (in the order the dimension screen stores them).
  FrameElements* frame = nullptr;
  std::span<float> dims;
  const calcprog::DimensionDialogue* dimensions = nullptr;

  // The model, and what the unit computes from the model's records for its
  // tables (after every call of the model in the loop and at FIX), and from
  // the dimensions once the calculation starts.
  calclib::ModelFunction model = nullptr;
  void (*derive)() = nullptr;
  void (*atStart)() = nullptr;

  // The variants of the shared steps.
  PositionsLayout positions = {};
  StartLayout start = {};
  // The input link turns in the sense of T: OM = +1 or -1, the first
  // position at 2 pi when clockwise, the angle steps by T x DFI, the roots
  // are compared as found and the degrees count in the sense of T.
  bool turnsWithT = false;
  ExtremeRule extremes = {};
  // More than two roots of the model are narrowed to the two at the ends of
  // the output's stroke (where its coordinate is smallest and largest)
  // before the rule picks FIR and FIX.
  bool extremesAtStrokeEnds = false;
  ExtremeLayout extremeLayout = {};
  ControlLayout control = {};
  FarewellLayout farewell = {};

  ReportLayout report = {};
  std::vector<Table> tables = {};
  Output output = {};
};

// Runs the whole dialogue, calculation and report of the mechanism.
void RunMechanism(const Mechanism& mechanism);

// A kinematics program's main unit: the course-project number dialogue with
// the range line (row 9), then the routine of the mechanism chosen among
// `mechanisms`; the program's exit status.
int RunProgram(std::string_view rangeLine, std::span<const Mechanism* const> mechanisms);

}  // namespace kinframe
