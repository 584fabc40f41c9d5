/*
 * Finds the two extreme angles of a mechanism and steps its model through the positions of a turn.
 * Everything passes through the mechanism's record: the input motion is set in `frame`, the model
 * is called, and results are read from the record before the next call overwrites them.
 * FindExtremePositions leaves the starting angle in frame.input.angle, where RunPositionLoop picks
 * it up and advances it. The Store functions copy one row each, and the ratio column can be filled
 * only once the displacements are in the table.
 */
#include "positions.h"

#include <algorithm>

#include "cp866.h"
#include "dialogue.h"

namespace kinframe {

void ChooseExtremes(float R1, float R2, float T, const ExtremeRule& rule, float& FIR, float& FIX) {
  float a1 = R1, a2 = R2;
  if (rule.comparison == RootComparison::kTimesT) {
    a1 = T * R1;
    a2 = T * R2;
  }
  // Adds a turn when the second root is not ahead of the first, so d is the way from R1 to R2 in
  // the direction of rotation. Roots 5.0 and 1.0 with T = 1 give b = 7.28 and d = 2.28, below pi:
  // the shorter turn starts at R1. With T = -1 they compare as -5 and -1, d = 4, and it starts at
  // R2.
  float b = a2 > a1 ? a2 : 2.0f * kPi + a2;
  float d = b - a1;
  bool shorterFromR1 = kPi > d;
  bool firstIsR1 = rule.kind == ExtremeKind::kShorterTurn ? shorterFromR1 : !shorterFromR1;
  FIR = firstIsR1 ? R1 : R2;
  FIX = firstIsR1 ? R2 : R1;
}

namespace {

float ShownDegrees(float angle, float T, StepRule counting) {
  // Clockwise degrees count back from a full turn: 300 degrees are shown as 60.
  if (counting == StepRule::kInDirection && !(T > 0.0f)) return (2.0f - angle / kPi) * 180.0f;
  return angle * 180.0f / kPi;
}

// Of the roots found, the two where the output coordinate is smallest and
// largest, in increasing order.
void EndsOfStroke(calclib::ModelFunction model, const RunData& run,
                  const std::function<float()>& outputCoordinate, float& R1, float& R2) {
  int low = 0, high = 0;
  float lowest = 0, highest = 0;
  for (int k = 0; k < run.N - 1; ++k) {
    float X = run.R[k], Y = 0.0f;
    model(X, Y);
    float coordinate = outputCoordinate();
    // The first root sets both ends; after it the strict comparisons keep the earlier root on a
    // tie.
    if (k == 0 || coordinate < lowest) low = k, lowest = coordinate;
    if (k == 0 || coordinate > highest) high = k, highest = coordinate;
  }
  R1 = run.R[std::min(low, high)];
  R2 = run.R[std::max(low, high)];
}

}  // namespace

void FindExtremePositions(calclib::ModelFunction model, FrameElements& frame, RunData& run,
                          const ExtremeRule& rule, const ExtremeLayout& layout,
                          const std::function<float()>& outputCoordinate) {
  // The model takes each angle of the search into the record; without
  // extreme positions the run starts where it would have started.
  const float start = frame.input.angle;
  frame.input.omega = 1.0f;
  frame.input.epsilon = 0.0f;
  run.scan = {1.0e-6f, 2.0f * kPi + 1.0e-6f, kPi / 6.0f, 1.0e-4f, 1.0e-8f};
  const std::int32_t M = 4;
  run.R.fill(0.0f);
  run.N = 0;
  calclib::ROOTS(model, M, run.scan, run.R, run.N);
  // ROOTS leaves N one above the number of roots, so N = 3 means that R[0] and R[1] are filled.
  int found = run.N - 1;
  // secondRoot counts from 1; this check ensures that R[secondRoot - 1] below holds a root and not
  // the zero fill.
  if (found < rule.secondRoot) {
    frame.mode = kExtremesNotDetermined;
    frame.input.angle = start;
    run.FIR = run.FIX = 0.0f;
    run.FIRdegrees = run.FIXdegrees = 0.0f;
    Show(layout.headingRow, layout.headingCol, "КРАЙНИЕ ПОЛОЖЕНИЯ НЕ НАЙДЕНЫ:");
    Show(layout.valuesRow, layout.firCol, "расчет ведется без крайних положений.");
    return;
  }
  float R1 = run.R[0], R2 = run.R[rule.secondRoot - 1];
  // An empty outputCoordinate skips the narrowing, and the first root and the rule's second one
  // stand.
  if (outputCoordinate && found > 2) EndsOfStroke(model, run, outputCoordinate, R1, R2);
  ChooseExtremes(R1, R2, frame.T, rule, run.FIR, run.FIX);
  run.FIRdegrees = ShownDegrees(run.FIR, frame.T, rule.counting);
  run.FIXdegrees = ShownDegrees(run.FIX, frame.T, rule.counting);
  Show(layout.headingRow, layout.headingCol, layout.heading);
  std::string_view firLabel = layout.spacedLabels ? "FIR= " : "FIR=";
  std::string_view fixLabel = layout.spacedLabels ? "FIX= " : "FIX=";
  calclib::PRIR(firLabel, run.FIRdegrees, "", layout.valuesRow, layout.firCol);
  calclib::PRIR(fixLabel, run.FIXdegrees, "", layout.valuesRow, layout.fixCol);
  // The search left its own last angle in the record, so the start has to be set after it.
  frame.input.angle = run.FIR;
}

float TableDegrees(float fi, float T, StepRule rule) {
  float degrees = fi * 180.0f / kPi;
  if (rule == StepRule::kInDirection && !(T > 0.0f)) {
    degrees = 360.0f - degrees;
    // Brings the count back below a full turn: an angle of 0 gives 360 and becomes 0, one of -10
    // degrees gives 370 and becomes 10.
    if (!(degrees < 360.0f)) degrees -= 360.0f;
  }
  return degrees;
}

void RunPositionLoop(calclib::ModelFunction model, FrameElements& frame, RunData& run, StepRule rule,
                     const std::function<void(int)>& copyRow) {
  for (int i = 0; i < run.NP; ++i) {
    float X = frame.input.angle;
    if (run.NP != 1) {
      frame.input.omega = run.OM[i];
      frame.input.epsilon = run.EP[i];
    }
    float Y = 0.0f;
    model(X, Y);
    // The row is copied before the angle advances, while the record still holds this position's
    // results.
    copyRow(i);
    run.FI[i] = TableDegrees(frame.input.angle, frame.T, rule);
    float step = rule == StepRule::kInDirection ? frame.T * run.DFI : run.DFI;
    frame.input.angle = frame.input.angle + step;
    if (frame.input.angle >= 2.0f * kPi) frame.input.angle = frame.input.angle - 2.0f * kPi;
  }
}

// Overwrites the whole input motion in `frame` and leaves it so; a caller that needs the former
// values must save them first.
void EvaluateAt(calclib::ModelFunction model, FrameElements& frame, float angle, float om, float ep) {
  frame.input.angle = angle;
  frame.input.omega = om;
  frame.input.epsilon = ep;
  float X = angle;
  float Y = 0.0f;
  model(X, Y);
}

void StorePoint(const calclib::PointMotion& point, PointTable& table, int i) {
  table[i] = {point.X, point.Y, point.VX, point.VY, point.AX, point.AY};
}

void StoreLink(const calclib::AngleMotion& link, LinkTable& table, int i) {
  table[i] = {link.angle * 180.0f / kPi, link.omega, link.epsilon};
}

void FillRatioColumn(OutputTable& table, int np, float maxDisplacement) {
  // Column 6 must already hold the displacements; a zero maximum gives ratios of 0 instead of a
  // division by zero.
  for (int i = 0; i < np; ++i) table[i][7] = maxDisplacement == 0.0f ? 0.0f : table[i][6] / maxDisplacement;
}

}  // namespace kinframe
