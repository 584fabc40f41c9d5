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

// Waits until more than `count` milliseconds of the time of day have
// passed, counted on across midnight; 0 returns at once.
void DelayMilliseconds(std::uint32_t count);

// A stored screen from the open file: 24 text lines ended by CR LF into
// the text plane (the rest blank), 80 bytes passed over, then the 1920
// attributes of the colour plane. 1920, 0 without a work buffer, -2 when a
// read failed (the planes keep what was laid in).
std::int16_t LoadScreenFile(std::uint16_t handle, TextPlane& text, ColourPlane& colours);

}  // namespace shell
