// Starting programs from frames.
//
// Not built yet: a command frame starts no program and the lesson goes on
// to its target.
#include "starting_programs.h"

namespace shell {

void RunFrameCommands(CourseSlot& /*slot*/) {}

}  // namespace shell
