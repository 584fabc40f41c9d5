// The calculator: the formula language at the student's hand on system
// frame 70, with its result M, the list of variables and the list format.
// The lesson driver opens it for a calculator frame and from the service
// menu.
#pragma once

#include <cstdint>

#include "course_slot.h"

namespace shell {

// Runs the calculator until Esc or Ctrl-C; `used` becomes 1 once the
// explanation frame has been seen.
void CalculatorScreen(CourseSlot& lessonSlot, std::int16_t& used);

}  // namespace shell
