// The two sets of screen places that most kinematics units share for the
// start screen, the extreme positions, the control calculation and the
// farewell: the units that ask the extreme-positions question in capitals
// on row 8, and those that ask it below the title on row 4.
#pragma once

#include "dialogue.h"
#include "positions.h"

namespace kinframe {

struct ScreenPlaces {
  StartLayout start;
  ExtremeLayout extremes;
  ControlLayout control;
  FarewellLayout farewell;
};

inline const ScreenPlaces kQuestionOnRow8{
    .start =
        {.questionBelowTitle = false, .titleRow = 6, .titleCol = 33, .questionRow = 8, .questionCol = 19},
    .extremes = {.headingRow = 12,
                 .headingCol = 22,
                 .valuesRow = 13,
                 .firCol = 20,
                 .fixCol = 45,
                 .spacedLabels = true},
    .control = {.capitals = true,
                .questionRow = 15,
                .questionCol = 20,
                .headingRow = 17,
                .headingCol = 20,
                .firstPromptRow = 18,
                .promptCol = 34},
    .farewell = {.row = 22, .col = 22, .closingLines = false},
};

inline const ScreenPlaces kQuestionBelowTitle{
    .start = {.questionBelowTitle = true, .titleRow = 2, .titleCol = 33, .questionRow = 0, .questionCol = 0},
    .extremes = {.headingRow = 10,
                 .headingCol = 21,
                 .valuesRow = 11,
                 .firCol = 20,
                 .fixCol = 45,
                 .spacedLabels = false},
    .control = {.capitals = false,
                .questionRow = 13,
                .questionCol = 20,
                .headingRow = 15,
                .headingCol = 20,
                .firstPromptRow = 16,
                .promptCol = 36},
    .farewell = {.row = 20, .col = 22, .closingLines = true},
};

// The two correction questions of T, S and DFI with the length cleared
// before S that goes with each.
inline const PositionsLayout kSpacedPositions{
    .clearBeforeS = 10, .correctionQuestion = "Будете корректировать параметры  T,  S  и  DFI ? (Y/N) "};
inline const PositionsLayout kPlainPositions{
    .clearBeforeS = 25, .correctionQuestion = "Будете корректировать параметры  T, S и DFI  ? (Y/N) "};

}  // namespace kinframe
