// Frame pictures and video modes: the video mode a frame asks for before
// anything is drawn, the picture decoded from the frame stream while the
// frame loads, and its reveal at the end of the frame. The loader and the
// renderer call these at their places.
#pragma once

#include "course_slot.h"

namespace shell {

// The video mode of a frame, before anything is drawn.
void SetFrameVideoMode(CourseSlot& slot, const FrameHeader& header);

// Decodes the picture from the stream, positioned at its first byte.
void ShowPicture(FrameHeader& header, RecordBuffer& stream, CourseSlot& slot);

// Reveals the frame's picture at the end of the frame.
void RevealPicture(CourseSlot& slot, const FrameHeader& header);

}  // namespace shell
