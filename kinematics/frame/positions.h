// The computing steps shared by the kinematics programs: the search for the
// extreme positions, the loop over the positions, the evaluation at FIX and
// the ratio column of the output table.
#pragma once

#include <functional>
#include <string_view>

#include "calclib.h"
#include "mechanism_state.h"

namespace kinframe {

struct ExtremeRule {
  RootComparison comparison = RootComparison::kTimesT;
  ExtremeKind kind = ExtremeKind::kShorterTurn;
  int secondRoot = 2;                      // which root (from 1) pairs with the first
  StepRule counting = StepRule::kForward;  // how the shown degrees count
};

// Where the extreme positions are shown.
struct ExtremeLayout {
  std::int32_t headingRow, headingCol;
  std::int32_t valuesRow, firCol, fixCol;
  bool spacedLabels;  // "FIR= " rather than "FIR="
  std::string_view heading = "ЗHAЧEHИЯ УГЛA FI B KPAЙHИX ПOЛOЖEHИЯX:";
};

// Picks FIR and FIX from the roots R1 and R2 by the rule.
void ChooseExtremes(float R1, float R2, float T, const ExtremeRule& rule, float& FIR, float& FIX);

// Step 7: the roots of the model's output velocity over one turn, FIR and
// FIX chosen and shown, FI set to FIR. When fewer roots are found than the
// rule uses, the screen says so and the run goes on without extreme
// positions (element 1 becomes 2, FI keeps its start, FIR = FIX = 0).
// Given `outputCoordinate` (which reads the output's tabulated coordinate
// from the record the model has just written), more than two roots are
// narrowed to the ends of the stroke: the roots where that coordinate is
// smallest and largest, then ordered by the rule.
void FindExtremePositions(calclib::ModelFunction model, FrameElements& frame, RunData& run,
                          const ExtremeRule& rule, const ExtremeLayout& layout,
                          const std::function<float()>& outputCoordinate = {});

// The input angle in degrees as the FI table holds it.
float TableDegrees(float fi, float T, StepRule rule);

// Steps 8 and 10: the model at each of NP positions; `copyRow(i)` copies
// the mechanism record into row i (from 0) of every table.
void RunPositionLoop(calclib::ModelFunction model, FrameElements& frame, RunData& run, StepRule rule,
                     const std::function<void(int)>& copyRow);

// The model once more at `angle` with OM and EP given (the maximum
// displacement is read from the record afterwards).
void EvaluateAt(calclib::ModelFunction model, FrameElements& frame, float angle, float om, float ep);

// Row i of a point table from a point's motion record.
void StorePoint(const calclib::PointMotion& point, PointTable& table, int i);

// Row i of a link table: the angle in degrees, ω and ε.
void StoreLink(const calclib::AngleMotion& link, LinkTable& table, int i);

// Column 8 of the output table: the displacement divided by the maximum,
// zeros when the maximum is 0.
void FillRatioColumn(OutputTable& table, int np, float maxDisplacement);

}  // namespace kinframe
