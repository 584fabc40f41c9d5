// The calculator.
//
// Not built yet: the lesson driver does not open it; a calculator frame
// goes on as a frame without one, and the service menu's calculator shows
// the menu again.
#include "calculator.h"

namespace shell {

void CalculatorScreen(CourseSlot& /*lessonSlot*/, std::int16_t& /*used*/) {}

}  // namespace shell
