// Starting programs from frames: the command list of a command frame, each
// program started with the pointer block published to it, and the exit
// code and termination type it ends with.
#pragma once

#include "course_slot.h"

namespace shell {

// Runs the command list of the slot's current frame.
void RunFrameCommands(CourseSlot& slot);

}  // namespace shell
