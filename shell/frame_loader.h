// Frame loading: going to a frame of a section in the first slot (its
// section header read when the section changes) and loading the frame the
// slot points at from the frame stream into the slot's buffers: header,
// branch table, text and colour planes and the picture.
#pragma once

#include "course_slot.h"

namespace shell {

// Goes to frame n of the named section in the first slot without showing
// it (the form that also shows it is in frame_render.h); a missing section
// ends with exit 100, a missing frame (and any n outside 1 to 128) with
// exit 101.
void GotoFrame(CourseSlot& slot, const EntryName& section, int n);

// Loads the header, branch table, planes and (unless suppressed) the picture
// of the frame whose first block is current.
void LoadFrame(CourseSlot& slot);

// The text plane and the colour plane from the stream at the restart position.
void DecodeFramePlanes(TextPlane& plane, RecordBuffer& stream, CourseSlot& slot);

}  // namespace shell
