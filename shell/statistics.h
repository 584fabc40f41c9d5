// The statistics section of a course file: per student the results of
// every lesson of a section that keeps statistics, the list screen that
// registration opens with F3 and the details of one student.
#pragma once

#include "course_slot.h"

namespace shell {

// The list of students (system frame 78) and their details (frame 79).
void StatisticsScreen(CourseSlot& slot);

}  // namespace shell
