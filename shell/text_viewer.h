// The text viewer: a text file shown page by page in the viewer's system
// frame, with paging, search and the return to the frame that opened it;
// and the stored screen file loaded into a frame's planes. Markup commands
// open it.
#pragma once

#include <cstdint>

#include "course_slot.h"

namespace shell {

// The text viewer on a file, in the slot's frames: mode 'T' or 'R', the
// viewer's system frame, the file name and the key that opened it. Returns
// 1920 after it was closed, 0 without memory, -1 when the file did not
// open, -2 when a stored screen could not be read.
std::int16_t ViewTextFile(CourseSlot& slot, char mode, int viewerFrame, const Text80& fileName,
                          std::uint16_t key);

}  // namespace shell
