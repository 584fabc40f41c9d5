// The statistics section.
//
// Not built yet: F3 in the list of sections shows no statistics, and a
// section that keeps statistics runs as one without.
#include "statistics.h"

namespace shell {

void StatisticsScreen(CourseSlot& /*slot*/) {}

}  // namespace shell
