// The function plotter: up to five formulas over x drawn as curves on
// system frame 75, with ranges, zoom and a cross-hair. The lesson driver
// opens it for a plotter frame.
#pragma once

#include "course_slot.h"

namespace shell {

struct PlotterState;  // the formulas, ranges and window of a plot

// Runs the plotter until the student leaves it. Without a state the
// plotter makes its own and frees it on leaving; a caller's state is kept.
void PlotterScreen(CourseSlot& lessonSlot, PlotterState* state);

}  // namespace shell
