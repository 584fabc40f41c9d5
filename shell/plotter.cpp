// The function plotter.
//
// Not built yet: the lesson driver does not open it; a plotter frame goes
// on as a frame without one.
#include "plotter.h"

namespace shell {

void PlotterScreen(CourseSlot& /*lessonSlot*/, PlotterState* /*state*/) {}

}  // namespace shell
